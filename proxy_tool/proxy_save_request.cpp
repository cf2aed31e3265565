// Encoding and strict decoding of the elevated copy's save request.
#include "proxy_save_request.h"

#include <array>
#include <cstdint>
#include <vector>

#include "file_system.h"
#include "ini_file.h"

namespace {

// Packs a path and the proxy field set into one byte string and unpacks it again. Both directions
// walk kTexts, so its order is part of the format: reordering it without raising kVersion would
// put values into the wrong fields. The decoder fills a request only after all its checks have
// passed, so a caller gets a whole request or nothing.
constexpr char kMarker[] = "VPXS";
constexpr std::uint32_t kVersion = 1;
constexpr std::size_t kHeaderSize = 12;
// The path, the flag and the twelve entries of kTexts.
constexpr std::size_t kTextCount = 14;

using TextMember = std::string ProxyFields::*;
// The twelve texts in the file's key order.
constexpr std::array<TextMember, 12> kTexts{
    &ProxyFields::m_strHttpHost,  &ProxyFields::m_strHttpPort,      &ProxyFields::m_strHttpUser,
    &ProxyFields::m_strHttpPassword, &ProxyFields::m_strHttpsHost, &ProxyFields::m_strHttpsPort,
    &ProxyFields::m_strHttpsUser, &ProxyFields::m_strHttpsPassword, &ProxyFields::m_strSocksHost,
    &ProxyFields::m_strSocksPort, &ProxyFields::m_strSocksUser,     &ProxyFields::m_strSocksPassword,
};

void PutNumber(std::string& bytes, std::uint32_t number) {
  for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<char>((number >> shift) & 0xFF));
}

std::uint32_t NumberAt(const std::string& bytes, std::size_t offset) {
  std::uint32_t number = 0;
  // Highest byte first: 2C 01 00 00 gives 1 * 256 + 44 = 300. The cast keeps bytes from 0x80 up
  // from sign-extending into the higher bits. Callers make sure that four bytes are there.
  for (int i = 3; i >= 0; --i)
    number = (number << 8) | static_cast<unsigned char>(bytes[offset + static_cast<std::size_t>(i)]);
  return number;
}

void PutText(std::string& bytes, const std::string& text) {
  PutNumber(bytes, static_cast<std::uint32_t>(text.size()));
  bytes += text;
}

}  // namespace

std::string EncodeProxySaveRequest(const std::string& resolvedPath, const ProxyFields& fields) {
  std::string bytes(kMarker, 4);
  PutNumber(bytes, kVersion);
  PutNumber(bytes, 0);  // the size, once known
  PutText(bytes, resolvedPath);
  PutText(bytes, fields.m_bUseProxy ? "true" : "false");
  for (const TextMember member : kTexts) PutText(bytes, fields.*member);
  const auto size = static_cast<std::uint32_t>(bytes.size());
  // The size sits at offset 8, after four marker bytes and four version bytes.
  for (int i = 0; i < 4; ++i) bytes[8 + static_cast<std::size_t>(i)] = static_cast<char>((size >> (8 * i)) & 0xFF);
  return bytes;
}

std::optional<ProxySaveRequest> DecodeProxySaveRequest(const std::string& received) {
  if (received.size() < kHeaderSize || received.compare(0, 4, kMarker) != 0 || NumberAt(received, 4) != kVersion)
    return std::nullopt;
  const std::size_t size = NumberAt(received, 8);
  if (size < kHeaderSize || size > received.size() || size > kMaxSaveRequestSize) return std::nullopt;
  // Drops what follows the request, so the bounds below are those of the stated size.
  const std::string bytes = received.substr(0, size);
  std::vector<std::string> texts;
  std::size_t offset = kHeaderSize;
  while (texts.size() < kTextCount) {
    // offset never passes bytes.size(), so this subtraction cannot wrap.
    if (bytes.size() - offset < 4) return std::nullopt;
    const std::size_t length = NumberAt(bytes, offset);
    offset += 4;
    const std::size_t limit = texts.empty() ? kMaxPath - 1 : CIniFile::kMaxLineLength;
    if (length > limit || length > bytes.size() - offset) return std::nullopt;
    texts.push_back(bytes.substr(offset, length));
    if (texts.back().find('\0') != std::string::npos) return std::nullopt;
    offset += length;
  }
  if (offset != bytes.size() || (texts[1] != "true" && texts[1] != "false")) return std::nullopt;
  ProxySaveRequest request;
  request.resolvedPath = texts[0];
  request.fields.m_bUseProxy = texts[1] == "true" ? 1 : 0;
  // The path and the flag come first, so kTexts[0] takes texts[2].
  for (std::size_t i = 0; i < kTexts.size(); ++i) request.fields.*kTexts[i] = texts[i + 2];
  return request;
}
