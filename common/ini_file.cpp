// Load, lookup, assign and save of the sectioned name=value store.
#include "ini_file.h"

#include <cstdio>
#include <memory>

#include "file_replacement.h"
#include "file_system.h"
#include "text_conversion.h"

namespace {

constexpr const char* kOpenError = "Unable to open ini file.";
constexpr const char* kWhiteSpace = " \t\n\v\f\r";

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

std::string Trim(const std::string& text) {
  const std::size_t first = text.find_first_not_of(kWhiteSpace);
  if (first == std::string::npos) return {};
  const std::size_t last = text.find_last_not_of(kWhiteSpace);
  return text.substr(first, last - first + 1);
}

enum class LineResult { Line, End, TooLong, ReadError };

// Reads one line of a text stream: LF ends it, a CR right before the LF is
// part of the line end. A line longer than kMaxLineLength ends the reading,
// as does the end of the file.
LineResult ReadLine(std::FILE* file, std::string& line) {
  line.clear();
  int c;
  bool any = false;
  while ((c = std::fgetc(file)) != EOF) {
    any = true;
    if (c == '\n') break;
    line.push_back(static_cast<char>(c));
    // One byte of room for the CR of a CR LF line end.
    if (line.size() > CIniFile::kMaxLineLength + 1) return LineResult::TooLong;
  }
  if (c == EOF && std::ferror(file)) return LineResult::ReadError;
  if (!any) return LineResult::End;
  if (!line.empty() && line.back() == '\r' && c == '\n') line.pop_back();
  if (line.size() > CIniFile::kMaxLineLength) return LineResult::TooLong;
  return LineResult::Line;
}

bool IsSectionHeader(const std::string& line) {
  return line.front() == '[' && line.back() == ']';
}

std::string SectionName(const std::string& header) {
  const std::size_t first = header.find_first_not_of('[');
  if (first == std::string::npos) return {};
  const std::size_t last = header.find_last_not_of(']');
  if (last == std::string::npos || last < first) return {};
  return header.substr(first, last - first + 1);
}

// The line of one entry, or false when no line would load back as that entry:
// the format has no escapes, so a line break in a name or value, an "=" in a
// name or a line too long for the loader would lose or change settings. An
// entry whose line would read as a section header gets a leading space, which
// the loader trims from the name.
bool EntryLine(const std::string& name, const std::string& value, std::string& line) {
  if (name.find_first_of("=\n") != std::string::npos || value.find('\n') != std::string::npos)
    return false;
  line = name + "=" + value;
  if (IsSectionHeader(line)) line.insert(0, " ");
  return line.size() <= CIniFile::kMaxLineLength;
}

// The header line of a section, or false when the loader would read back
// another name: a line break, a leading "[" or trailing "]", or an over-long line.
bool HeaderLine(const std::string& section, std::string& line) {
  if (section.find('\n') != std::string::npos) return false;
  if (!section.empty() && (section.front() == '[' || section.back() == ']')) return false;
  line = "[" + section + "]";
  return line.size() <= CIniFile::kMaxLineLength;
}

// The file's text: a block per section with entries, CR LF line ends. False
// unless every line will load back as it was stored.
bool SavedText(const std::vector<std::string>& keyNames,
               const std::vector<CIniFile::key>& keyList, std::string& text) {
  std::string line;
  for (std::size_t i = 0; i < keyList.size(); ++i) {
    const CIniFile::key& section = keyList[i];
    if (section.valueNames.empty()) continue;
    if (!HeaderLine(keyNames[i], line)) return false;
    text += line + "\r\n";
    for (std::size_t j = 0; j < section.valueNames.size(); ++j) {
      if (!EntryLine(section.valueNames[j], section.valueTexts[j], line)) return false;
      text += line + "\r\n";
    }
    text += "\r\n";
  }
  return true;
}

}  // namespace

