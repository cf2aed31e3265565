// The borrowed browser session: the JSESSIONID taken from the toolbar's
// cookie string, set in the process-wide WinInet cookie store and written
// into session-bearing page addresses.
#pragma once

#include <string>

#include "internet_port.h"
#include "product_settings.h"

// Pages that take the session as a ";jsessionid=" path parameter.
inline constexpr char kEntryPagePath[] = "/vellumo/html/form/addRecordWebPage.jsp";
inline constexpr char kAddRecordPagePath[] = "/vellumo/html/form/addRecordNormal.jsp";

// The value of the first cookie whose name contains `name`, searched as plain
// text: from two characters after the match, the text after the next "=" up
// to the next ";" (or the end), cut at its first CR or LF. Otherwise
// untrimmed: blanks and quotes stay. Empty when the name is missing, no "="
// follows, or a ";" comes before it.
std::string GetCookieValue(const std::string& cookies, const std::string& name);

// "http://" + `path1` of webpage.config + "/vellumo/": where the cookie lives.
std::string SessionCookieUrl(const ProductSettings& settings);

// "http://" + `path1` + `pagePath` + ";jsessionid=" + the session id. The id
// comes from the browser's cookies: characters other than letters, digits
// and "-._~" are percent-encoded so that it can only ever be the parameter's
// value, never more of the path.
std::string SessionBearingUrl(const ProductSettings& settings, const std::string& pagePath,
                              const std::string& sessionId);

// Takes the JSESSIONID out of `cookies`, sets it (also when empty) as the
// cookie "JSESSIONID" of the web application in a WinInet session held for
// this call only, and keeps it in `sessionId`.
void ApplySessionCookie(InternetPort& internet, const ProductSettings& settings,
                        const std::string& cookies, std::string& sessionId);

// Empties the cookie and `sessionId` and writes `autoflag` = "0".
void ClearSession(InternetPort& internet, const ProductSettings& settings, std::string& sessionId);
