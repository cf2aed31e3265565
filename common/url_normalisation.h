// The explicit default port is dropped from every URL the programs request.
#pragma once

#include <string>

// Replaces every ":80/" by "/", then every "%3A80%2F" by "%2F" (the same for
// a URL carried percent-encoded in a query). Exact, case-sensitive matches.
std::string RemoveDefaultPort(std::string url);
