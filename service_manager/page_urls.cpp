// Page addresses on the local application server.
#include "page_urls.h"

std::string LocalPageUrl(const std::string& localPort, const std::string& path) {
  // The default HTTP port is left out of every address, as browsers write it.
  if (localPort == "80") return "http://localhost" + path;
  return "http://localhost:" + localPort + path;
}

bool FitsBuffer(const std::string& url, std::size_t bufferSize) { return url.size() < bufferSize; }
