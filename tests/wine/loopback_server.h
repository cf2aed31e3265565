// A small HTTP/1.1 server for the Wine tests: on 127.0.0.1 at a free port,
// in a thread of its own, one connection at a time, every answer closing its
// connection. It keeps every request it got, head and body.
#pragma once

#include <winsock2.h>
#include <windows.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "scoped_handle.h"

struct LoopbackAnswer {
  std::string status = "200 OK";
  std::string contentType = "text/plain";
  std::string headers;  // further header lines, each ending in CRLF
  std::string body;
};

class LoopbackServer {
 public:
  // Chooses the answer from the request's path (no query; through a proxy
  // the request line's whole URL is cut down to its path). Runs on the
  // server's thread.
  using AnswerFor = std::function<LoopbackAnswer(const std::string& path)>;

  explicit LoopbackServer(AnswerFor answerFor);
  // Every request gets the same answer.
  LoopbackServer(std::string status, std::string contentType, std::string body);
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  int Port() const { return port; }
  std::string Url(const std::string& path, const std::string& host = "127.0.0.1") const;

  std::vector<std::string> Requests() const;
  // The first line of each request ("GET /path HTTP/1.1").
  std::vector<std::string> RequestLines() const;

 private:
  void Serve();
  void Answer(SOCKET client);

  AnswerFor answerFor;
  ScopedSocket listener;
  int port = 0;
  std::atomic<bool> stopping{false};
  mutable std::mutex mutex;
  std::vector<std::string> requests;
  std::thread worker;
};
