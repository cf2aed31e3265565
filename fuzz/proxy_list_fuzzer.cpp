// Fuzz target of the browser proxy list parser: it fills only hosts and
// ports, each taken whole from one item of the list, and never touches user
// names, passwords or the use-proxy flag.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_check.h"
#include "proxy_list.h"

namespace {

ProxyFields Filled(FuzzedDataProvider& provider) {
  ProxyFields fields;
  fields.m_bUseProxy = provider.ConsumeBool();
  for (std::string* text : {&fields.m_strHttpHost, &fields.m_strHttpPort, &fields.m_strHttpUser,
                            &fields.m_strHttpPassword, &fields.m_strHttpsHost,
                            &fields.m_strHttpsPort, &fields.m_strHttpsUser,
                            &fields.m_strHttpsPassword, &fields.m_strSocksHost,
                            &fields.m_strSocksPort, &fields.m_strSocksUser,
                            &fields.m_strSocksPassword})
    *text = provider.ConsumeRandomLengthString(20);
  return fields;
}

// A host and port of a per-protocol list: from one item, host before the colon.
void CheckPair(const std::string& list, const std::string& host, const std::string& port) {
  FUZZ_CHECK(host.find(';') == std::string::npos && port.find(';') == std::string::npos);
  FUZZ_CHECK(host.find(':') == std::string::npos);
  FUZZ_CHECK(list.find(port) != std::string::npos);
  if (!host.empty()) FUZZ_CHECK(list.find(host + ":" + port) != std::string::npos);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider provider(data, size);
  const ProxyFields before = Filled(provider);
  const std::string list = provider.ConsumeRemainingBytesAsString();
  ProxyFields fields = before;
  ParseProxyList(list, fields);

  FUZZ_CHECK(fields.m_bUseProxy == before.m_bUseProxy);
  FUZZ_CHECK(fields.m_strHttpUser == before.m_strHttpUser);
  FUZZ_CHECK(fields.m_strHttpPassword == before.m_strHttpPassword);
  FUZZ_CHECK(fields.m_strHttpsUser == before.m_strHttpsUser);
  FUZZ_CHECK(fields.m_strHttpsPassword == before.m_strHttpsPassword);
  FUZZ_CHECK(fields.m_strSocksUser == before.m_strSocksUser);
  FUZZ_CHECK(fields.m_strSocksPassword == before.m_strSocksPassword);

  if (list.find("http=") == std::string::npos) {
    // One proxy for all: the list is host, colon, port (or only a port).
    FUZZ_CHECK(fields.m_strHttpHost == fields.m_strHttpsHost &&
               fields.m_strHttpHost == fields.m_strSocksHost);
    FUZZ_CHECK(fields.m_strHttpPort == fields.m_strHttpsPort &&
               fields.m_strHttpPort == fields.m_strSocksPort);
    const bool colon = list.find(':') != std::string::npos;
    FUZZ_CHECK(colon ? fields.m_strHttpHost + ":" + fields.m_strHttpPort == list
                     : fields.m_strHttpHost.empty() && fields.m_strHttpPort == list);
  } else {
    CheckPair(list, fields.m_strHttpHost, fields.m_strHttpPort);
    CheckPair(list, fields.m_strHttpsHost, fields.m_strHttpsPort);
    CheckPair(list, fields.m_strSocksHost, fields.m_strSocksPort);
  }
  return 0;
}
