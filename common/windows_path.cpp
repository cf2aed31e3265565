// Windows paths taken apart and compared.
#include "windows_path.h"

#include <algorithm>
#include <string_view>

namespace {

// Reduces a path to a root and a list of lower-case names, then compares those instead of the
// text. ParseWindowsPath unifies the separators, strips a literal prefix, reads the drive or share
// and leaves the rest to AddNames, which resolves dots while it appends. LiesBelowFolder and
// SameWindowsPath parse both sides themselves, and a path that cannot be parsed makes either of
// them false.
std::string LowerAscii(std::string_view text) {
  std::string lower(text);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lower;
}

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// Characters that no file name holds; the path is UTF-8, so no byte of a
// character outside ASCII is among them.
bool HoldsForbiddenCharacter(std::string_view name) {
  // Without the cast, a byte of 0x80 or more would be negative where char is signed and would pass
  // for a control character.
  for (const char c : name)
    if (static_cast<unsigned char>(c) < 0x20 || std::string_view("<>:\"|?*").find(c) != std::string_view::npos)
      return true;
  return false;
}

bool IsDriveLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

std::vector<std::string_view> SplitNames(std::string_view text) {
  std::vector<std::string_view> names;
  std::size_t start = 0;
  while (start <= text.size()) {
    // With no separator left, `end` becomes the text's size and `start` one more, which ends the
    // loop.
    const std::size_t end = std::min(text.find('\\', start), text.size());
    if (end > start) names.push_back(text.substr(start, end - start));  // "\\" counts as one
    start = end + 1;
  }
  return names;
}

// Appends the names of `rest` to `path`, resolving "." and "..".
bool AddNames(std::string_view rest, bool literal, WindowsPath& path) {
  for (const std::string_view name : SplitNames(rest)) {
    if (name == "." || name == "..") {
      if (literal) return false;
      if (name == "..") {
        // For "c:\a\..\.." the first ".." removes "a"; the second finds no name left and the path
        // is refused.
        if (path.names.empty()) return false;
        path.names.pop_back();
      }
      continue;
    }
    // SplitNames drops empty pieces, so back() has a character to read. The dot test has to follow
    // the branch above, as "." and ".." end in a dot too.
    if (HoldsForbiddenCharacter(name) || name.back() == '.' || name.back() == ' ') return false;
    path.names.push_back(LowerAscii(name));
  }
  return true;
}

}  // namespace

std::optional<WindowsPath> ParseWindowsPath(const std::string& original) {
  std::string text = original;
  for (char& c : text)
    if (c == '/') c = '\\';
  std::string_view rest = text;
  bool literal = false;
  if (StartsWith(rest, "\\\\?\\") || StartsWith(rest, "\\??\\")) {
    literal = true;
    rest.remove_prefix(4);
    // "\\?\UNC\server\share" is the share "\\server\share".
    if (LowerAscii(rest.substr(0, 4)) == "unc\\") {
      // The new text is complete before it replaces the one `rest` points into; `rest` must then
      // be set anew. "\\?\UNC\srv\s\a" becomes "\\srv\s\a".
      text = "\\\\" + std::string(rest.substr(4));
      rest = text;
    }
  }
  WindowsPath path;
  if (rest.size() >= 3 && IsDriveLetter(rest[0]) && rest[1] == ':' && rest[2] == '\\') {
    path.root = LowerAscii(rest.substr(0, 2));
    rest.remove_prefix(3);
  } else if (StartsWith(rest, "\\\\") && !StartsWith(rest, "\\\\.\\") && !StartsWith(rest, "\\\\?\\")) {
    // The share's two names, each up to the next "\".
    rest.remove_prefix(2);
    const std::size_t serverEnd = rest.find('\\');
    if (serverEnd == std::string_view::npos) return std::nullopt;
    const std::string_view server = rest.substr(0, serverEnd);
    rest.remove_prefix(serverEnd + 1);
    const std::string_view share = rest.substr(0, rest.find('\\'));
    rest.remove_prefix(share.size());
    for (const std::string_view name : {server, share})
      if (name.empty() || name == "." || name == ".." || HoldsForbiddenCharacter(name)) return std::nullopt;
    path.root = "\\\\" + LowerAscii(server) + "\\" + LowerAscii(share);
  } else {
    return std::nullopt;  // relative, drive-relative, rooted without a drive, or a device
  }
  if (!AddNames(rest, literal, path)) return std::nullopt;
  return path;
}

bool LiesBelowFolder(const std::string& path, const std::string& folder) {
  const auto inner = ParseWindowsPath(path);
  const auto outer = ParseWindowsPath(folder);
  // The size test makes "below" strict and keeps the loop's index within `inner`.
  if (!inner || !outer || inner->root != outer->root || inner->names.size() <= outer->names.size()) return false;
  for (std::size_t i = 0; i < outer->names.size(); ++i)
    if (inner->names[i] != outer->names[i]) return false;
  return true;
}

bool SameWindowsPath(const std::string& first, const std::string& second) {
  const auto a = ParseWindowsPath(first);
  const auto b = ParseWindowsPath(second);
  // Two equal texts that cannot be parsed, such as "a.txt" twice, still compare false.
  return a && b && a->root == b->root && a->names == b->names;
}
