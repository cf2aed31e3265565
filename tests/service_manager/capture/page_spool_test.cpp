// Tests of the page spool with real files: pages written and read back byte
// for byte and in order, files that are not pages left alone.
#include "page_spool.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "temp_spool_folder.h"
#include "utf8.h"

namespace {

SpooledPage Page(const std::string& mode, const std::string& url, const std::string& title, const std::string& content,
                 const std::string& session = "S1") {
  SpooledPage page;
  page.page = {mode, url, title, content};
  page.sessionId = session;
  return page;
}

// Leaves contentCodePage out, because the content's encoding may change on the way through a file;
// the test of GB18030 content checks it separately.
bool SamePage(const SpooledPage& a, const SpooledPage& b) {
  return a.page.mode == b.page.mode && a.page.url == b.page.url && a.page.title == b.page.title &&
         a.page.content == b.page.content && a.sessionId == b.sessionId;
}

class PageSpoolTest : public ::testing::Test {
 protected:
  std::string Keep(const SpooledPage& page) { return spool.Keep(page.page, page.sessionId); }
  // Follows the order of Files() and passes over a file that cannot be read, so one bad file does
  // not hide the pages after it.
  std::vector<SpooledPage> ReadAll() {
    std::vector<SpooledPage> pages;
    for (const std::string& file : spool.Files()) {
      SpooledPage page;
      if (spool.Read(file, page)) pages.push_back(page);
    }
    return pages;
  }

