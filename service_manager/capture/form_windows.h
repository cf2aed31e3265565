// The main window's form windows: the two preloaded ones (web-page entry page
// and add-record page), every window shown from them, the senders that own a
// window, and the windows closed and waiting to be destroyed.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "form_page.h"
#include "sender_table.h"

inline constexpr const char* kAddRecordCaption = "添加数据";

// The two session-bearing pages of the form windows: the web-page entry page
// that takes a captured page, and the add-record page for manual entry.
enum class FormPageKind { WebPageEntry, AddRecord };

// One form window as its owner drives it.
class FormWindow {
 public:
  virtual ~FormWindow() = default;
  virtual FormPage& Page() = 0;
  virtual void ShowFormWindow(bool show) = 0;
  // Loads `address` in the window's browser.
  virtual void OpenPage(const std::string& address) = 0;
  virtual void SetFormCaption(const std::string& caption) = 0;
  virtual void RefreshPage() = 0;
};

// What the form windows need from the main window.
class FormWindowHost {
 public:
  virtual ~FormWindowHost() = default;
  // A new hidden form window; null when it cannot be created.
  virtual std::unique_ptr<FormWindow> CreateFormWindow() = 0;
  // The address of the page with the current session, read afresh.
  virtual std::string PageAddress(FormPageKind page) = 0;
  // Starts the main window's one-shot destruction timer (timer 3).
  virtual void StartCloseTimer() = 0;
};

class FormWindows {
 public:
  explicit FormWindows(FormWindowHost& host) : host(host) {}
  // Destroys every window still alive.
  ~FormWindows() { DestroyAll(); }
  FormWindows(const FormWindows&) = delete;
  FormWindows& operator=(const FormWindows&) = delete;

  // Shows the preloaded entry window (or a fresh one) with the page and
  // leaves a new preloaded one behind; the shown window, null when none
  // could be created.
  FormWindow* ShowWebPageWindow(const std::string& url, const std::string& title, const std::string& content);
  // Shows the preloaded add-record window (or a fresh one) and leaves a new
  // preloaded one behind, which is the result.
  FormWindow* OpenAddRecordWindow();
  // (Re)loads both preloaded windows with the current session.
  void PreloadFormWindows();
  // Reloads the pages of both preloaded windows.
  void RefreshPreloadedWindows();

  void RegisterSenderWindow(FormWindow* window, int sender) { senders.RegisterSenderWindow(window, sender); }
  FormWindow* SenderWindow(int sender) const { return senders.Find(sender); }

  // A window closed itself (save or cancel): it is destroyed at the next
  // DestroyClosingWindows, together with every other window closed before.
  void CloseLater(FormWindow* window);
  // Timer 3.
  void DestroyClosingWindows();
  // Program end.
  void DestroyAll();

  FormWindow* WebPageWindow() const { return webPageWindow; }
  FormWindow* AddRecordWindow() const { return addRecordWindow; }
  std::size_t WindowCount() const { return windows.size(); }

 private:
  FormWindow* CreateWindowWithPage(FormPageKind page);
  void Destroy(FormWindow* window);

  FormWindowHost& host;
  std::vector<std::unique_ptr<FormWindow>> windows;  // every live window
  FormWindow* webPageWindow = nullptr;
  FormWindow* addRecordWindow = nullptr;
  std::vector<FormWindow*> closingWindows;
  SenderTable<FormWindow> senders;
};
