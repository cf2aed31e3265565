// Secrets kept out of the diagnostic report: the log page promises the user
// that the archive holds no confidential data, and the settings files hold
// proxy user names and passwords in the clear.
#pragma once

#include <string>
#include <string_view>

// What a secret value is shown as.
inline constexpr char kRedactedValue[] = "******";

// True when a key's name contains "password", "passwd", "pwd", "secret",
// "token" or "user", in any letter case.
bool IsSecretName(std::string_view name);

// The text of a settings file as it is, except that every name=value line
// whose name (the text before its first "=") is a secret's keeps its name
// and "=" and gets kRedactedValue for its value. Line ends are kept.
std::string RedactConfigText(std::string_view text);
