// CDlgWebPage: a form window. A hidden modeless dialog (template 180) with
// the web-browser control, which loads the web application's entry page; its
// page rules (FormPage) fill it and watch it, the owner's FormWindows shows,
// reuses and destroys it.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "dialog.h"
#include "explorer2.h"
#include "form_page.h"
#include "form_windows.h"
#include "html_document.h"
#include "scoped_handle.h"

class CDlgWebPage final : public Dialog, public FormWindow, private FormPageWindow, private BrowserEvents {
 public:
  using NoticeFunction =
      std::function<void(const std::string& message, const std::string& title, const std::string& encodingFlag)>;

  // `owner` destroys the window after it closed; `showTrayNotice` is the main
  // window's notice. Both outlive the window.
  CDlgWebPage(FormWindows& owner, NoticeFunction showTrayNotice);
  ~CDlgWebPage() override;

  // Creates the hidden window with no parent; false when it cannot be made.
  bool CreateHidden();

  FormPage& Page() override { return page; }
  void ShowFormWindow(bool show) override;
  void OpenPage(const std::string& address) override { browser.Navigate2(address); }
  void SetFormCaption(const std::string& caption) override { SetCaption(caption); }
  void RefreshPage() override { browser.Refresh(); }

 protected:
  void DoDataExchange(DataExchange& exchange) override;
  bool OnInitDialog() override;
  void OnOKCommand() override {}  // Enter does nothing
  // Hides the window and has the owner destroy it at its next timer 3.
  void OnOK() override;
  void OnCancel() override;
  void OnTimer(UINT_PTR id) override;
  bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void OnDestroy() override;
  // Keys go to the page first; what it leaves goes on to the dialog (Enter
  // does nothing, Esc cancels).
  bool PreTranslateKey(MSG* message) override { return browser.TranslateAccelerator(message); }

 private:
  void ShowPageWindow(bool show) override { ShowFormWindow(show); }
  void StartTimer(int id, unsigned milliseconds) override { SetTimer(static_cast<UINT_PTR>(id), milliseconds); }
  void StopTimer(int id) override { KillTimer(static_cast<UINT_PTR>(id)); }
  void CloseAfterSave() override { OnOK(); }
  void ShowTrayNotice(const std::string& message, const std::string& title,
                      const std::string& encodingFlag) override {
    showTrayNotice(message, title, encodingFlag);
  }
  void RefreshPreloadedWindows() override { owner.RefreshPreloadedWindows(); }
  void OnDocumentComplete(IDispatch* completed, const std::string& url) override;
  void Close();

  FormWindows& owner;
  NoticeFunction showTrayNotice;
  // The service manager's icon (142) in the title bar and the task switcher.
  ScopedIcon bigIcon;
  ScopedIcon smallIcon;
  CExplorer2 browser;
  HtmlDocument document{browser};
  FormPage page{document, *this};
};
