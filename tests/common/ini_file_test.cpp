// Tests of the sectioned name=value store against real files.
#include "ini_file.h"

#include <gtest/gtest.h>

#include "failing_file_save.h"
#include "ini_entries.h"
#include "temp_folder.h"
#include "utf8.h"

namespace {

// Puts settings files into temporary folders, loads them into a CIniFile, changes entries and
// saves, then compares the store or the bytes on disk. Loading accepts almost any line, while
// saving refuses a store that would not load back the same. A save goes through a temporary file
// beside the target, and FailingFileSave records or breaks its steps to show that the old file
// survives a failure. The last test covers the separate service list format.
struct LoadCase {
  const char* label;
  std::string text;
  std::vector<IniEntry> expected;  // every entry of the store, in order
};

class LoadCases : public ::testing::TestWithParam<LoadCase> {};

TEST_P(LoadCases, StoreHoldsExactlyTheExpectedEntries) {
  TempFolder folder;
  CIniFile store(folder.Write("a.config", GetParam().text));
  ASSERT_TRUE(store.Load());
  const std::vector<IniEntry> actual = IniEntries(store);
  // Stops here on a different count, as the loop below indexes both lists by the same position.
  ASSERT_EQ(actual.size(), GetParam().expected.size());
  for (std::size_t i = 0; i < actual.size(); ++i) {
    EXPECT_EQ(actual[i].section, GetParam().expected[i].section) << i;
    EXPECT_EQ(actual[i].name, GetParam().expected[i].name) << i;
    EXPECT_EQ(actual[i].value, GetParam().expected[i].value) << i;
  }
}

// With "k=" this makes 2047 characters, the longest line the loader reads; the next constant is
// one longer and ends the load.
const std::string kLine2047 = "k=" + std::string(2045, 'v');
const std::string kLine2048 = "k=" + std::string(2046, 'v');

// A line without '=' loses its first character and becomes a value with an empty name: "#note"
// gives "note". "[s] " ends in a space, so it is no header and ends up as the value "s]". A
// repeated name takes the new value but keeps its old place.
INSTANTIATE_TEST_SUITE_P(
    Ini, LoadCases,
    ::testing::Values(
        LoadCase{"empty", "", {}},
        LoadCase{"before_header", "a=1\r\n[s]\r\nb=2\r\n", {{"", "a", "1"}, {"s", "b", "2"}}},
        LoadCase{"lf_and_crlf", "[s]\na=1\r\nb=2", {{"s", "a", "1"}, {"s", "b", "2"}}},
        LoadCase{"trimmed", "[s]\r\n \tname = value \r\n", {{"s", "name", "value"}}},
        LoadCase{"second_equals_stays", "[s]\r\na=b=c\r\n", {{"s", "a", "b=c"}}},
        LoadCase{"leading_equals", "[s]\r\n=v\r\n", {{"s", "", "v"}}},
        LoadCase{"trailing_equals", "[s]\r\nk=\r\n", {{"s", "k", ""}}},
        LoadCase{"no_equals_drops_first_char", "[s]\r\n#note\r\n", {{"s", "", "note"}}},
        LoadCase{"spaces_only_line", "[s]\r\n   \r\n", {{"s", "", ""}}},
        LoadCase{"blank_lines_skipped", "\r\n[s]\r\n\r\n\na=1\r\n\r\n", {{"s", "a", "1"}}},
        LoadCase{"brackets_stripped", "[[a]]\r\nk=1\r\n[]\r\nk=2\r\n", {{"a", "k", "1"}, {"", "k", "2"}}},
        LoadCase{"header_spaces_kept", "[ a ]\r\nk=1\r\n", {{" a ", "k", "1"}}},
        LoadCase{"header_with_trailing_space_is_entry", "[s] \r\n", {{"", "", "s]"}}},
        LoadCase{"empty_header_section_vanishes", "[empty]\r\n[s]\r\nk=1\r\n", {{"s", "k", "1"}}},
        LoadCase{"repeated_section_merges_and_name_keeps_place",
                 "[s]\r\nk=1\r\nm=2\r\n[t]\r\nx=0\r\n[s]\r\nk=3\r\n",
                 {{"s", "k", "3"}, {"s", "m", "2"}, {"t", "x", "0"}}},
        LoadCase{"names_are_case_sensitive", "[s]\r\nName=1\r\nname=2\r\n",
                 {{"s", "Name", "1"}, {"s", "name", "2"}}},
        LoadCase{"line_of_2047_read_whole", "[s]\r\n" + kLine2047 + "\r\n",
                 {{"s", "k", kLine2047.substr(2)}}},
        LoadCase{"line_of_2048_ends_load", "[s]\r\na=1\r\n" + kLine2048 + "\r\nb=2\r\n",
                 {{"s", "a", "1"}}},
        LoadCase{"chinese_bytes_kept", "[vellumo]\r\nproductName=表单服务\r\n",
                 {{"vellumo", "productName", "表单服务"}}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(IniFile, LoadTellsWhetherItStoppedAtALongLine) {
  TempFolder folder;
  CIniFile store(folder.Write("a.config", "[s]\r\n" + kLine2048 + "\r\n"));
  // Load still succeeds when it stops at a long line, and what came before stays in the store. A
  // caller has to ask StoppedAtLongLine to learn that the rest is absent.
  EXPECT_TRUE(store.Load());
  EXPECT_TRUE(store.StoppedAtLongLine());
  CIniFile whole(folder.Write("b.config", "[s]\r\n" + kLine2047));
  EXPECT_TRUE(whole.Load());
  EXPECT_FALSE(whole.StoppedAtLongLine());
  EXPECT_EQ(whole.Lookup("s", "k"), kLine2047.substr(2));
}

TEST(IniFile, MissingFileFailsWithoutTouchingLastError) {
  TempFolder folder;
  CIniFile store(folder.File("absent.config"));
  EXPECT_FALSE(store.Load());
  EXPECT_EQ(store.LastError(), "");
  // The service list gives an empty text for a missing file, so the result alone does not tell it
  // from an empty list.
  EXPECT_EQ(store.LoadServiceList(), "");
  EXPECT_EQ(store.LastError(), "");
}

TEST(IniFile, OverlongPathFailsSilently) {
  // The 300 characters exceed the usual Windows path limit of 260. Load only returns false and
  // leaves no error text.
  CIniFile store(std::string(300, 'a'));
  EXPECT_FALSE(store.Load());
  EXPECT_EQ(store.LastError(), "");
}

TEST(IniFile, FolderPassesStatusButCannotBeRead) {
  TempFolder folder;
  CIniFile store(folder.Path());
  EXPECT_FALSE(store.Load());
  // The path exists, so the failure comes at opening, and that step does leave an error text.
  EXPECT_EQ(store.LastError(), "Unable to open ini file.");
}

TEST(IniFile, LookupReportsMissingSectionThenMissingEntry) {
  CIniFile store;
  store.Assign("s", "k", "v", true);
  EXPECT_EQ(store.Lookup("t", "k"), "");
  EXPECT_EQ(store.LastError(), "Unable to locate specified key.");
  EXPECT_EQ(store.Lookup("s", "x"), "");
  EXPECT_EQ(store.LastError(), "Unable to locate specified value.");
  EXPECT_EQ(store.Lookup("s", "k"), "v");
  // The text outlives later successes, so a non-empty LastError does not mean that the last call
  // failed.
  EXPECT_EQ(store.LastError(), "Unable to locate specified value.") << "success never clears it";
}

TEST(IniFile, AssignWithoutCreateChangesOnlyExistingEntries) {
  CIniFile store;
  EXPECT_FALSE(store.Assign("s", "k", "v", false));
  // The refused call must not leave an empty section behind either.
  EXPECT_EQ(store.IndexOfKey("s"), -1);
  store.Assign("s", "k", "v", true);
  EXPECT_FALSE(store.Assign("s", "other", "v", false));
  EXPECT_TRUE(store.Assign("s", "k", "w", false));
  EXPECT_EQ(store.Lookup("s", "k"), "w");
  // A section index of -1, as returned for an unknown section, may be passed on and gives -1
  // again.
  EXPECT_EQ(store.IndexOfValue(-1, "k"), -1);
}

TEST(IniFile, SaveWritesCrLfBlocksAndSkipsEmptySections) {
  TempFolder folder;
  // [gone] has no entries and is not written. The line of spaces is an entry with empty name and
  // value, which is saved as "=" and loads back the same.
  const std::string path =
      folder.Write("a.config", "[gone]\r\n[s]\r\n  k = v \r\n   \r\n[t]\r\nx=1\r\n");
  CIniFile store(path);
  ASSERT_TRUE(store.Load());
  store.Assign("u", "n", "新", true);
  ASSERT_TRUE(store.Save());
  EXPECT_EQ(folder.Read("a.config"), "[s]\r\nk=v\r\n=\r\n\r\n[t]\r\nx=1\r\n\r\n[u]\r\nn=新\r\n\r\n");

  CIniFile reloaded(path);
  ASSERT_TRUE(reloaded.Load());
  EXPECT_EQ(reloaded.Lookup("u", "n"), "新");
  EXPECT_EQ(reloaded.Lookup("s", "k"), "v");
}

TEST(IniFile, SaveOfEmptyStoreWritesEmptyFile) {
  TempFolder folder;
  CIniFile store(folder.Write("a.config", "old"));
  // This store is never loaded, so it is empty although the file is not. Saving it replaces the
  // content "old" with nothing.
  CIniFile empty(folder.File("a.config"));
  ASSERT_TRUE(empty.Save());
  EXPECT_EQ(folder.Read("a.config"), "");
}

TEST(IniFile, FailedSaveLeavesOriginalAndNoTemporaryFile) {
  TempFolder folder;
  CIniFile store(folder.File("missing/a.config"));
  store.Assign("s", "k", "v", true);
  EXPECT_FALSE(store.Save());
  // Save does not create missing folders on the way to its target.
  EXPECT_FALSE(std::filesystem::exists(folder.File("missing")));

  // The target is a folder: the new content cannot be put in its place.
  std::filesystem::create_directories(folder.File("taken/child"));
  CIniFile blocked(folder.File("taken"));
  blocked.Assign("s", "k", "v", true);
  EXPECT_FALSE(blocked.Save());
  EXPECT_TRUE(std::filesystem::is_directory(folder.File("taken/child")));
  // The one item left is the folder "taken", so the temporary file was removed after it could not
  // be put in place.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
}

// Counts the direct children, folders included, so that a leftover temporary file shows as one too
// many.
std::size_t FilesIn(const std::string& folder) {
  return static_cast<std::size_t>(
      std::distance(std::filesystem::directory_iterator(folder), {}));
}

// An existing file is replaced by the call that keeps its rights and
// attributes; a new one is moved into place as it is.
TEST(IniFile, SaveFlushesTheNewFileToDiskBeforeItTakesTheOldOnesPlace) {
  struct Case {
    bool existing;
    const char* placing;
  };
  for (const Case& c : {Case{true, "replace existing"}, Case{false, "replace"}}) {
    SCOPED_TRACE(c.existing ? "existing file" : "new file");
    TempFolder folder;
    CIniFile store(c.existing ? folder.Write("a.config", "[s]\r\nk=old\r\n") : folder.File("a.config"));
    // For the new file this returns false and leaves the store empty, which the test accepts.
    store.Load();
    store.Assign("s", "k", "new", true);
    FailingFileSave fileSystem;
    ASSERT_TRUE(store.Save(fileSystem));
    // The flush has to come before the placing. Otherwise a crash could leave the new name on a
    // file whose content never reached the disk.
    EXPECT_EQ(fileSystem.calls, (std::vector<std::string>{"create", "flush", c.placing}));
    ASSERT_EQ(fileSystem.temporaries.size(), 1u);
    EXPECT_EQ(std::filesystem::path(fileSystem.temporaries[0]).parent_path(),
              std::filesystem::path(folder.Path())) << "a rename within one folder";
    EXPECT_EQ(folder.Read("a.config"), "[s]\r\nk=new\r\n\r\n");
    EXPECT_EQ(FilesIn(folder.Path()), 1u);
  }
}

// The parameter is the step that fails, so each step of a save is broken once.
class FailingSaveStep : public ::testing::TestWithParam<FailingFileSave::Step> {};

TEST_P(FailingSaveStep, LeavesTheOldFileAndNoTemporaryFile) {
  TempFolder folder;
  const std::string original = "[s]\r\nk=old\r\nother=kept\r\n";
  CIniFile store(folder.Write("a.config", original));
  ASSERT_TRUE(store.Load());
  store.Assign("s", "k", "new", true);
  FailingFileSave fileSystem(GetParam());
  EXPECT_FALSE(store.Save(fileSystem));
  // The entry "other" shows that the whole old file survives, not just the changed key.
  EXPECT_EQ(folder.Read("a.config"), original);
  EXPECT_EQ(FilesIn(folder.Path()), 1u);
}

INSTANTIATE_TEST_SUITE_P(IniFile, FailingSaveStep,
                         ::testing::Values(FailingFileSave::Step::Create,
                                           FailingFileSave::Step::Flush,
                                           FailingFileSave::Step::Replace));

TEST(IniFile, TwoSavesOfOneFileAtOnceWriteTwoDifferentTemporaryFiles) {
  TempFolder folder;
  const std::string target = folder.Write("a.config", "");
  std::string first, second;
  std::FILE* one = PlatformFileSave().CreateFileBeside(target, first);
  // The first file is still open and in place, so a fixed temporary name would collide here.
  std::FILE* two = PlatformFileSave().CreateFileBeside(target, second);
  ASSERT_TRUE(one && two);
  EXPECT_NE(first, second);
  EXPECT_EQ(std::filesystem::path(first).parent_path(), std::filesystem::path(folder.Path()));
  std::fclose(one);
  std::fclose(two);
  // The target and the two temporary files make 3.
  EXPECT_EQ(FilesIn(folder.Path()), 3u);
}

// An entry loaded from a line that only its spaces kept from being a section
// header is written with a leading space, so that it loads back as an entry
// and the entries after it stay in their section.
TEST(IniFile, EntryThatWouldReadAsAHeaderIsSavedSoThatItLoadsBack) {
  TempFolder folder;
  // The trailing space keeps "[a = b] " from being a header, so it loads as name "[a" and value
  // "b]". Written as "[a=b]" it would open a section and take k=v with it.
  const std::string path = folder.Write("a.config", "[s]\r\n[a = b] \r\nk=v\r\n");
  CIniFile store(path);
  ASSERT_TRUE(store.Load());
  ASSERT_TRUE(store.Save());
  EXPECT_EQ(folder.Read("a.config"), "[s]\r\n [a=b]\r\nk=v\r\n\r\n");

  CIniFile reloaded(path);
  ASSERT_TRUE(reloaded.Load());
  EXPECT_EQ(reloaded.Lookup("s", "[a"), "b]");
  EXPECT_EQ(reloaded.Lookup("s", "k"), "v");
  // No section "a=b" may appear after reloading.
  EXPECT_EQ(reloaded.IndexOfKey("a=b"), -1);
}

struct UnreadableCase {
  const char* label;
  std::string section, name, value;
  // GoogleTest finds this function by argument type and prints the label in place of values that
  // may hold line breaks or thousands of characters.
  friend void PrintTo(const UnreadableCase& entry, std::ostream* out) { *out << entry.label; }
};

class UnreadableEntries : public ::testing::TestWithParam<UnreadableCase> {};

// The format has no escapes: a store holding something no line can carry is
// not saved at all, and the file keeps its settings.
TEST_P(UnreadableEntries, SaveFailsAndLeavesTheFileAsItWas) {
  TempFolder folder;
  const std::string original = "[vellumo]\r\nlocalPort=8080\r\nlocalAddr=127.0.0.1\r\n";
  const std::string path = folder.Write("a.config", original);
  CIniFile store(path);
  ASSERT_TRUE(store.Load());
  // Assign takes any text without checking it; the refusal comes only from Save.
  store.Assign(GetParam().section, GetParam().name, GetParam().value, true);
  EXPECT_FALSE(store.Save());
  EXPECT_EQ(folder.Read("a.config"), original);
  EXPECT_EQ(FilesIn(folder.Path()), 1u);
}

// Each case would load back as something else: "h\r\nlocalPort=1" would change another setting,
// "a=b" would split at its first '=', and brackets around a section name are stripped. The long
// cases reach 2048 characters: 14 + 1 + 2033 for the entry and 2046 + 2 for the header.
INSTANTIATE_TEST_SUITE_P(
    Ini, UnreadableEntries,
    ::testing::Values(
        UnreadableCase{"line_break_in_value", "vellumo", "http.proxyHost", "h\r\nlocalPort=1"},
        UnreadableCase{"lf_in_value", "vellumo", "http.proxyHost", "h\n[other]"},
        UnreadableCase{"lf_in_name", "vellumo", "a\nb", "v"},
        UnreadableCase{"equals_in_name", "vellumo", "a=b", "v"},
        UnreadableCase{"line_too_long", "vellumo", "http.proxyHost", std::string(2033, 'h')},
        UnreadableCase{"lf_in_section", "a\nb", "k", "v"},
        UnreadableCase{"section_with_bracket", "[a", "k", "v"},
        UnreadableCase{"section_ending_in_bracket", "a]", "k", "v"},
        UnreadableCase{"header_too_long", std::string(2046, 's'), "k", "v"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(IniFile, LongestLinesTheLoaderReadsAreSaved) {
  TempFolder folder;
  const std::string path = folder.File("a.config");
  CIniFile store(path);
  // Both lines have exactly 2047 characters: the header 2045 + 2 brackets, the entry 14 + 1 +
  // 2032. Save and Load must agree on this limit, or a saved file would load only in part.
  store.Assign(std::string(2045, 's'), "http.proxyHost", std::string(2032, 'h'), true);
  ASSERT_TRUE(store.Save());
  CIniFile reloaded(path);
  ASSERT_TRUE(reloaded.Load());
  EXPECT_FALSE(reloaded.StoppedAtLongLine());
  EXPECT_EQ(reloaded.Lookup(std::string(2045, 's'), "http.proxyHost"), std::string(2032, 'h'));
}

TEST(IniFile, ServiceListShowsSecondFieldFiveSpacesAndRest) {
  TempFolder folder;
  // "1,Sales,2.0" gives the second field, five spaces and the rest. With fewer than two commas the
  // first column stays empty and the text after the last comma, or the whole line, follows the
  // spaces. Later commas stay in the rest, as in "1.0,x", and the blank line is skipped.
  CIniFile store(folder.Write("service.config",
                              Utf8(u8"1,Sales,2.0\r\nid,name\nplain\n\n7,表单,1.0,x")));
  const std::string expected = std::string("Sales     2.0\r\n") + "     name\r\n" +
                               "     plain\r\n" + "表单     1.0,x\r\n";
  EXPECT_EQ(store.LoadServiceList(), expected);
}

}  // namespace
