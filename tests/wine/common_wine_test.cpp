// The common library against the real thing under Wine: registry, code pages, files.
#include <windows.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "code_pages.h"
#include "file_system.h"
#include "ini_file.h"
#include "product_settings.h"
#include "registry_key.h"
#include "text_conversion.h"
#include "win32_registry.h"
#include "wine_test_support.h"

namespace {

const std::string kScratchKey = "SOFTWARE\\VellumoWineTest";

class RegistryRoundTrip : public ::testing::Test {
 protected:
  void SetUp() override { DeleteUserKey(kScratchKey); }
  void TearDown() override { DeleteUserKey(kScratchKey); }
  Win32Registry registry;
};

TEST_F(RegistryRoundTrip, CreateWriteReadAndLimits) {
  RegistryKey key(registry);
  EXPECT_FALSE(key.Open(kScratchKey, false));
  EXPECT_EQ(key.LastResult(), ERROR_FILE_NOT_FOUND);
  ASSERT_TRUE(key.Open(kScratchKey, true));
  EXPECT_TRUE(key.WriteString("fits", std::string(254, 'x')));
  EXPECT_FALSE(key.WriteString("long", std::string(255, 'x')));
  EXPECT_EQ(key.ReadString("fits", "fb"), std::string(254, 'x'));
  EXPECT_EQ(key.ReadString("long", "fb"), "fb");
  EXPECT_EQ(key.ValueType("fits"), static_cast<std::uint32_t>(REG_SZ));
}

TEST_F(RegistryRoundTrip, ExpandStringIsReadUnexpandedAndTooLongValueFallsBack) {
  HKEY raw = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kScratchKey.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                            nullptr, &raw, nullptr),
            ERROR_SUCCESS);
  const char expand[] = "%WINDIR%\\x";
  RegSetValueExA(raw, "Path", 0, REG_EXPAND_SZ, reinterpret_cast<const BYTE*>(expand), sizeof expand);
  const std::string longValue(255, 'y');
  RegSetValueExA(raw, "long", 0, REG_SZ, reinterpret_cast<const BYTE*>(longValue.c_str()), 256);
  RegCloseKey(raw);

  ProductSettings settings(registry, {kScratchKey, "\\t", "0"});
  EXPECT_EQ(settings.GetInstallFolder(), "%WINDIR%\\x");
  EXPECT_EQ(settings.GetAppSetting("long"), "");
  EXPECT_EQ(settings.GetAppSettingOrZero("", "long"), "0");
}

TEST_F(RegistryRoundTrip, SetAppSettingNeverCreatesTheProductKey) {
  ProductSettings settings(registry, {kScratchKey, "\\t", ""});
  settings.SetSaveAutomatically("0");
  HKEY raw = nullptr;
  EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, kScratchKey.c_str(), 0, KEY_READ, &raw),
            ERROR_FILE_NOT_FOUND);
}

TEST(CodePages, ChineseTextConvertsBothWaysUnderWine) {
  std::string text = reinterpret_cast<const char*>(u8"保存成功");
  Utf8ToGb18030(text);
  EXPECT_EQ(text, "保存成功");
  Gb18030ToUtf8(text);
  EXPECT_EQ(text, reinterpret_cast<const char*>(u8"保存成功"));
  EXPECT_EQ(GetACP(), 936u) << "the tests run under a Chinese locale";
}

