// The proxy keys of system.config: the field set loaded from and saved into
// section "vellumo", in the order the web application's file has always had
// them.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "product_settings.h"
#include "proxy_fields.h"

using ProxyEntries = std::vector<std::pair<std::string, std::string>>;

// The thirteen keys with their values, in file order: enableProxy as
// "true"/"false", then the twelve texts as entered.
ProxyEntries ProxySettingEntries(const ProxyFields& fields);

// Fills the field set from the file. A missing or unreadable file, section or
// key reads as empty text, and enableProxy as not "true" (unticked).
void LoadProxySettings(const ProductSettings& settings, ProxyFields& fields);

// Writes the thirteen keys in one load and one save of the file:
// enableProxy as "true"/"false", then the twelve texts as entered (passwords
// too: the web application reads them in the clear from this file), whether
// or not a proxy is used. False when the file exists but cannot be read, holds
// a line too long to keep, or cannot be written (a folder that does not
// exist); the file then keeps all of what it had.
bool SaveProxySettings(const ProductSettings& settings, const ProxyFields& fields);
