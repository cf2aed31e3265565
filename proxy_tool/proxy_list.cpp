// Proxy list parsing: the per-protocol form and the single-proxy form.
#include "proxy_list.h"

namespace {

// Characters [from, to) of `text`; empty when the range is empty, runs
// backwards or starts past the end.
std::string Range(const std::string& text, std::ptrdiff_t from, std::ptrdiff_t to) {
  const auto size = static_cast<std::ptrdiff_t>(text.size());
  if (to > size) to = size;
  if (from < 0 || from >= to) return {};
  return text.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
}

std::ptrdiff_t FirstColon(const std::string& text) {
  const std::size_t at = text.find(':');
  return at == std::string::npos ? -1 : static_cast<std::ptrdiff_t>(at);
}

// Host from `hostStart` up to the colon, port after it. Without a colon the
// host is empty and the port is the whole item.
void SplitItem(const std::string& item, std::ptrdiff_t hostStart, std::string& host,
               std::string& port) {
  const std::ptrdiff_t colon = FirstColon(item);
  host = Range(item, hostStart, colon);
  port = colon < 0 ? item : item.substr(static_cast<std::size_t>(colon) + 1);
}

void ParseItem(const std::string& item, ProxyFields& fields) {
  // "https" is tested before "http", which is its prefix.
  if (item.compare(0, 5, "https") == 0)
    SplitItem(item, 6, fields.m_strHttpsHost, fields.m_strHttpsPort);
  else if (item.compare(0, 4, "http") == 0)
    SplitItem(item, 5, fields.m_strHttpHost, fields.m_strHttpPort);
  else if (item.compare(0, 5, "socks") == 0)
    SplitItem(item, 6, fields.m_strSocksHost, fields.m_strSocksPort);
}

void ParsePerProtocolList(const std::string& list, ProxyFields& fields) {
  fields.m_strHttpHost.clear();
  fields.m_strHttpsHost.clear();
  fields.m_strSocksHost.clear();
  fields.m_strHttpPort.clear();
  fields.m_strHttpsPort.clear();
  fields.m_strSocksPort.clear();
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = list.find(';', start);
    ParseItem(list.substr(start, end == std::string::npos ? std::string::npos : end - start),
              fields);
    if (end == std::string::npos) break;
    start = end + 1;
  }
}

void ParseSingleProxy(const std::string& list, ProxyFields& fields) {
  std::string host;
  std::string port;
  SplitItem(list, 0, host, port);
  fields.m_strHttpHost = fields.m_strHttpsHost = fields.m_strSocksHost = host;
  fields.m_strHttpPort = fields.m_strHttpsPort = fields.m_strSocksPort = port;
}

}  // namespace

void ParseProxyList(const std::string& list, ProxyFields& fields) {
  if (list.find("http=") != std::string::npos)
    ParsePerProtocolList(list, fields);
  else
    ParseSingleProxy(list, fields);
}
