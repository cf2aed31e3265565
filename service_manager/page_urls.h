// Addresses of the local web application's pages opened in the browser.
#pragma once

#include <cstddef>
#include <string>

inline constexpr const char* kStartPagePath = "/vellumo";
inline constexpr const char* kAdminLoginPath = "/vellumo/html/adminlogin-all.jsp";
inline constexpr const char* kImportPagePath =
    "/vellumo/html/import/createformfromoutqzt.jsp?filename=";

// The browser's parameter buffers: 256 bytes for the tray's pages, 1024 for the
// import page, terminator included.
inline constexpr std::size_t kPageUrlBufferSize = 256;
inline constexpr std::size_t kImportUrlBufferSize = 1024;

// "http://localhost" + (":" + port unless port is exactly "80") + path. An
// empty port leaves the colon with nothing after it.
std::string LocalPageUrl(const std::string& localPort, const std::string& path);

// True when the URL and its terminator fit a buffer of `bufferSize` bytes. A
// URL that does not fit is not opened: a cut URL would open another page.
bool FitsBuffer(const std::string& url, std::size_t bufferSize);
