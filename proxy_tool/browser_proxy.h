// What the tool learns from the browser's (Internet Explorer's) proxy
// settings, read through WinHTTP only.
#pragma once

#include "proxy_fields.h"
#include "winhttp_port.h"

// The public address of the maker for which a configuration script is asked
// which proxy to use: the web application reaches the maker's servers.
inline constexpr char16_t kProxyQueryUrl[] = u"http://www.vellumo.com/";

// True when the browser settings hold a proxy list or a configuration script
// address. Automatic detection alone, and unreadable settings, count as no proxy.
bool DetectBrowserProxy(WinHttpPort& http);

// Fills the use-proxy flag, hosts and ports from the browser settings: a proxy
// list is parsed; no list and no script unticks the box and keeps every text;
// a script is asked for kProxyQueryUrl and its answer parsed (a direct answer
// gives empty hosts and ports, the box ticked). User names and passwords never
// change. False, with the fields untouched, when the settings cannot be read
// or the script gives no answer.
bool LoadBrowserProxy(WinHttpPort& http, ProxyFields& fields);
