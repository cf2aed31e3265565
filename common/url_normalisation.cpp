// Dropping the explicit default port from URLs.
#include "url_normalisation.h"

namespace {

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

}  // namespace

std::string RemoveDefaultPort(std::string url) {
  ReplaceAll(url, ":80/", "/");
  ReplaceAll(url, "%3A80%2F", "%2F");
  return url;
}
