// Windows paths compared as the file system compares them: taken apart into
// a root and names, "." and ".." resolved, letters in either case equal.
#pragma once

#include <optional>
#include <string>
#include <vector>

// An absolute path taken apart. `root` is a drive ("c:") or a share
// ("\\server\share"), `names` the folders and the file below it; ASCII
// letters are in lower case in both.
struct WindowsPath {
  std::string root;
  std::vector<std::string> names;
};

// Takes apart an absolute path in UTF-8 ("C:\a\b", "\\server\share\a", and
// the same behind the literal prefixes "\\?\", "\\?\UNC\" and "\??\"). "/"
// counts as "\", repeated separators as one, "." is dropped and ".." takes
// the name before it away. Nothing for what cannot be decided safely: a
// relative path or one relative to a drive's current folder ("C:a"), a
// device path ("\\.\"), a ".." above the root, a "." or ".." in a literal
// path (the system does not resolve them there), and a name holding a
// character that no file name holds or ending in "." or " " (the system
// would cut those off and so name another file than the text says).
std::optional<WindowsPath> ParseWindowsPath(const std::string& path);

// True when `path` names something strictly below `folder` (a file in it or
// in one of its sub-folders), comparing whole names: "C:\Vellumo2\a" is not
// below "C:\Vellumo". Letters outside ASCII must match exactly, so a case
// difference there refuses rather than accepts. False when either path
// cannot be taken apart.
bool LiesBelowFolder(const std::string& path, const std::string& folder);

// True when both paths name the same file by the rules above.
bool SameWindowsPath(const std::string& first, const std::string& second);
