/*
 * Accepts HTTP connections on the loopback address one after another in a worker thread, records
 * each request and sends the answer a callback picks for its path. The constructor binds and
 * listens before it starts the thread, so clients can connect as soon as it returns. A request is
 * stored before its answer is sent, so a caller that has its answer also finds the request in the
 * list, which a mutex guards. The destructor sets a flag that the accept loop checks between short
 * waits.
 */
#include "loopback_server.h"

#include <cctype>
#include <utility>

namespace {

// Reads the head and as many body bytes as its Content-Length names.
std::string ReceiveRequest(SOCKET client) {
  std::string request;
  char buffer[4096];
  std::size_t headEnd = std::string::npos;
  std::size_t length = 0;
  for (;;) {
    // With the head ending at 100 and a length of 20, the request is complete at 100 + 4 + 20 =
    // 124 bytes. Without a Content-Length it ends at the blank line.
    if (headEnd != std::string::npos && request.size() >= headEnd + 4 + length) break;
    const int got = recv(client, buffer, sizeof buffer, 0);
    // On a closed or failed connection, whatever has arrived so far is returned.
    if (got <= 0) break;
    request.append(buffer, got);
    if (headEnd == std::string::npos && (headEnd = request.find("\r\n\r\n")) != std::string::npos) {
      std::string head = request.substr(0, headEnd);
      for (char& c : head) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
      const std::size_t at = head.find("\r\ncontent-length:");
      // 17 is the length of the searched text, CRLF included; stoul skips the blank after it and
      // stops at the line's end.
      if (at != std::string::npos) length = std::stoul(head.substr(at + 17));
    }
  }
  return request;
}

std::string RequestLine(const std::string& request) { return request.substr(0, request.find("\r\n")); }

// Through a proxy the request line carries the whole URL.
std::string RequestPath(const std::string& request) {
  std::string target = RequestLine(request);
  target = target.substr(target.find(' ') + 1);
  target = target.substr(0, target.find(' '));
  if (target.rfind("http://", 0) == 0) target = target.substr(target.find('/', 7));
  return target.substr(0, target.find('?'));
}

}  // namespace

LoopbackServer::LoopbackServer(AnswerFor answerFor) : answerFor(std::move(answerFor)) {
  WSADATA data;
  WSAStartup(MAKEWORD(2, 2), &data);
  listener.Reset(socket(AF_INET, SOCK_STREAM, IPPROTO_TCP));
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system choose a free one, which getsockname then reports.
  address.sin_port = 0;
  bind(listener.Get(), reinterpret_cast<sockaddr*>(&address), sizeof address);
  int size = sizeof address;
  getsockname(listener.Get(), reinterpret_cast<sockaddr*>(&address), &size);
  port = ntohs(address.sin_port);
  listen(listener.Get(), 8);
  worker = std::thread([this] { Serve(); });
}

LoopbackServer::LoopbackServer(std::string status, std::string contentType, std::string body)
    : LoopbackServer([answer = LoopbackAnswer{std::move(status), std::move(contentType), "", std::move(body)}](
                         const std::string&) { return answer; }) {}

LoopbackServer::~LoopbackServer() {
  stopping = true;
  // The thread still uses the listener until it has ended, so joining comes before closing.
  worker.join();
  listener.Reset();
  WSACleanup();
}

std::string LoopbackServer::Url(const std::string& path, const std::string& host) const {
  return "http://" + host + ":" + std::to_string(port) + path;
}

std::vector<std::string> LoopbackServer::Requests() const {
  std::lock_guard<std::mutex> lock(mutex);
  return requests;
}

std::vector<std::string> LoopbackServer::RequestLines() const {
  std::vector<std::string> lines;
  for (const std::string& request : Requests()) lines.push_back(RequestLine(request));
  return lines;
}

void LoopbackServer::Serve() {
  while (!stopping) {
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(listener.Get(), &readable);
    // 50 ms, which bounds how long an idle server takes to notice stopping. The set is refilled
    // each round because select changes it.
    timeval wait{0, 50000};
    if (select(0, &readable, nullptr, nullptr, &wait) <= 0) continue;
    ScopedSocket client(accept(listener.Get(), nullptr, nullptr));
    if (client.IsValid()) Answer(client.Get());
  }
}

void LoopbackServer::Answer(SOCKET client) {
  const std::string request = ReceiveRequest(client);
  {
    std::lock_guard<std::mutex> lock(mutex);
    requests.push_back(request);
  }
  // Called without the lock, so the callback may itself call Requests.
  const LoopbackAnswer answer = answerFor(RequestPath(request));
  const std::string bytes = "HTTP/1.1 " + answer.status + "\r\n" + answer.headers +
                            "Content-Type: " + answer.contentType + "\r\nContent-Length: " +
                            std::to_string(answer.body.size()) + "\r\nConnection: close\r\n\r\n" +
                            answer.body;
  send(client, bytes.data(), static_cast<int>(bytes.size()), 0);
  shutdown(client, SD_SEND);
  // Closing with unread bytes would reset the connection under the client.
  char rest[256];
  while (recv(client, rest, sizeof rest, 0) > 0) {
  }
}
