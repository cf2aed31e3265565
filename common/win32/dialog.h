// Dialog base class of the three programs: a dialog created from a template
// id, modal or modeless, whose messages arrive at virtual handlers.
//
// Usage: derive from Dialog, pass the template id to the constructor and
// override only the handlers the dialog needs. One static dialog procedure
// stores `this` when WM_INITDIALOG arrives and from then on dispatches to
// OnInitDialog, OnCommand (IDOK and IDCANCEL go to OnOKCommand, which calls
// OnOK by default, and OnCancel),
// OnNotify, OnTimer, OnDestroy and, for every other message (user messages,
// WM_SYSCOMMAND, WM_PAINT, WM_SHOWWINDOW...), OnMessage. A handler that
// returns false leaves the message to the default dialog processing.
// DoDataExchange binds controls to members with DataExchange::Text and
// DataExchange::Check; UpdateData(false) fills the controls (the default
// OnInitDialog does it), UpdateData(true) reads them back (the default OnOK
// does it). DoModal runs a modal dialog and returns its EndDialog result;
// Create makes a modeless one that lives until Destroy or the destructor, and
// whose keyboard navigation the Application message loop provides. OK and
// Cancel end a modal dialog and only hide a modeless one. Owner-drawn
// controls (BitmapButton) are drawn through WM_DRAWITEM by the dialog. A
// command that reaches a dialog from a control of one of its pages (child
// dialogs, such as tab pages) is passed to that page, and a top-level dialog
// passes WM_SYSCOLORCHANGE on to all the windows below it before OnMessage
// sees it.
#pragma once

#include <windows.h>

#include <string>

class Dialog;

// Binds controls to values in both directions; see Dialog::DoDataExchange.
class DataExchange {
 public:
  DataExchange(const Dialog& dialog, bool saving) : dialog(dialog), saving(saving) {}

  bool Saving() const { return saving; }
  // Text of control `id` <-> value (narrow text of the ANSI code page).
  void Text(int id, std::string& value);
  // Check state of box `id` (BST_UNCHECKED 0, BST_CHECKED 1) <-> value.
  void Check(int id, int& value);

 private:
  const Dialog& dialog;
  bool saving;
};

// A control that the dialog draws for itself (BS_OWNERDRAW and the like):
// attached to its window, it receives the dialog's WM_DRAWITEM for it.
class OwnerDrawnControl {
 public:
  virtual ~OwnerDrawnControl() = default;
  virtual void DrawItem(const DRAWITEMSTRUCT& item) = 0;

 protected:
  // Registers this object as the drawer of `control`; Detach undoes it.
  void AttachDrawer(HWND control);
  void DetachDrawer(HWND control);

 private:
  friend class Dialog;
  static OwnerDrawnControl* FromWindow(HWND control);
};

class Dialog {
 public:
  explicit Dialog(int templateId);
  // A modeless window still alive is destroyed here.
  virtual ~Dialog();
  Dialog(const Dialog&) = delete;
  Dialog& operator=(const Dialog&) = delete;

  // Runs the dialog modally; the result is the value given to EndDialog, or
  // -1 when the template cannot be loaded.
  INT_PTR DoModal(HWND parent = nullptr);
  // Creates the dialog modeless (visible only when its template says so).
  // False when the window cannot be created.
  bool Create(HWND parent = nullptr);
  // Destroys a modeless window; nothing when there is none.
  void Destroy();
  // Ends a modal dialog with `result`; a modeless dialog is only hidden.
  void EndDialog(INT_PTR result);

  HWND Handle() const { return window; }
  HWND Item(int id) const { return GetDlgItem(window, id); }
  bool IsModal() const { return modal; }

  // Control helpers; texts are narrow text of the ANSI code page.
  std::string ItemText(int id) const;
  void SetItemText(int id, const std::string& text) const;
  int CheckState(int id) const;
  void SetCheckState(int id, int state) const;
  void EnableItem(int id, bool enable) const;
  std::string Caption() const;
  void SetCaption(const std::string& text) const;
  void Show(int command) const { ShowWindow(window, command); }
  // MessageBoxA owned by the dialog.
  int ShowMessageBox(const std::string& text, const std::string& caption, UINT type) const;

  // Fills the controls from the members (save false) or the members from the
  // controls (save true) through DoDataExchange. Always true: there is no
  // validation that could refuse.
  bool UpdateData(bool save);

  // Window timers; SetTimer is false when the system refuses the timer.
  bool SetTimer(UINT_PTR id, UINT milliseconds) const;
  void KillTimer(UINT_PTR id) const;

  // Loads string resource `id` of the program; empty when there is none.
  static std::string LoadResourceString(int id);
  // The modeless dialog that takes keyboard navigation for `message`, if any
  // (its PreTranslateKey first): the Application message loop calls it for
  // every message.
  static bool PreTranslateMessage(MSG* message);

 protected:
  virtual void DoDataExchange(DataExchange& exchange);
  // True lets the system set the default focus.
  virtual bool OnInitDialog();
  // WM_COMMAND other than IDOK and IDCANCEL; true when handled.
  virtual bool OnCommand(int id, int notifyCode, HWND control);
  // WM_NOTIFY; true when handled, with the message's result in `result`.
  virtual bool OnNotify(int id, NMHDR* header, LRESULT* result);
  virtual void OnTimer(UINT_PTR id);
  // The IDOK command (Enter, or the OK button). Default: OnOK.
  virtual void OnOKCommand();
  // Default: UpdateData(true), then EndDialog(IDOK).
  virtual void OnOK();
  // Default: EndDialog(IDCANCEL).
  virtual void OnCancel();
  // Every other message; true when handled, with the message's result in
  // `result` (for WM_QUERYDRAGICON, WM_CTLCOLOR* and the like it is the
  // value the dialog procedure returns).
  virtual bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
  virtual void OnDestroy();
  // A keyboard message for this modeless dialog or one of its controls,
  // before the dialog's keyboard navigation sees it; true when taken.
  virtual bool PreTranslateKey(MSG* message);

  // Appends a separator and item `command` with `text` to the system menu;
  // false when the window has no system menu or the text is empty.
  bool AppendSystemMenuItem(UINT command, const std::string& text) const;
  // WM_PAINT of a minimised window: draws `icon` centred on the erased
  // background and returns true; false when the window is not minimised.
  bool PaintMinimisedIcon(HICON icon) const;

 private:
  static INT_PTR CALLBACK DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  INT_PTR Dispatch(UINT message, WPARAM wParam, LPARAM lParam);
  // A command from a control of a page (a child dialog) goes to that page;
  // true when it went there.
  bool ForwardToPage(WPARAM wParam, LPARAM lParam) const;
  // WM_SYSCOLORCHANGE at a top-level dialog goes on to every window below it.
  void ForwardColourChange(WPARAM wParam, LPARAM lParam) const;
  void Detach();

  int templateId;
  HWND window = nullptr;
  bool modal = false;
};