  TempSpoolFolder folder;
  // Built from folder, so it has to be declared after it.
  PageSpool spool{folder, PlatformFileSave()};
};

TEST_F(PageSpoolTest, PagesAreReadBackByteForByteInTheOrderKept) {
  // The pages hold what could confuse a reader of the file: lines that look like the format's own
  // labels, empty fields, a zero byte and bytes that are not valid UTF-8. The length 12 keeps the
  // zero byte and all that follows it in the literal.
  const std::vector<SpooledPage> pages = {
      Page("0", "http://a/", "标题", "第一行\r\n第二行\n\r\nlabel 5\n"),
      Page("1", "", "", "", ""),
      Page("0", "u", "t", std::string("nul\0inside\xFF\xFE", 12) + "content 3\nxyz")};
  std::vector<std::string> files;
  for (const SpooledPage& page : pages) files.push_back(Keep(page));

  // The names sort in the order in which the pages were kept, which is what gives the reading
  // order.
  EXPECT_EQ(spool.Files(), files);  // numbered after the pages kept before
  const std::vector<SpooledPage> read = ReadAll();
  ASSERT_EQ(read.size(), 3u);
  for (std::size_t i = 0; i < read.size(); ++i) EXPECT_TRUE(SamePage(read[i], pages[i])) << i;
  // Only the pages' files: no temporary file is left behind.
  EXPECT_EQ(folder.Files().size(), 3u);

  spool.Forget(files[1]);
  const std::vector<SpooledPage> left = ReadAll();
  ASSERT_EQ(left.size(), 2u);
  EXPECT_TRUE(SamePage(left[0], pages[0]));
  EXPECT_TRUE(SamePage(left[1], pages[2]));
  // A page kept after a removal still comes last.
  const std::string later = Keep(Page("1", "later", "t", "c"));
  ASSERT_EQ(spool.Files().size(), 3u);
  EXPECT_EQ(spool.Files().back(), later);
}

// A page straight from the toolbar still holds its content in GB18030; its
// file holds it in UTF-8 like every other, and reads back so.
TEST_F(PageSpoolTest, ContentStillInGb18030IsKeptInUtf8) {
  SpooledPage page = Page("0", "u", "t", "\xC4\xDA\xC8\xDD\r\n\xFF");
  page.page.contentCodePage = CodePage::Gb18030;
  Keep(page);
  const std::vector<SpooledPage> read = ReadAll();
  ASSERT_EQ(read.size(), 1u);
  // The first four bytes are the two characters in GB18030. The lone 0xFF is invalid there and
  // becomes U+FFFD, which is EF BF BD in UTF-8.
  EXPECT_EQ(read[0].page.content, Utf8(u8"内容") + "\r\n\xEF\xBF\xBD");
  EXPECT_EQ(read[0].page.contentCodePage, CodePage::Utf8);
}

TEST_F(PageSpoolTest, WithoutAFolderNothingIsKept) {
  folder.missing = true;
  // An empty file name tells the caller that the page was not kept.
  EXPECT_EQ(Keep(Page("0", "u", "t", "c")), "");
  EXPECT_TRUE(spool.Files().empty());
}

TEST_F(PageSpoolTest, AFileGoneBeforeItsTurnReadsAsNoPage) {
  const std::string file = Keep(Page("0", "u", "t", "c"));
  spool.Forget(file);
  SpooledPage page;
  EXPECT_FALSE(spool.Read(file, page));
}

struct BadFileCase {
  const char* name;
  std::string bytes;
};

class BadSpoolFile : public PageSpoolTest, public ::testing::WithParamInterface<BadFileCase> {};

TEST_P(BadSpoolFile, IsLeftInPlaceAndNotRead) {
  Keep(Page("0", "good", "t", "c"));
  // The name fits the spool's pattern, so the file is listed and it is its bytes that must get it
  // refused. It is still there afterwards, next to the good page.
  folder.folder.Write("page00000007.spool", GetParam().bytes);
  const std::vector<SpooledPage> read = ReadAll();
  ASSERT_EQ(read.size(), 1u);
  EXPECT_EQ(read[0].page.url, "good");
  EXPECT_EQ(folder.Files().size(), 2u);
  SpooledPage parsed;
  EXPECT_FALSE(ParseSpoolFile(GetParam().bytes, parsed));
}

const std::string kWhole = SpoolFileBytes({"0", "u", "t", "content"}, "S1");

// Each case breaks one rule of the format. The header line is 19 bytes long, so substr(19) keeps
// everything behind it and only the header differs. A length must be plain digits and match the
// bytes that follow: 99999999999 claims far more than the one letter present. Nothing may follow
// the last part, and the session comes before the mode.
INSTANTIATE_TEST_SUITE_P(
    Files, BadSpoolFile,
    ::testing::Values(BadFileCase{"Empty", ""}, BadFileCase{"OtherHeader", "VellumoPageSpool 2\n" + kWhole.substr(19)},
                      BadFileCase{"CutShort", kWhole.substr(0, kWhole.size() - 3)},
                      BadFileCase{"TrailingBytes", kWhole + "x"},
                      BadFileCase{"LengthTooLarge", "VellumoPageSpool 1\nsession 99999999999\nS\n"},
                      BadFileCase{"LengthNotANumber", "VellumoPageSpool 1\nsession -1\nS\n"},
                      // Read, it would be written back as other bytes.
                      BadFileCase{"LengthWithLeadingZero",
                                  "VellumoPageSpool 1\nsession 02\nS1\nmode 1\n0\nurl 0\n\ntitle 0\n\ncontent 0\n\n"},
                      BadFileCase{"PartsOutOfOrder",
                                  "VellumoPageSpool 1\nmode 1\n0\nsession 0\n\nurl 0\n\ntitle 0\n\ncontent 0\n\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// Both files hold a valid page, so it is their names that exclude them: one has another form, the
// other too few digits. The new page therefore starts at 00000000 and not at 13.
TEST_F(PageSpoolTest, OtherFilesInTheFolderAreNeitherReadNorCountedForNumbers) {
  folder.folder.Write("notes.txt", kWhole);
  folder.folder.Write("page12.spool", kWhole);
  const std::string file = Keep(Page("0", "u", "t", "c"));
  EXPECT_NE(file.find("page00000000.spool"), std::string::npos);
  EXPECT_EQ(spool.Files(), std::vector<std::string>{file});
}

}  // namespace
