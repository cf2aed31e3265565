// The proxy test request: split the URL, GET it, read the body in chunks.
#include "local_service_test.h"

#include <cstring>

#include "code_pages.h"
#include "url_normalisation.h"

namespace {

constexpr std::uint32_t kChunkSize = 1024;

// `format` must hold exactly one %s. The query's result is not checked; the text starts empty, so
// a header that sets nothing prints as "[]".
void WriteHeaderLine(WinHttpPort& http, WinHttpHandle request, HeaderQuery query,
                     const char* format, std::FILE* debugOutput) {
  std::u16string text;
  http.QueryHeaders(request, query, &text);
  std::fprintf(debugOutput, format, FromUtf16(text, CodePage::Ansi).c_str());
}

// Appends each chunk's bytes up to a zero byte within it, until a read fails
// or delivers nothing.
std::string ReadBody(WinHttpPort& http, WinHttpHandle request) {
  std::string body;
  char chunk[kChunkSize];
  std::uint32_t read = 0;
  while (http.ReadData(request, chunk, kChunkSize, &read) && read > 0) {
    // Caps the reported count at the buffer's size, so neither the search nor the append reads
    // past it.
    const std::size_t size = read < kChunkSize ? read : kChunkSize;
    // A zero byte cuts only its own chunk: "ab\0cd" adds "ab", and the next chunk is still
    // appended.
    const void* zero = std::memchr(chunk, '\0', size);
    body.append(chunk, zero ? static_cast<const char*>(zero) - chunk : size);
    // Keeps the old count from being taken for new data if a read succeeds without setting it.
    read = 0;
  }
  return body;
}

}  // namespace

// An empty result stands for any failed step as well as for an empty body. The status code is only
// logged, so the body of an error page is returned like any other.
std::string TestLocalService(WinHttpPort& http, const std::string& url, std::FILE* debugOutput) {
  CrackedUrl parts;
  if (!http.CrackUrl(ToUtf16(RemoveDefaultPort(url), CodePage::Ansi), &parts)) {
    std::fputs("Error:WinHttpCrackUrl failed!\n", debugOutput);
    return {};
  }
  // The three handles are destroyed in reverse order: request, connection, session.
  ScopedWinHttpHandle session(http, http.Open(false));
  if (!session) return {};
  ScopedWinHttpHandle connection(http, http.Connect(session.Get(), parts.hostName, parts.port));
  if (!connection) return {};
  ScopedWinHttpHandle request(http, http.OpenRequest(connection.Get(), u"GET", parts.urlPath,
                                                     parts.scheme == kSchemeHttps));
  if (!request) return {};
  if (!http.SendRequest(request.Get()) || !http.ReceiveResponse(request.Get())) return {};

  WriteHeaderLine(http, request.Get(), HeaderQuery::ContentLength, "Content length:[%s]\n",
                  debugOutput);
  WriteHeaderLine(http, request.Get(), HeaderQuery::StatusCode, "Status code:[%s]\n", debugOutput);
  WriteHeaderLine(http, request.Get(), HeaderQuery::StatusText, "Status text:[%s]\n", debugOutput);
  // Puts the header lines out before the body is read, which may take a while.
  std::fflush(debugOutput);
  return ReadBody(http, request.Get());
}
