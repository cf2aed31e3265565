// The built programs carry their art for scaled displays: every icon has an
// image at each size Windows asks for from 100 % to 300 % scaling (and 256
// pixels for Explorer), and every bitmap also drawn at twice its size.
#include <windows.h>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "art_image.h"

namespace {

struct BitmapPair {
  int id;
  int doubledId;
  int side;
};

struct Program {
  const char* name;
  const char* path;
  std::vector<BitmapPair> bitmaps;
};

const std::set<int> kSmallIconSides = {16, 20, 24, 32, 40, 48};

class ProgramArt : public ::testing::TestWithParam<Program> {
 protected:
  void SetUp() override {
    module = LoadLibraryExA(GetParam().path, nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    ASSERT_NE(module, nullptr) << GetParam().path;
  }
  void TearDown() override {
    if (module) FreeLibrary(module);
  }

  std::vector<std::uint8_t> Resource(const char* type, const char* name) const {
    HRSRC found = FindResourceA(module, name, type);
    if (!found) return {};
    const auto* bytes = static_cast<const std::uint8_t*>(LockResource(LoadResource(module, found)));
    return bytes ? std::vector<std::uint8_t>(bytes, bytes + SizeofResource(module, found)) : std::vector<std::uint8_t>();
  }

  // The sides of the images of icon group `name` (a side of 0 stands for 256).
  std::set<int> IconSides(const char* name) const {
    const std::vector<std::uint8_t> group = Resource(MAKEINTRESOURCEA(14) /* RT_GROUP_ICON */, name);
    std::set<int> sides;
    if (group.size() < 6) return sides;
    const int count = group[4] | (group[5] << 8);
    for (int i = 0; i < count && 6 + 14 * (i + 1) <= static_cast<int>(group.size()); ++i) {
      const std::uint8_t* entry = group.data() + 6 + 14 * i;
      EXPECT_EQ(entry[0], entry[1]) << "square";
      EXPECT_EQ(entry[6] | (entry[7] << 8), 32) << "32-bit with alpha";
      sides.insert(entry[0] == 0 ? 256 : entry[0]);
    }
    return sides;
  }

  static BOOL CALLBACK AddName(HMODULE, LPCSTR, LPSTR name, LONG_PTR names) {
    std::string text = "#";
    if (IS_INTRESOURCE(name))
      text += std::to_string(reinterpret_cast<ULONG_PTR>(name));
    else
      text = name;
    reinterpret_cast<std::vector<std::string>*>(names)->push_back(text);
    return TRUE;
  }

  // The names of the icon groups, "#<id>" for ids, lowest id first.
  std::vector<std::string> IconGroups() const {
    std::vector<std::string> names;
    EnumResourceNamesA(module, MAKEINTRESOURCEA(14), &AddName, reinterpret_cast<LONG_PTR>(&names));
    return names;
  }

  HMODULE module = nullptr;
};

TEST_P(ProgramArt, EveryIconHasAnImageForEachScale) {
  const std::vector<std::string> groups = IconGroups();
  ASSERT_FALSE(groups.empty());
  for (const std::string& group : groups) {
    const std::set<int> sides = IconSides(group.c_str());
    for (int side : kSmallIconSides) EXPECT_EQ(sides.count(side), 1u) << group << " lacks " << side;
  }
}

TEST_P(ProgramArt, TheWindowIconsHaveLargeImagesToo) {
  const std::vector<std::string> groups = IconGroups();
  // The program's own icon: the lowest id, which Explorer shows.
  ASSERT_FALSE(groups.empty());
  const std::set<int> sides = IconSides(groups.front().c_str());
  EXPECT_EQ(sides.count(64), 1u);
  EXPECT_EQ(sides.count(256), 1u);
}

TEST_P(ProgramArt, EveryBitmapIsAlsoDrawnAtTwiceItsSize) {
  for (const BitmapPair& pair : GetParam().bitmaps) {
    const auto base = Resource(MAKEINTRESOURCEA(2) /* RT_BITMAP */, MAKEINTRESOURCEA(pair.id));
    const auto doubled = Resource(MAKEINTRESOURCEA(2), MAKEINTRESOURCEA(pair.doubledId));
    const auto baseArt = ReadBitmapResource(base.data(), base.size());
    const auto doubledArt = ReadBitmapResource(doubled.data(), doubled.size());
    ASSERT_TRUE(baseArt) << pair.id;
    ASSERT_TRUE(doubledArt) << pair.doubledId;
    EXPECT_EQ(baseArt->width, pair.side);
    EXPECT_EQ(baseArt->height, pair.side);
    EXPECT_EQ(doubledArt->width, 2 * pair.side);
    EXPECT_EQ(doubledArt->height, 2 * pair.side);
    // Soft edges: some pixels neither transparent nor opaque.
    bool partlyCovered = false;
    for (std::uint32_t pixel : doubledArt->pixels) partlyCovered = partlyCovered || (pixel >> 24 != 0 && pixel >> 24 != 0xFF);
    EXPECT_TRUE(partlyCovered) << pair.doubledId;
  }
}

// The ids of the programs' resource headers.
INSTANTIATE_TEST_SUITE_P(
    Programs, ProgramArt,
    ::testing::Values(Program{"VellumoAppServiceSetup", VELLUMO_MANAGER_EXE,
                              {{177, 277, 48}, {178, 278, 48}, {179, 279, 16}, {180, 280, 16}}},
                      Program{"OrvaneSetup", ORVANE_SETUP_EXE, {{136, 236, 24}, {137, 237, 24}}},
                      Program{"QuenloSetup", QUENLO_SETUP_EXE, {}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
