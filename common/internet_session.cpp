// The WinInet session and the request steps shared by the HTTP clients.
#include "internet_session.h"

namespace {

constexpr std::uint32_t kReadChunk = 4096;

// Appends each complete line of `pending` to `body` as a CR LF line and keeps
// the unfinished rest in `pending`.
void MoveCompleteLines(std::string& pending, std::string& body) {
  std::size_t start = 0;
  for (std::size_t end = pending.find('\n'); end != std::string::npos;
       end = pending.find('\n', start)) {
    body.append(pending, start, end - start);
    body += "\r\n";
    start = end + 1;
  }
  pending.erase(0, start);
}

}  // namespace

InternetSession::InternetSession(InternetPort& internet, const std::string& agent)
    : internet(internet), session(internet, internet.Open(agent, kInternetOpenTypePreconfig)) {}

// Without a session no option is set: an option set on no handle would
// change the whole process's settings instead.
bool InternetSession::SetProxy(std::uint32_t accessType, const std::string& proxyList) const {
  return IsOpen() && internet.SetProxyOption(Handle(), accessType, proxyList);
}

bool InternetSession::SetNumber(std::uint32_t option, std::uint32_t value) const {
  return IsOpen() && internet.SetNumberOption(Handle(), option, value);
}

InternetHandle InternetSession::OpenUrl(const std::string& url, const std::string& headers,
                                        std::uint32_t* error) const {
  if (!IsOpen()) {
    *error = kErrorInvalidHandle;
    return 0;
  }
  const InternetHandle request = internet.OpenUrl(Handle(), url, headers, 0, kRequestContext);
  if (request == 0) *error = internet.LastError();
  return request;
}

bool ReadResponse(InternetPort& internet, InternetHandle request, std::int32_t* status,
                  std::string* body, std::uint32_t* error) {
  if (!internet.QueryStatusCode(request, status)) {
    *error = internet.LastError();
    return false;
  }
  std::string pending;
  char buffer[kReadChunk];
  for (;;) {
    std::uint32_t read = 0;
    if (!internet.ReadFile(request, buffer, kReadChunk, &read)) {
      *error = internet.LastError();
      return false;
    }
    if (read == 0) break;
    pending.append(buffer, read > kReadChunk ? kReadChunk : read);
    MoveCompleteLines(pending, *body);
  }
  if (!pending.empty()) *body += pending + "\r\n";
  return true;
}

bool GetWithoutProxy(const InternetSession& session, const std::string& url,
                     const std::string& headers, std::int32_t* status, std::string* body) {
  std::uint32_t error = 0;
  InternetHandleOwner request(session.Port(), session.OpenUrl(url, headers, &error));
  return request.IsValid() && ReadResponse(session.Port(), request.Get(), status, body, &error);
}
