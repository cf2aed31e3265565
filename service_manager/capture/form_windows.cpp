// The main window's form windows.
#include "form_windows.h"

#include <algorithm>

// Owns every form window in one list, while the two preload slots, the closing list and the sender
// table only refer to windows in it. Showing a form takes the window out of its slot, or creates
// one if the slot is empty, and then loads a new hidden window into the slot for the next time. A
// window that closes is queued and destroyed later, after the sender table and the slots have let
// go of it. When the host cannot create a window the slot stays null, and the next call tries
// again.
FormWindow* FormWindows::CreateWindowWithPage(FormPageKind page) {
  std::unique_ptr<FormWindow> created = host.CreateFormWindow();
  if (!created) return nullptr;
  FormWindow* window = created.get();
  windows.push_back(std::move(created));
  window->OpenPage(host.PageAddress(page));
  return window;
}

FormWindow* FormWindows::ShowWebPageWindow(const std::string& url, const std::string& title,
                                           const std::string& content) {
  FormWindow* shown = webPageWindow;
  if (shown) {
    shown->ShowFormWindow(true);
    shown->Page().SetPageTexts(url, title, content);
    shown->Page().FillOnShow();
  } else {
    std::unique_ptr<FormWindow> created = host.CreateFormWindow();
    if (created) {
      shown = created.get();
      windows.push_back(std::move(created));
      // The texts go in before the page is opened, because the entry page's fill depends on the
      // content being there when it has loaded.
      shown->Page().SetPageTexts(url, title, content);
      shown->OpenPage(host.PageAddress(FormPageKind::WebPageEntry));
      shown->ShowFormWindow(true);
    }
  }
  // Emptied before the replacement is created: if that fails, the slot must not keep the window
  // now on show, or the next page would overwrite it.
  webPageWindow = nullptr;
  std::unique_ptr<FormWindow> next = host.CreateFormWindow();
  if (next) {
    webPageWindow = next.get();
    windows.push_back(std::move(next));
    webPageWindow->Page().SetPageTexts(url, title, "");
    webPageWindow->OpenPage(host.PageAddress(FormPageKind::WebPageEntry));
  }
  return shown;
}

FormWindow* FormWindows::OpenAddRecordWindow() {
  FormWindow* shown = addRecordWindow;
  if (!shown) {
    shown = CreateWindowWithPage(FormPageKind::AddRecord);
    if (shown) shown->SetFormCaption(kAddRecordCaption);
  }
  if (shown) shown->ShowFormWindow(true);
  addRecordWindow = CreateWindowWithPage(FormPageKind::AddRecord);
  if (addRecordWindow) {
    addRecordWindow->SetFormCaption(kAddRecordCaption);
    addRecordWindow->ShowFormWindow(false);
  }
  return addRecordWindow;
}

void FormWindows::PreloadFormWindows() {
  if (addRecordWindow) {
    addRecordWindow->OpenPage(host.PageAddress(FormPageKind::AddRecord));
  } else {
    addRecordWindow = CreateWindowWithPage(FormPageKind::AddRecord);
    if (addRecordWindow) addRecordWindow->SetFormCaption(kAddRecordCaption);
  }
  if (webPageWindow)
    webPageWindow->OpenPage(host.PageAddress(FormPageKind::WebPageEntry));
  else
    webPageWindow = CreateWindowWithPage(FormPageKind::WebPageEntry);
}

void FormWindows::RefreshPreloadedWindows() {
  if (webPageWindow) webPageWindow->RefreshPage();
  if (addRecordWindow) addRecordWindow->RefreshPage();
}

void FormWindows::CloseLater(FormWindow* window) {
  // A window that closes twice before the timer fires is queued once, but the timer is started
  // again each time.
  if (std::find(closingWindows.begin(), closingWindows.end(), window) == closingWindows.end())
    closingWindows.push_back(window);
  host.StartCloseTimer();
}

void FormWindows::DestroyClosingWindows() {
  // Swapped into a local list, so a CloseLater call made during a destruction does not change the
  // list being walked; that window waits for the next run.
  std::vector<FormWindow*> closing;
  closing.swap(closingWindows);
  for (FormWindow* window : closing) Destroy(window);
}

void FormWindows::DestroyAll() {
  closingWindows.clear();
  senders = {};
  webPageWindow = nullptr;
  addRecordWindow = nullptr;
  // Destroyed one by one from a local list: a window being destroyed may
  // still call back into this object.
  std::vector<std::unique_ptr<FormWindow>> all;
  all.swap(windows);
  all.clear();
}

void FormWindows::Destroy(FormWindow* window) {
  auto owned = std::find_if(windows.begin(), windows.end(),
                            [window](const std::unique_ptr<FormWindow>& w) { return w.get() == window; });
  // The pointer has only been compared so far, so one whose window is already gone is ignored
  // without being followed.
  if (owned == windows.end()) return;
  senders.Release(window);
  if (webPageWindow == window) webPageWindow = nullptr;
  if (addRecordWindow == window) addRecordWindow = nullptr;
  // Taken out of the list before it is destroyed, so a call back from its destructor finds the
  // list consistent and without this window.
  std::unique_ptr<FormWindow> doomed = std::move(*owned);
  windows.erase(owned);
  doomed.reset();
}
