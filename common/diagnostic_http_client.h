// CDiagnosticHttpClient: the diagnostic tool's reduced HTTP client, GET only,
// always direct, with short connect time-outs.
#pragma once

#include <cstdint>
#include <string>

#include "internet_port.h"
#include "internet_session.h"

class CDiagnosticHttpClient {
 public:
  // Opens the session with `agent` as user agent; `internet` must outlive the client.
  explicit CDiagnosticHttpClient(InternetPort& internet, const std::string& agent = "OrvaneSetup");
  virtual ~CDiagnosticHttpClient() = default;
  CDiagnosticHttpClient(const CDiagnosticHttpClient&) = delete;
  CDiagnosticHttpClient& operator=(const CDiagnosticHttpClient&) = delete;

  // Direct GET of `url` with `headers` (or none when empty), connect time-out
  // 5000 ms, back-off 1000 ms, one retry. Returns the body as CR LF lines; on
  // any failure exactly "-10" with m_nStatusCode 500.
  std::string HttpGet(std::string url, std::string headers);

  std::int32_t m_nStatusCode = 0;

 private:
  InternetSession m_session;
};
