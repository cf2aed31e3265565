// File-system port: the few questions the configuration store asks of the
// platform beyond opening files.
#pragma once

#include <cstdio>
#include <string>

// Limit of a full path on the target systems, terminator included.
inline constexpr std::size_t kMaxPath = 260;

// True when `path` is shorter than kMaxPath, resolves to a full path and names
// something whose attributes can be read (a file or a folder).
bool FileStatusExists(const std::string& path);

// Replaces `target` by `source` in one step (both in the same folder).
// On failure `target` is unchanged and `source` is left for the caller to remove.
bool ReplaceFileWith(const std::string& source, const std::string& target);

// fopen with the product's path text (backslash separators, ANSI bytes).
std::FILE* OpenFile(const std::string& path, const char* mode);

// Removes a file; false when it could not be removed.
bool RemoveFile(const std::string& path);
