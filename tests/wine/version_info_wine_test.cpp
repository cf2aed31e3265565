// The built programs carry version information as Windows shows it under
// Properties > Details: the build's version, product name and file names.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "version.h"

namespace {

// Reads the version resource out of each built program's file, without running it, and compares it
// with the version header's macros and the names listed per program. SetUp loads the whole
// resource into one buffer, and the test body then looks up the fixed numbers, the strings and the
// translation table in it. A fatal failure in SetUp keeps the body from running on an empty
// buffer.
struct Program {
  const char* path;
  const char* fileName;
  const char* description;  // bytes of the ANSI code page 936, as VerQueryValueA gives them
};

class VersionInfo : public ::testing::TestWithParam<Program> {
 protected:
  void SetUp() override {
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeA(GetParam().path, &ignored);
    ASSERT_GT(size, 0u) << GetParam().path;
    block.resize(size);
    ASSERT_TRUE(GetFileVersionInfoA(GetParam().path, 0, size, block.data()));
  }

  // The key's 0804 and 04B0 are the hexadecimal language and code page 1200, the same pair the
  // translation check expects. A failed lookup gives a readable marker, so the comparison fails
  // with it in the message.
  std::string Text(const std::string& name) {
    char* value = nullptr;
    UINT length = 0;
    const std::string query = "\\StringFileInfo\\080404B0\\" + name;
    if (!VerQueryValueA(block.data(), query.c_str(), reinterpret_cast<void**>(&value), &length) ||
        length == 0)
      return "(missing)";
    return value;
  }

  // VerQueryValueA returns pointers into this buffer, so it must not be resized while they are in
  // use.
  std::vector<char> block;
};

TEST_P(VersionInfo, NamesTheProductAndTheBuildsVersion) {
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueA(block.data(), "\\", reinterpret_cast<void**>(&fixed), &length));
  ASSERT_EQ(length, sizeof(VS_FIXEDFILEINFO));
  EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
  const DWORD numbers[] = {VELLUMO_VERSION_NUMBERS};
  // MAKELONG takes the low word first: 9, 1, 3, 0 gives 0x00090001 here and 0x00030000 below.
  EXPECT_EQ(fixed->dwFileVersionMS, MAKELONG(numbers[1], numbers[0]));
  EXPECT_EQ(fixed->dwFileVersionLS, MAKELONG(numbers[3], numbers[2]));
  EXPECT_EQ(fixed->dwProductVersionMS, fixed->dwFileVersionMS);
  EXPECT_EQ(fixed->dwProductVersionLS, fixed->dwFileVersionLS);
  EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));

  EXPECT_EQ(Text("ProductName"), "Vellumo");
  EXPECT_EQ(Text("CompanyName"), "Vellumo");
  EXPECT_EQ(Text("FileVersion"), VELLUMO_VERSION_TEXT);
  EXPECT_EQ(Text("ProductVersion"), VELLUMO_VERSION_TEXT);
  EXPECT_EQ(Text("OriginalFilename"), GetParam().fileName);
  EXPECT_EQ(Text("FileDescription"), GetParam().description);

  struct Translation {
    WORD language, codePage;
  }* translation = nullptr;
  ASSERT_TRUE(VerQueryValueA(block.data(), "\\VarFileInfo\\Translation",
                             reinterpret_cast<void**>(&translation), &length));
  // Exactly one language and code page pair, four bytes; a second pair would make it eight.
  ASSERT_EQ(length, sizeof(Translation));
  EXPECT_EQ(translation->language, 0x0804) << "Chinese (PRC)";
  EXPECT_EQ(translation->codePage, 1200) << "Unicode texts";
}

INSTANTIATE_TEST_SUITE_P(
    Programs, VersionInfo,
    ::testing::Values(
#ifdef VELLUMO_MANAGER_EXE
        Program{VELLUMO_MANAGER_EXE, "VellumoAppServiceSetup.exe", "Vellumo服务管理器"},
#endif
#ifdef ORVANE_SETUP_EXE
        Program{ORVANE_SETUP_EXE, "OrvaneSetup.exe", "诊断程序"},
#endif
#ifdef VELLUMO_CAPTURE_HOST_EXE
        Program{VELLUMO_CAPTURE_HOST_EXE, "VellumoCaptureHost.exe", "Vellumo工具条网页保存助手"},
#endif
        Program{QUENLO_SETUP_EXE, "QuenloSetup.exe", "代理服务器设置"}),
    [](const auto& info) {
      std::string name = info.param.fileName;
      // GoogleTest allows no dot in a parameter name, so "QuenloSetup.exe" becomes "QuenloSetup".
      return name.substr(0, name.find('.'));
    });

}  // namespace