// A page of several megabytes is converted a piece at a time, each piece
// ending after a byte below 0x30: the same bytes as the whole text at once,
// with pieces that end at a line, a run of characters that holds no such
// byte for longer than a piece, and bad bytes right before the cuts.
TEST(CodePages, LargeTextConvertsPieceByPieceAsAWhole) {
  std::string page;
  for (std::size_t i = 0; page.size() < 3 * 1024 * 1024; ++i) {
    page += "\xB1\xEA\xCC\xE2";
    if (i % 50 == 0) page += i % 300 == 0 ? "\x81\r\n" : "\r\n";
    if (i == 400000) page += std::string(1536 * 1024, '\xB1');  // no cut possible for 1.5 MB
  }
  page += "\x81";
  for (const CodePage from : {CodePage::Gb18030, CodePage::Ansi})
    EXPECT_TRUE(ConvertCodePage(page, from, CodePage::Utf8) == FromUtf16(ToUtf16(page, from), CodePage::Utf8));
  const std::string utf8 = FromUtf16(ToUtf16(page, CodePage::Gb18030), CodePage::Utf8) + "\xE4\xB8";
  const std::string gb18030 = FromUtf16(ToUtf16(utf8, CodePage::Utf8), CodePage::Gb18030);
  EXPECT_TRUE(ConvertCodePage(utf8, CodePage::Utf8, CodePage::Gb18030) == gb18030);
  // Appended onto text already there, as the capture host builds its block.
  std::string appended = "1\r\n";
  AppendConvertedText(utf8, CodePage::Utf8, CodePage::Gb18030, appended);
  EXPECT_TRUE(appended == "1\r\n" + gb18030);
}

TEST(ConfigFiles, WriteLeavesAFileThatCannotBeReadUntouched) {
  WineTempFolder folder;
  Win32Registry registry;
  DeleteUserKey(kScratchKey);
  HKEY raw = nullptr;
  RegCreateKeyExA(HKEY_CURRENT_USER, kScratchKey.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                  &raw, nullptr);
  RegSetValueExA(raw, "Path", 0, REG_SZ, reinterpret_cast<const BYTE*>(folder.Path().c_str()),
                 static_cast<DWORD>(folder.Path().size() + 1));
  RegCloseKey(raw);
  ProductSettings settings(registry, {kScratchKey, "\\tomcat", "0"});
  const std::string original = "[vellumo]\r\nlocalPort=8080\r\n";
  const std::string path = folder.Write("tomcat\\webapps\\vellumo\\WEB-INF\\classes\\system.config", original);

  {
    // Another program holds the file open without sharing it.
    HANDLE held = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(settings.WriteSystemConfig("enableProxy", "true"));
    CloseHandle(held);
  }
  EXPECT_EQ(folder.Read("tomcat\\webapps\\vellumo\\WEB-INF\\classes\\system.config"), original);

  EXPECT_TRUE(settings.WriteSystemConfig("enableProxy", "true"));
  EXPECT_EQ(folder.Read("tomcat\\webapps\\vellumo\\WEB-INF\\classes\\system.config"),
            "[vellumo]\r\nlocalPort=8080\r\nenableProxy=true\r\n\r\n");
  DeleteUserKey(kScratchKey);
}

TEST(ConfigFiles, SaveNearThePathLimitReplacesTheFileAndLeavesNoTemporaryFile) {
  WineTempFolder folder;
  // 259 characters, the longest a path can be: a temporary name made by
  // adding to the file's own name would not fit.
  const std::string name = std::string(259 - folder.Path().size() - 1 - 7, 'n') + ".config";
  const std::string path = folder.Write(name, "[vellumo]\r\nk=old\r\n");
  ASSERT_EQ(path.size(), 259u);
  CIniFile store(path);
  ASSERT_TRUE(store.Load());
  store.Assign("vellumo", "k", "new", true);
  EXPECT_TRUE(store.Save());
  EXPECT_EQ(folder.Read(name), "[vellumo]\r\nk=new\r\n\r\n");

  WIN32_FIND_DATAA found;
  HANDLE find = FindFirstFileA((folder.Path() + "\\*").c_str(), &found);
  ASSERT_NE(find, INVALID_HANDLE_VALUE);
  std::vector<std::string> names;
  do {
    if (std::string(found.cFileName) != "." && std::string(found.cFileName) != "..")
      names.push_back(found.cFileName);
  } while (FindNextFileA(find, &found));
  FindClose(find);
  EXPECT_EQ(names, std::vector<std::string>{name});
}

