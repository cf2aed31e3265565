// Taking a browser proxy list apart into the hosts and ports of the field set.
#pragma once

#include <string>

#include "proxy_fields.h"

// A list holding "http=" anywhere is a list per protocol ("http=h1:81;https=h2:82;
// socks=h4:84"): the hosts and ports are emptied, then each item for https,
// http or socks fills its own pair and every other item is ignored. Any other
// list is one proxy for all three ("h:8080"). User names, passwords and the
// use-proxy flag are never touched.
void ParseProxyList(const std::string& list, ProxyFields& fields);
