// The proxy keys of system.config: the field set loaded from and saved into
// section "vellumo", one key at a time, in the order the web application's
// file has always had them.
#pragma once

#include "product_settings.h"
#include "proxy_fields.h"

// Fills the field set from the file. A missing or unreadable file, section or
// key reads as empty text, and enableProxy as not "true" (unticked).
void LoadProxySettings(const ProductSettings& settings, ProxyFields& fields);

// Writes the thirteen keys: enableProxy as "true"/"false", then the twelve
// texts as entered (passwords too: the web application reads them in the
// clear from this file), whether or not a proxy is used. False as soon as one
// write fails: a file that exists but cannot be read, or a folder that does
// not exist. Nothing further is written then, so the file keeps what it had.
bool SaveProxySettings(const ProductSettings& settings, const ProxyFields& fields);