std::string WholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The platform's file system, with a record of the replaces asked of it.
class RecordingFileSave : public FileSavePort {
 public:
  std::FILE* CreateFileBeside(const std::string& target, std::string& temporaryPath) override {
    return platform.CreateFileBeside(target, temporaryPath);
  }
  bool FlushToDisk(std::FILE* file) override { return platform.FlushToDisk(file); }
  bool ReplaceFileWith(const std::string& source, const std::string& target) override {
    moves.push_back(target);
    return platform.ReplaceFileWith(source, target);
  }
  // Also what the backup held right after the call, before the save went on.
  ReplaceResult ReplaceKeepingBackup(const std::string& source, const std::string& target,
                                     const std::string& backup) override {
    const ReplaceResult result = platform.ReplaceKeepingBackup(source, target, backup);
    replaces.push_back(result);
    backups.push_back(WholeFile(backup));
    return result;
  }
  bool RemoveFile(const std::string& path) override { return platform.RemoveFile(path); }

  FileSavePort& platform = PlatformFileSave();
  std::vector<ReplaceResult> replaces;
  std::vector<std::string> backups;
  std::vector<std::string> moves;
};

// A settings file the user or an installer hid: a new file made under the
// same name would be refused or lose the attribute; the replace keeps both
// the new content and the old file's attributes.
TEST(ConfigFiles, SaveOfAHiddenFileLeavesTheNewContentInPlace) {
  WineTempFolder folder;
  const std::string path = folder.Write("system.config", "[vellumo]\r\nk=old\r\n");
  const DWORD kept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
  ASSERT_TRUE(SetFileAttributesA(path.c_str(), kept | FILE_ATTRIBUTE_ARCHIVE));
  CIniFile store(path);
  ASSERT_TRUE(store.Load());
  store.Assign("vellumo", "k", "new", true);
  EXPECT_TRUE(store.Save());
  EXPECT_EQ(folder.Read("system.config"), "[vellumo]\r\nk=new\r\n\r\n");
  // Measured: Wine 8's ReplaceFileA keeps none of them; the file has the
  // new file's archive attribute alone. Windows keeps them.
  std::printf("attributes before 0x%lx, after the save 0x%lx\n",
              static_cast<unsigned long>(kept | FILE_ATTRIBUTE_ARCHIVE),
              static_cast<unsigned long>(GetFileAttributesA(path.c_str())));
}

// The save of an existing file goes through ReplaceFileA with a backup
// name: the old file is found under that name right after the call, which no
// move gives, and the save then removes it and leaves no temporary file.
// (ReplaceFileA on Windows also keeps the old file's creation time; Wine 8's
// does not, measured.)
TEST(ConfigFiles, SaveOfAnExistingFileReplacesItThroughTheBackupName) {
  WineTempFolder folder;
  const std::string path = folder.Write("system.config", "[vellumo]\r\nk=old\r\n");
  CIniFile store(path);
  ASSERT_TRUE(store.Load());
  store.Assign("vellumo", "k", "new", true);
  RecordingFileSave files;
  EXPECT_TRUE(store.Save(files));

  EXPECT_EQ(files.replaces, std::vector<FileSavePort::ReplaceResult>{FileSavePort::ReplaceResult::Replaced});
  EXPECT_EQ(files.backups, std::vector<std::string>{"[vellumo]\r\nk=old\r\n"});
  EXPECT_TRUE(files.moves.empty()) << "the save fell back to a move";
  EXPECT_EQ(folder.Read("system.config"), "[vellumo]\r\nk=new\r\n\r\n");
  WIN32_FIND_DATAA found;
  HANDLE find = FindFirstFileA((folder.Path() + "\\*").c_str(), &found);
  ASSERT_NE(find, INVALID_HANDLE_VALUE);
  std::vector<std::string> names;
  do {
    if (std::string(found.cFileName) != "." && std::string(found.cFileName) != "..")
      names.push_back(found.cFileName);
  } while (FindNextFileA(find, &found));
  FindClose(find);
  EXPECT_EQ(names, std::vector<std::string>{"system.config"});
}

}  // namespace
