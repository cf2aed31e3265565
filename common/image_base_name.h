// The file name of a program's image path, as the system gives it.
#pragma once

#include <string>

// The file name of an image path in the ANSI code page: the text after its
// last "\" or "/". The path is split as characters, so the second byte of a
// double-byte character is never taken for a "\".
std::string ImageBaseName(const std::string& path);
