/*
 * Round-trips proxy save requests through the encoder and decoder, then hands the decoder damaged
 * ones. The damaged requests are mostly made from one good encoding by patching bytes at fixed
 * offsets, so these tests depend on the exact layout. A 12-byte header holds the marker at 0, the
 * version at 4 and the total size at 8. Texts follow, each behind its own 4-byte length: first the
 * path, then the flag, then the other fields.
 */
#include "proxy_save_request.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

namespace {

// Mixes non-ASCII text, a leading space and unset HTTPS fields, so the round trip must keep bytes
// exactly, trim nothing and carry empty texts.
ProxyFields SampleFields() {
  ProxyFields fields;
  fields.m_bUseProxy = 1;
  fields.m_strHttpHost = "代理.example";
  fields.m_strHttpPort = "8080";
  fields.m_strHttpPassword = " pass word";
  fields.m_strSocksUser = "u";
  fields.m_strSocksPassword = "s";
  return fields;
}

// Writes the lowest byte first: 2 at offset 4 becomes 02 00 00 00. The four bytes must already
// exist, because the index is not checked.
void SetNumber(std::string& bytes, std::size_t offset, std::uint32_t number) {
  for (int i = 0; i < 4; ++i) bytes[offset + static_cast<std::size_t>(i)] = static_cast<char>(number >> (8 * i));
}

TEST(ProxySaveRequest, DecodesWhatWasEncodedAlsoWithAPagesPaddingBehind) {
  const std::string path = "C:\\Program Files\\Vellumo\\system.config";
  const ProxyFields fields = SampleFields();
  const std::string bytes = EncodeProxySaveRequest(path, fields);
  // The second form fills up to 4096 bytes with zeros, so the decoder must take the end from the
  // header's size and not from the received length. The encoding must stay below 4096 bytes, or
  // the subtraction wraps around.
  for (const std::string& received : {bytes, bytes + std::string(4096 - bytes.size(), '\0')}) {
    const auto request = DecodeProxySaveRequest(received);
    ASSERT_TRUE(request);
    EXPECT_EQ(request->resolvedPath, path);
    EXPECT_EQ(request->fields.m_bUseProxy, 1);
    EXPECT_EQ(request->fields.m_strHttpHost, fields.m_strHttpHost);
    EXPECT_EQ(request->fields.m_strHttpPort, "8080");
    EXPECT_EQ(request->fields.m_strHttpPassword, " pass word");
    EXPECT_EQ(request->fields.m_strHttpsHost, "");
    EXPECT_EQ(request->fields.m_strSocksUser, "u");
    EXPECT_EQ(request->fields.m_strSocksPassword, "s");
  }
  ProxyFields off;
  EXPECT_EQ(DecodeProxySaveRequest(EncodeProxySaveRequest(path, off))->fields.m_bUseProxy, 0);
}

// The copy runs elevated and reads what any program of the user may have
// written: anything but a whole, well-formed request is refused.
TEST(ProxySaveRequest, RefusesEverythingButAWholeWellFormedRequest) {
  const std::string good = EncodeProxySaveRequest("C:\\V\\system.config", SampleFields());
  const std::size_t firstText = 12;
  // Offset of the flag's length: 12 + 4 + 18 path bytes = 34. The flag's first letter is therefore
  // at 38, where one case turns it into "T".
  const std::size_t flagText = firstText + 4 + std::string("C:\\V\\system.config").size();
  // Each case should break one rule only. For example, the size beyond the limit comes with enough
  // zero bytes to cover it, so it is not refused merely as longer than what was received.
  const struct {
    const char* what;
    std::function<std::string()> make;
  } cases[] = {
      {"empty", [] { return std::string(); }},
      {"header only, cut", [&] { return good.substr(0, 11); }},
      {"another marker", [&] { std::string b = good; b[0] = 'X'; return b; }},
      {"version 2", [&] { std::string b = good; SetNumber(b, 4, 2); return b; }},
      {"size beyond what was received", [&] { std::string b = good; SetNumber(b, 8, static_cast<std::uint32_t>(good.size() + 1)); return b; }},
      {"size that cuts the last text", [&] { std::string b = good; SetNumber(b, 8, static_cast<std::uint32_t>(good.size() - 1)); return b; }},
      {"size below the header", [&] { std::string b = good; SetNumber(b, 8, 4); return b; }},
      {"size beyond the limit", [&] { std::string b = good + std::string(kMaxSaveRequestSize, '\0'); SetNumber(b, 8, static_cast<std::uint32_t>(kMaxSaveRequestSize + 1)); return b; }},
      {"a byte between the last text and the size", [&] { std::string b = good + "x"; SetNumber(b, 8, static_cast<std::uint32_t>(b.size())); return b; }},
      {"a text length running past the end", [&] { std::string b = good; SetNumber(b, firstText, 0xFFFFFFFFu); return b; }},
      {"flag True", [&] { std::string b = good; b[flagText + 4] = 'T'; return b; }},
      {"a zero byte in the path", [&] { std::string b = good; b[firstText + 5] = '\0'; return b; }},
      {"a path longer than a full path",
       [] { return EncodeProxySaveRequest(std::string(260, 'a'), ProxyFields()); }},
      {"a text longer than a settings line",
       [] { ProxyFields f; f.m_strHttpHost.assign(2048, 'h'); return EncodeProxySaveRequest("C:\\V\\s", f); }},
  };
  for (const auto& c : cases) EXPECT_FALSE(DecodeProxySaveRequest(c.make())) << c.what;
  // One character below the refused lengths: 259 against 260 for the path, 2047 against 2048 for a
  // text.
  ProxyFields longest;
  longest.m_strHttpHost.assign(2047, 'h');
  EXPECT_TRUE(DecodeProxySaveRequest(EncodeProxySaveRequest(std::string(259, 'a'), longest))) << "the limits themselves";
}

}  // namespace
