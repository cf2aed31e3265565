// CExplorer2: the web-browser control of a form window. The control is hosted
// by the system's ActiveX host window class ("AtlAxWin" of atl.dll), named in
// the dialog template with the control's class id as its text; this class
// binds to that window, drives the control through its dispatch interface
// and receives its events.
#pragma once

#include <windows.h>
#include <ole2.h>
#include <ocidl.h>

#include <string>

#include "com_ptr.h"

// Receives the browser's DocumentComplete events.
class BrowserEvents {
 public:
  virtual ~BrowserEvents() = default;
  // `browser` is the web browser (the control or one of its frames) whose
  // document completed loading from `url`.
  virtual void OnDocumentComplete(IDispatch* browser, const std::string& url) = 0;
};

class BrowserEventSink;

class CExplorer2 {
 public:
  // Makes the host window class known to this process (atl.dll's
  // AtlAxWinInit); needed before a template that names it is created. False
  // when the system has no such host.
  static bool EnableControlHosting();

  CExplorer2() = default;
  ~CExplorer2() { Detach(); }
  CExplorer2(const CExplorer2&) = delete;
  CExplorer2& operator=(const CExplorer2&) = delete;

  // Binds to the control in host window `control` and connects `events` to
  // it. False (nothing held) when the window hosts no control.
  bool Attach(HWND control, BrowserEvents* events);
  // Disconnects the events and releases every reference to the control.
  void Detach();

  // Loads `url` (dispatch id 500) into the frame "_parent".
  void Navigate2(const std::string& url);
  // Reloads the page (dispatch id -550).
  void Refresh();
  // The browser's current document (dispatch id 203); empty when none.
  ComPtr<IDispatch> Document() const;
  // The document of any browser object (the control or a frame).
  static ComPtr<IDispatch> DocumentOf(IDispatch* browser);
  // Offers a keyboard message to the control before its window's own
  // handling, as browser hosts do, so that Tab, Delete and Ctrl+C/V work in
  // the page's fields; true when the control took it.
  bool TranslateAccelerator(MSG* message) const;

 private:
  ComPtr<IDispatch> control;
  ComPtr<IConnectionPoint> events;
  DWORD eventsCookie = 0;
  BrowserEventSink* sink = nullptr;  // referenced by the connection while connected
};
