// The "保存并测试" button: save the proxy keys, then ask the local server's
// proxy test page and show its answer.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

#include "elevated_save_port.h"
#include "product_settings.h"
#include "proxy_fields.h"
#include "winhttp_port.h"

// "http://" + address + ":" + port + "/vellumo/html/testproxy.jsp"; the colon
// and port are left out only for the port "80" exactly. Empty parts are put
// in as they are (an empty port keeps its colon).
std::string BuildTestAddress(const std::string& localAddr, const std::string& localPort);

// Saves `fields` (as the user, or through the elevated copy when the file
// refuses the user); shows "保存失败" and stops when that fails (a declined
// prompt too), otherwise shows "保存成功", then the test page's answer
// (UTF-8, converted to narrow text) or "本地服务无法访问" when there is
// none. The test runs here, as the user. `show` gets every message in order.
void SaveAndTest(const ProductSettings& settings, const ProxyFields& fields, WinHttpPort& http,
                 ElevatedSavePort& elevation,
                 const std::function<void(const std::string&)>& show,
                 std::FILE* debugOutput = stdout);
