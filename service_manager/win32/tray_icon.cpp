// Tray icon: the notify-icon structure, filled field by field.
#include "tray_icon.h"

#include <cstring>

#include "text_conversion.h"

namespace {

// The shell knows an icon by its window and this number together, so Add, Modify and Remove must
// all send the same pair.
constexpr UINT kTrayIconId = 1;

// The ANSI structure up to the balloon's GUID: 504 bytes in the 32-bit
// program, the layout the shell has understood since Windows XP.
constexpr DWORD kNotifyIconDataSize = NOTIFYICONDATAA_V3_SIZE;
#ifndef _WIN64
// Checked in the 32-bit build only, because wider handles make the structure larger in a 64-bit
// one.
static_assert(NOTIFYICONDATAA_V3_SIZE == 504);
#endif

// Copies text into a fixed field, cut without splitting a character.
template <std::size_t N>
void CopyField(char (&field)[N], const std::string& text) {
  // One byte stays free for the terminator: for the 128-byte szTip, 127 bytes are copied whole and
  // 128 are cut to at most 127.
  const std::string fitted = text.size() < N ? text : TruncateToBytes(text, N - 1);
  std::memcpy(field, fitted.c_str(), fitted.size() + 1);
}

}  // namespace

NOTIFYICONDATAA TrayIcon::Blank() const {
  NOTIFYICONDATAA data{};  // every field not set below stays zero
  data.cbSize = kNotifyIconDataSize;
  data.hWnd = owner;
  data.uID = kTrayIconId;
  return data;
}

bool TrayIcon::Add(HWND window, UINT message, HICON newIcon, const std::string& newTip) {
  // Owner, message, icon and tip are kept before the shell is asked, so that Readd can repeat the
  // call even when this one fails.
  owner = window;
  callbackMessage = message;
  icon = newIcon;
  tip = newTip;
  NOTIFYICONDATAA data = Blank();
  data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
  data.uCallbackMessage = callbackMessage;
  data.hIcon = icon;
  CopyField(data.szTip, tip);
  added = Shell_NotifyIconA(NIM_ADD, &data) != FALSE;
  return added;
}

bool TrayIcon::Modify(NOTIFYICONDATAA& data) {
  // Without an owner there has been no Add, and the shell has no icon to change.
  if (!owner) return false;
  return Shell_NotifyIconA(NIM_MODIFY, &data) != FALSE;
}

bool TrayIcon::SetIconAndTip(HICON newIcon, const std::string& newTip) {
  icon = newIcon;
  tip = newTip;
  NOTIFYICONDATAA data = Blank();
  data.uFlags = NIF_ICON | NIF_TIP;
  data.hIcon = icon;
  CopyField(data.szTip, tip);
  return Modify(data);
}

bool TrayIcon::SetIcon(HICON newIcon) {
  icon = newIcon;
  NOTIFYICONDATAA data = Blank();
  data.uFlags = NIF_ICON;
  data.hIcon = icon;
  return Modify(data);
}

bool TrayIcon::ShowBalloon(const std::string& text, const std::string& title, UINT timeoutMilliseconds) {
  // The balloon's text replaces the remembered tip, so a later Readd shows this text and not the
  // one given to Add.
  tip = text;
  NOTIFYICONDATAA data = Blank();
  data.uFlags = NIF_TIP | NIF_INFO;
  CopyField(data.szInfo, text);
  CopyField(data.szTip, text);
  CopyField(data.szInfoTitle, title);
  data.uTimeout = timeoutMilliseconds;
  data.dwInfoFlags = NIIF_NONE;
  return Modify(data);
}

bool TrayIcon::Readd() {
  if (!owner) return false;
  NOTIFYICONDATAA data = Blank();
  data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
  data.uCallbackMessage = callbackMessage;
  data.hIcon = icon;
  CopyField(data.szTip, tip);
  if (Shell_NotifyIconA(NIM_MODIFY, &data)) {
    added = true;
    return true;
  }
  // Here newTip refers to the member tip itself; assigning a std::string to itself leaves it
  // unchanged.
  return Add(owner, callbackMessage, icon, tip);
}

void TrayIcon::Remove() {
  if (!added) return;
  NOTIFYICONDATAA data = Blank();
  Shell_NotifyIconA(NIM_DELETE, &data);
  // A second Remove, such as the destructor's after an explicit one, then sends nothing.
  added = false;
}
