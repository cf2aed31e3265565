/*
 * Checks the splitting of Windows paths into a root and a list of names, and the two comparisons
 * made on such paths. Parsing lowers ASCII letters, resolves dots and accepts either slash, so
 * differently written paths can be compared name by name. A path whose meaning is unclear gives no
 * result, and both comparisons then answer false. The tests are tables of path texts; no file has
 * to exist.
 */
#include "windows_path.h"

#include <gtest/gtest.h>

namespace {

// The root is the drive or the server with its share, and ".." removes the name before it: in
// "C:\Vellumo\bin\..\..\Other\x.exe" first bin and then vellumo go, leaving other and x.exe.
TEST(WindowsPath, TakesApartDrivesAndSharesAndResolvesDots) {
  struct Case {
    const char* path;
    const char* root;
    std::vector<std::string> names;
  } cases[] = {
      {"C:\\Vellumo\\bin\\t.exe", "c:", {"vellumo", "bin", "t.exe"}},
      {"c:/Vellumo//bin/./T.EXE", "c:", {"vellumo", "bin", "t.exe"}},
      {"C:\\Vellumo\\bin\\..\\..\\Other\\x.exe", "c:", {"other", "x.exe"}},
      {"C:\\", "c:", {}},
      {"\\\\Server\\Share\\Vellumo\\t.exe", "\\\\server\\share", {"vellumo", "t.exe"}},
      {"\\\\?\\C:\\Vellumo\\t.exe", "c:", {"vellumo", "t.exe"}},
      {"\\??\\C:\\Vellumo\\t.exe", "c:", {"vellumo", "t.exe"}},
      {"\\\\?\\UNC\\server\\share\\t.exe", "\\\\server\\share", {"t.exe"}},
      {"C:\\维测\\Ä.exe", "c:", {"维测", "Ä.exe"}},  // only ASCII letters change case
  };
  for (const Case& c : cases) {
    const auto parsed = ParseWindowsPath(c.path);
    // Has to stop the test, as the next lines dereference the result.
    ASSERT_TRUE(parsed) << c.path;
    EXPECT_EQ(parsed->root, c.root) << c.path;
    EXPECT_EQ(parsed->names, c.names) << c.path;
  }
}

// What the system would read otherwise than the text says, or relative to
// something else, is not taken apart at all.
TEST(WindowsPath, RefusesWhatItCannotDecideSafely) {
  // Refused are relative and drive-relative paths, ".." above the root, device paths and
  // incomplete shares. After "\\?\" Windows does not resolve "..", and elsewhere it drops a dot or
  // space at the end of a name, so those texts would not name what they seem to. Streams,
  // wildcards and control characters are no plain file names.
  for (const char* path : {"", "Vellumo\\t.exe", "C:Vellumo\\t.exe", "\\Vellumo\\t.exe", "C:\\..\\t.exe",
                           "C:\\a\\..\\..\\t.exe", "\\\\.\\C:\\t.exe", "\\\\server", "\\\\server\\", "\\\\..\\share\\t",
                           "\\\\?\\C:\\a\\..\\t.exe", "C:\\Vellumo.\\t.exe", "C:\\Vellumo \\t.exe",
                           "C:\\a\\t.exe:stream", "C:\\a\\t?.exe", "C:\\a\\\x01.exe"})
    EXPECT_FALSE(ParseWindowsPath(path)) << path;
}

// Names are compared whole, so Vellumo2 is not below Vellumo although the text begins alike, and
// ".." is resolved first, so it cannot lead out of the folder unnoticed.
TEST(WindowsPath, BelowComparesWholeNamesInEitherCase) {
  struct Case {
    const char* path;
    const char* folder;
    bool below;
  } cases[] = {
      {"C:\\Program Files\\Vellumo\\apache-tomcat-7.0.32\\bin\\tomcat7.exe", "C:\\Program Files\\Vellumo", true},
      {"c:\\program files\\VELLUMO\\t.exe", "C:\\Program Files\\Vellumo\\", true},
      {"C:\\Vellumo2\\t.exe", "C:\\Vellumo", false},
      {"C:\\Vellumo", "C:\\Vellumo", false},  // the folder itself is not below it
      {"C:\\Vellumo\\..\\Windows\\t.exe", "C:\\Vellumo", false},
      {"C:\\Vellumo\\bin\\..\\t.exe", "C:\\Vellumo", true},
      {"D:\\Vellumo\\t.exe", "C:\\Vellumo", false},
      {"\\\\host\\share\\Vellumo\\t.exe", "\\\\HOST\\Share\\Vellumo", true},
      {"\\\\?\\UNC\\host\\share\\Vellumo\\t.exe", "\\\\host\\share\\Vellumo", true},
      {"\\\\host\\share2\\Vellumo\\t.exe", "\\\\host\\share\\Vellumo", false},
      {"\\\\host\\share\\Vellumo\\t.exe", "C:\\Vellumo", false},
      {"C:\\维测\\t.exe", "C:\\维测", true},
      {"C:\\Ä\\t.exe", "C:\\ä", false},  // refused rather than guessed
      {"Vellumo\\t.exe", "Vellumo", false},
  };
  for (const Case& c : cases) EXPECT_EQ(LiesBelowFolder(c.path, c.folder), c.below) << c.path << " / " << c.folder;
  EXPECT_TRUE(SameWindowsPath("C:\\Vellumo\\x\\..\\system.config", "c:/vellumo//SYSTEM.CONFIG"));
  EXPECT_FALSE(SameWindowsPath("C:\\Vellumo\\system.config", "C:\\Vellumo2\\system.config"));
  // Equal texts are still not the same path here: "0\system.config" is relative, so neither side
  // parses.
  EXPECT_FALSE(SameWindowsPath("0\\system.config", "0\\system.config"));
}

}  // namespace