bool CIniFile::Load() {
  if (!FileStatusExists(filePath)) return false;
  File file(OpenFile(filePath.c_str(), "rb"));
  if (!file) {
    lastError = kOpenError;
    return false;
  }
  std::string section;
  std::string line;
  for (;;) {
    const LineResult result = ReadLine(file.get(), line);
    if (result == LineResult::ReadError) {
      // A file that cannot be read (a folder, a failing disk) is not an empty file.
      lastError = kOpenError;
      return false;
    }
    if (result == LineResult::TooLong) {
      stoppedAtLongLine = true;
      return true;
    }
    if (result == LineResult::End) return true;
    if (line.empty()) continue;
    if (IsSectionHeader(line)) {
      section = SectionName(line);
      continue;
    }
    const std::size_t equals = line.find('=');
    const std::size_t nameLength = equals == std::string::npos ? 0 : equals;
    const std::string name = Trim(line.substr(0, nameLength));
    const std::string value = Trim(line.substr(std::min(nameLength + 1, line.size())));
    Assign(section, name, value, true);
  }
}

bool CIniFile::Save() const { return Save(PlatformFileSave()); }

bool CIniFile::Save(FileSavePort& fileSystem) const {
  std::string text;
  if (!SavedText(keyNames, keyList, text)) return false;
  const bool existing = FileStatusExists(filePath);
  std::string temporary;
  File file(fileSystem.CreateFileBeside(filePath, temporary));
  if (!file) return false;
  // The data must be on the disk before the new name points at it, or a power
  // cut could leave the name with an empty file.
  const bool written = std::fwrite(text.data(), 1, text.size(), file.get()) == text.size() &&
                       fileSystem.FlushToDisk(file.get());
  const bool closed = std::fclose(file.release()) == 0;
  if (!written || !closed) {
    fileSystem.RemoveFile(temporary);
    return false;
  }
  // The replace of an existing file disposes of the temporary file itself:
  // after a half-done replace it may be the only copy left.
  if (existing) return ReplaceExistingFile(fileSystem, temporary, filePath);
  if (fileSystem.ReplaceFileWith(temporary, filePath)) return true;
  fileSystem.RemoveFile(temporary);
  return false;
}

std::string CIniFile::Lookup(const std::string& section, const std::string& name) {
  const int i = IndexOfKey(section);
  const int j = IndexOfValue(i, name);
  if (i == -1) {
    lastError = "Unable to locate specified key.";
    return {};
  }
  if (j == -1) {
    lastError = "Unable to locate specified value.";
    return {};
  }
  return keyList[i].valueTexts[j];
}

bool CIniFile::Assign(const std::string& section, const std::string& name,
                      const std::string& value, bool create) {
  int i = IndexOfKey(section);
  if (i == -1) {
    if (!create) return false;
    keyNames.push_back(section);
    keyList.emplace_back();
    i = static_cast<int>(keyList.size()) - 1;
  }
  int j = IndexOfValue(i, name);
  key& entries = keyList[i];
  if (j == -1) {
    if (!create) return false;
    entries.valueNames.push_back(name);
    entries.valueTexts.emplace_back();
    j = static_cast<int>(entries.valueNames.size()) - 1;
  }
  entries.valueTexts[j] = value;
  return true;
}

int CIniFile::IndexOfKey(const std::string& section) const {
  for (std::size_t i = 0; i < keyNames.size(); ++i)
    if (keyNames[i] == section) return static_cast<int>(i);
  return -1;
}

int CIniFile::IndexOfValue(int keyIndex, const std::string& name) const {
  if (keyIndex < 0 || keyIndex >= static_cast<int>(keyList.size())) return -1;
  const std::vector<std::string>& names = keyList[keyIndex].valueNames;
  for (std::size_t j = 0; j < names.size(); ++j)
    if (names[j] == name) return static_cast<int>(j);
  return -1;
}

std::string CIniFile::LoadServiceList() {
  std::string result;
  if (!FileStatusExists(filePath)) return result;
  File file(OpenFile(filePath.c_str(), "rb"));
  if (!file) {
    lastError = kOpenError;
    return result;
  }
  std::string line;
  while (ReadLine(file.get(), line) == LineResult::Line) {
    Utf8ToGb18030(line);
    if (line.empty()) continue;
    const std::size_t firstComma = line.find(',');
    const std::string rest = firstComma == std::string::npos ? line : line.substr(firstComma + 1);
    const std::size_t comma = rest.find(',');
    const std::string name = comma == std::string::npos ? std::string() : rest.substr(0, comma);
    const std::string tail = comma == std::string::npos ? rest : rest.substr(comma + 1);
    result += name + "     " + tail + "\r\n";
  }
  return result;
}
