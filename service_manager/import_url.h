// The form-import page handed to the browser for a form-definition file named
// on the command line.
#pragma once

#include <string>

// True when the argument's last three characters, lower-cased, are "qzt"
// (no dot is needed, any case matches).
bool IsImportFile(const std::string& argument);

// Query-string encoding of a file name: ASCII letters and digits are kept,
// white space becomes "+", every other byte "%" and two upper-case hex digits.
std::string UrlEncodeForm(const std::string& text);

// The import page URL for a narrow file argument (converted with
// Gb18030ToUtf8, then UrlEncodeForm). Empty text when the URL would not fit
// the 1023 characters of the browser's parameter buffer: a cut URL would
// name another file, so it is never opened.
std::string BuildImportUrl(const std::string& localPort, const std::string& fileArgument);
