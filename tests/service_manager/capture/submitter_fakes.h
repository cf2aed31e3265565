// What the submitter tests share: the server's replies for the default form,
// an owner window that records notices and hand-overs from any thread, and
// a WinInet whose requests wait at a gate, as on a slow link.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "capture_owner.h"
#include "fake_internet.h"
#include "record_submitter.h"

inline const std::string kEntryReply = "<html><default><formId>f-1</formId><spaceId>s-1</spaceId></default></html>";
inline const std::string kFormReply =
    "<form><fields><field name=\"remark\"></field><field name=\"pc\" type=\"webpage\" "
    "titlefieldname=\"pt\" urlfieldname=\"pu\"></field></fields></form>";
inline const std::string kRecordsTarget =
    "/vellumo/service/s/s-1/forms/f-1/records?serviceId=7c4e19b3-5a0d-4f62-b8e7-3d91c0a6f258";

struct Notice {
  std::string message, title, flag;
  bool operator==(const Notice&) const = default;
};

// Records what the submitter shows and hands over, from any thread. When
// `holdFirstNotice` is set, the first notice waits until Release.
class FakeOwner : public CaptureOwner {
 public:
  void ShowTrayNotice(const std::string& message, const std::string& title, const std::string& flag) override {
    std::unique_lock<std::mutex> lock(mutex);
    notices.push_back({message, title, flag});
    held = holdFirstNotice && notices.size() == 1;
    changed.notify_all();
    changed.wait(lock, [&] { return !held; });
  }
  void HandOver(PendingFields fields) override {
    if (!throwOnHandOver.empty()) throw std::runtime_error(throwOnHandOver);
    std::lock_guard<std::mutex> lock(mutex);
    handedOver.push_back(std::move(fields));
  }
  void WaitUntilHeld() {
    std::unique_lock<std::mutex> lock(mutex);
    changed.wait(lock, [&] { return held; });
  }
  void Release() {
    std::lock_guard<std::mutex> lock(mutex);
    held = false;
    holdFirstNotice = false;
    changed.notify_all();
  }

  bool holdFirstNotice = false;
  std::string throwOnHandOver;
  std::vector<Notice> notices;
  std::vector<PendingFields> handedOver;

 private:
  std::mutex mutex;
  std::condition_variable changed;
  bool held = false;
};

// A page block as the toolbar sends it: GB18030 bytes.
inline std::string Block(const std::string& mode, const std::string& url, const std::string& title,
                         const std::string& content) {
  return mode + "\r\n" + url + "\r\n" + title + "\r\n" + content;
}

// A server that answers only what its gate lets through: each request waits
// there, as on a slow link, until the test allows it. The worker is the only
// caller, so the recorded calls and the routes are read and changed only
// while it waits at the gate or has stopped.
class SlowInternet : public FakeInternet {
 public:
  InternetHandle OpenUrl(InternetHandle session, const std::string& url, const std::string& headers,
                         std::uint32_t flags, std::uintptr_t context) override {
    Pass();
    return FakeInternet::OpenUrl(session, url, headers, flags, context);
  }
  bool SendRequest(InternetHandle request, const std::string& headers, const std::string& data) override {
    Pass();
    return FakeInternet::SendRequest(request, headers, data);
  }
  // Every request passes from now on.
  void Open() {
    std::lock_guard<std::mutex> lock(mutex);
    open = true;
    changed.notify_all();
  }
  // `count` more requests pass.
  void Allow(int count) {
    std::lock_guard<std::mutex> lock(mutex);
    allowed += count;
    changed.notify_all();
  }
  // Until `passed` requests have passed and the next one waits at the gate.
  void WaitUntilWaiting(int passed = 0) {
    std::unique_lock<std::mutex> lock(mutex);
    changed.wait(lock, [&] { return waiting > 0 && this->passed == passed; });
  }

 private:
  void Pass() {
    std::unique_lock<std::mutex> lock(mutex);
    ++waiting;
    changed.notify_all();
    changed.wait(lock, [&] { return open || allowed > 0; });
    if (!open) --allowed;
    --waiting;
    ++passed;
    changed.notify_all();
  }
  std::mutex mutex;
  std::condition_variable changed;
  bool open = false;
  int allowed = 0;
  int waiting = 0;
  int passed = 0;
};

// Until the worker has nothing left in hand: every page saved, handed over
// or waiting. The submitter says so itself; this only looks now and then.
inline bool WaitUntilIdle(CRecordSubmitter& submitter) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (submitter.HasPendingPages()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}
