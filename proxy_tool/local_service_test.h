// Asking the local application server's proxy test page over WinHTTP.
#pragma once

#include <cstdio>
#include <string>

#include "winhttp_port.h"

// GETs `url` (narrow text, ":80/" dropped first) and returns the body bytes,
// whatever the status: an error page's text is an answer too. Empty text when
// the URL cannot be split or the request fails. Writes three debug lines
// (content length, status code and status text of the answer, nothing of the
// settings) to `debugOutput`.
std::string TestLocalService(WinHttpPort& http, const std::string& url,
                             std::FILE* debugOutput = stdout);
