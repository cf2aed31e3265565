// The page spool: one file per page, each text with its length, so that any
// byte survives, and nothing read back that was not written whole.
#include "page_spool.h"

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

// First line of every spool file; a later layout gets a new number.
const char kSpoolHeader[] = "VellumoPageSpool 1\n";
const char kSpoolPrefix[] = "page";
const char kSpoolSuffix[] = ".spool";
constexpr std::size_t kNumberDigits = 8;
constexpr unsigned long kLastNumber = 99999999;
// No page the toolbar can send is larger; a bigger file is not ours.
constexpr std::uint64_t kMaxSpoolFileBytes = 1ull << 30;

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// The labelled texts of a page, in file order: the session, then the page's
// own fields.
const char kSessionLabel[] = "session";
struct PagePart {
  const char* label;
  std::string CapturedPage::*text;
};
const PagePart kPageParts[] = {{"mode", &CapturedPage::mode},
                               {"url", &CapturedPage::url},
                               {"title", &CapturedPage::title},
                               {"content", &CapturedPage::content}};

void AppendPart(std::string& bytes, const char* label, const std::string& text) {
  bytes += std::string(label) + " " + std::to_string(text.size()) + "\n";
  bytes += text;
  bytes += '\n';
}

// "<label> <length>\n<bytes>\n" from `at` on; false when it is not that.
bool ReadPart(const std::string& bytes, std::size_t& at, const std::string& label, std::string& text) {
  const std::string head = label + " ";
  if (bytes.compare(at, head.size(), head) != 0) return false;
  at += head.size();
  const std::size_t end = bytes.find('\n', at);
  if (end == std::string::npos || end == at || end - at > 12) return false;
  // Lengths are written without leading zeros: a file holding one is not ours.
  if (bytes[at] == '0' && end - at > 1) return false;
  std::uint64_t length = 0;
  for (std::size_t i = at; i < end; ++i) {
    if (bytes[i] < '0' || bytes[i] > '9') return false;
    length = length * 10 + static_cast<unsigned>(bytes[i] - '0');
  }
  at = end + 1;
  if (length > bytes.size() - at || bytes.size() - at - length < 1 || bytes[at + length] != '\n') return false;
  text.assign(bytes, at, static_cast<std::size_t>(length));
  at += static_cast<std::size_t>(length) + 1;
  return true;
}

// The number in "page<digits>.spool"; false for any other name.
bool SpoolNumber(const std::string& name, unsigned long& number) {
  const std::size_t prefix = sizeof kSpoolPrefix - 1;
  const std::size_t suffix = sizeof kSpoolSuffix - 1;
  if (name.size() != prefix + kNumberDigits + suffix || name.compare(0, prefix, kSpoolPrefix) != 0 ||
      name.compare(prefix + kNumberDigits, suffix, kSpoolSuffix) != 0)
    return false;
  number = 0;
  for (std::size_t i = prefix; i < prefix + kNumberDigits; ++i) {
    if (name[i] < '0' || name[i] > '9') return false;
    number = number * 10 + static_cast<unsigned>(name[i] - '0');
  }
  return true;
}

std::string SpoolName(unsigned long number) {
  std::string digits = std::to_string(number);
  digits.insert(0, kNumberDigits - std::min(kNumberDigits, digits.size()), '0');
  return kSpoolPrefix + digits + kSpoolSuffix;
}

bool ReadWholeFile(const std::string& path, std::string& bytes) {
  File file(OpenFile(path, "rb"));
  std::uint64_t size = 0;
  if (!file || !FileSize(file.get(), size) || size > kMaxSpoolFileBytes) return false;
  bytes.resize(static_cast<std::size_t>(size));
  return std::fread(bytes.data(), 1, bytes.size(), file.get()) == bytes.size();
}

}  // namespace

std::string SpoolFileBytes(const CapturedPage& page, const std::string& sessionId) {
  std::string bytes = kSpoolHeader;
  AppendPart(bytes, kSessionLabel, sessionId);
  // The file holds every text in UTF-8, whatever code page the content came in.
  for (const PagePart& part : kPageParts) {
    if (part.text == &CapturedPage::content && page.contentCodePage != CodePage::Utf8)
      AppendPart(bytes, part.label, ContentInUtf8(page));
    else
      AppendPart(bytes, part.label, page.*part.text);
  }
  return bytes;
}

bool ParseSpoolFile(const std::string& bytes, SpooledPage& page) {
  const std::string header = kSpoolHeader;
  if (bytes.compare(0, header.size(), header) != 0) return false;
  std::size_t at = header.size();
  SpooledPage read;
  if (!ReadPart(bytes, at, kSessionLabel, read.sessionId)) return false;
  for (const PagePart& part : kPageParts)
    if (!ReadPart(bytes, at, part.label, read.page.*part.text)) return false;
  if (at != bytes.size()) return false;
  page = std::move(read);
  return true;
}

std::string PageSpool::Keep(const CapturedPage& page, const std::string& sessionId) {
  const std::string where = folder.Folder();
  if (where.empty()) return {};
  std::string target;
  std::string temporary;
  std::FILE* file = nullptr;
  {
    // Numbered and created under the lock, so that two pages kept at once
    // never take the same number.
    std::lock_guard<std::mutex> lock(numbering);
    for (const std::string& name : folder.FileNames(where)) {
      unsigned long number = 0;
      if (SpoolNumber(name, number)) nextNumber = std::max(nextNumber, number + 1);
    }
    if (nextNumber > kLastNumber) return {};
    target = where + "\\" + SpoolName(nextNumber++);
    file = files.CreateFileBeside(target, temporary);
  }
  if (!file) return {};
  const std::string bytes = SpoolFileBytes(page, sessionId);
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() && files.FlushToDisk(file);
  const bool closed = std::fclose(file) == 0;
  if (written && closed && files.ReplaceFileWith(temporary, target)) return target;
  files.RemoveFile(temporary);
  return {};
}

std::vector<std::string> PageSpool::Files() {
  std::vector<std::string> paths;
  const std::string where = folder.Folder();
  if (where.empty()) return paths;
  std::vector<std::pair<unsigned long, std::string>> numbered;
  for (const std::string& name : folder.FileNames(where)) {
    unsigned long number = 0;
    if (SpoolNumber(name, number)) numbered.emplace_back(number, name);
  }
  std::sort(numbered.begin(), numbered.end());
  for (const auto& [number, name] : numbered) paths.push_back(where + "\\" + name);
  return paths;
}

bool PageSpool::Read(const std::string& file, SpooledPage& page) {
  std::string bytes;
  return ReadWholeFile(file, bytes) && ParseSpoolFile(bytes, page);
}

void PageSpool::Forget(const std::string& file) {
  if (!file.empty()) files.RemoveFile(file);
}
