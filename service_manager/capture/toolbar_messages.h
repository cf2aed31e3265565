// The toolbar channel's names, shared by its receiving end (the service
// manager's main window) and its senders: the five window messages and the
// name of the section that carries a message's block.
#pragma once

#include <string>

// The window messages' numbers (WM_USER + 10 ... + 18).
enum class ToolbarMessage : unsigned {
  PageAutosave = 0x040A,
  PageOpen = 0x040C,
  OpenAddRecord = 0x040F,
  SessionRefresh = 0x0411,
  SessionClear = 0x0412,
};

// What a toolbar message returns, in every case.
inline constexpr long kToolbarMessageResult = 1;

// "LarksparMenoShare" + the sender number as a signed decimal.
inline std::string CaptureBlockName(int sender) { return "LarksparMenoShare" + std::to_string(sender); }
