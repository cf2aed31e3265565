// Loading and saving the proxy keys of system.config.
#include "proxy_settings.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace {

struct TextKey {
  const char* name;
  std::string ProxyFields::*member;
};

// The twelve text keys in file order. The http and https keys carry a dot
// after the protocol, the socks keys are one word.
const std::array<TextKey, 12> kTextKeys{{
    {"http.proxyHost", &ProxyFields::m_strHttpHost},
    {"http.proxyPort", &ProxyFields::m_strHttpPort},
    {"http.proxyUsername", &ProxyFields::m_strHttpUser},
    {"http.proxyPassword", &ProxyFields::m_strHttpPassword},
    {"https.proxyHost", &ProxyFields::m_strHttpsHost},
    {"https.proxyPort", &ProxyFields::m_strHttpsPort},
    {"https.proxyUsername", &ProxyFields::m_strHttpsUser},
    {"https.proxyPassword", &ProxyFields::m_strHttpsPassword},
    {"socksProxyHost", &ProxyFields::m_strSocksHost},
    {"socksProxyPort", &ProxyFields::m_strSocksPort},
    {"socksProxyUsername", &ProxyFields::m_strSocksUser},
    {"socksProxyPassword", &ProxyFields::m_strSocksPassword},
}};

constexpr const char* kEnableProxy = "enableProxy";

}  // namespace

void LoadProxySettings(const ProductSettings& settings, ProxyFields& fields) {
  fields.m_bUseProxy = settings.ReadSystemConfig(kEnableProxy) == "true" ? 1 : 0;
  for (const TextKey& key : kTextKeys) fields.*key.member = settings.ReadSystemConfig(key.name);
}

ProxyEntries ProxySettingEntries(const ProxyFields& fields) {
  ProxyEntries entries;
  entries.emplace_back(kEnableProxy, fields.m_bUseProxy ? "true" : "false");
  for (const TextKey& key : kTextKeys) entries.emplace_back(key.name, fields.*key.member);
  return entries;
}

bool SaveProxySettings(const ProductSettings& settings, const ProxyFields& fields) {
  return settings.WriteSystemConfig(ProxySettingEntries(fields));
}
