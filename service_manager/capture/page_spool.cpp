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

// The labelled texts of a page, in file order.
struct Part {
  const char* label;
  std::string SpooledPage::*text = nullptr;
  std::string CapturedPage::*pageText = nullptr;
};
const Part kParts[] = {{"session", &SpooledPage::sessionId, nullptr},
                       {"mode", nullptr, &CapturedPage::mode},
                       {"url", nullptr, &CapturedPage::url},
                       {"title", nullptr, &CapturedPage::title},
                       {"content", nullptr, &CapturedPage::content}};

const std::string& PartOf(const SpooledPage& page, const Part& part) {
  return part.text ? page.*part.text : page.page.*part.pageText;
}
std::string& PartOf(SpooledPage& page, const Part& part) {
  return part.text ? page.*part.text : page.page.*part.pageText;
}

// "<label> <length>\n<bytes>\n" from `at` on; false when it is not that.
bool ReadPart(const std::string& bytes, std::size_t& at, const std::string& label, std::string& text) {
  const std::string head = label + " ";
  if (bytes.compare(at, head.size(), head) != 0) return false;
  at += head.size();
  const std::size_t end = bytes.find('\n', at);
  if (end == std::string::npos || end == at || end - at > 12) return false;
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

std::string SpoolFileBytes(const SpooledPage& page) {
  std::string bytes = kSpoolHeader;
  for (const Part& part : kParts) {
    const std::string& text = PartOf(page, part);
    bytes += std::string(part.label) + " " + std::to_string(text.size()) + "\n";
    bytes += text;
    bytes += '\n';
  }
  return bytes;
}

bool ParseSpoolFile(const std::string& bytes, SpooledPage& page) {
  const std::string header = kSpoolHeader;
  if (bytes.compare(0, header.size(), header) != 0) return false;
  std::size_t at = header.size();
  SpooledPage read;
  for (const Part& part : kParts)
    if (!ReadPart(bytes, at, part.label, PartOf(read, part))) return false;
  if (at != bytes.size()) return false;
  read.file = page.file;
  page = std::move(read);
  return true;
}

std::size_t PageSpool::Keep(const std::vector<SpooledPage>& pages) {
  const std::string where = folder.Folder();
  std::size_t kept = 0;
  unsigned long next = 0;
  if (!where.empty())
    for (const std::string& name : folder.FileNames(where)) {
      unsigned long number = 0;
      if (SpoolNumber(name, number)) next = std::max(next, number + 1);
    }
  for (const SpooledPage& page : pages) {
    if (!page.file.empty()) {
      ++kept;  // already on the disk from an earlier run
      continue;
    }
    if (where.empty() || next > kLastNumber) continue;
    const std::string target = where + "\\" + SpoolName(next++);
    std::string temporary;
    std::FILE* file = files.CreateFileBeside(target, temporary);
    if (!file) continue;
    const std::string bytes = SpoolFileBytes(page);
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() && files.FlushToDisk(file);
    const bool closed = std::fclose(file) == 0;
    if (written && closed && files.ReplaceFileWith(temporary, target))
      ++kept;
    else
      files.RemoveFile(temporary);
  }
  return kept;
}

std::vector<SpooledPage> PageSpool::ReadAll() {
  std::vector<SpooledPage> pages;
  const std::string where = folder.Folder();
  if (where.empty()) return pages;
  std::vector<std::pair<unsigned long, std::string>> numbered;
  for (const std::string& name : folder.FileNames(where)) {
    unsigned long number = 0;
    if (SpoolNumber(name, number)) numbered.emplace_back(number, name);
  }
  std::sort(numbered.begin(), numbered.end());
  for (const auto& [number, name] : numbered) {
    SpooledPage page;
    page.file = where + "\\" + name;
    std::string bytes;
    if (ReadWholeFile(page.file, bytes) && ParseSpoolFile(bytes, page)) pages.push_back(std::move(page));
  }
  return pages;
}

void PageSpool::Forget(const std::string& file) {
  if (!file.empty()) files.RemoveFile(file);
}
