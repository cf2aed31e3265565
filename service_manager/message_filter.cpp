// The main window's message filter.
#include "message_filter.h"

#include "toolbar_channel.h"

// Asks the filter for one message at a time and ignores each answer, so one refusal does not hold
// up the rest.
void AllowOuterMessages(MessageFilterPort& filter, unsigned taskbarCreatedMessage) {
  for (ToolbarMessage message : {ToolbarMessage::PageAutosave, ToolbarMessage::PageOpen, ToolbarMessage::OpenAddRecord,
                                 ToolbarMessage::SessionRefresh, ToolbarMessage::SessionClear})
    filter.AllowMessage(static_cast<unsigned>(message));
  // Zero would name WM_NULL, not the shell's message.
  if (taskbarCreatedMessage != 0) filter.AllowMessage(taskbarCreatedMessage);
}
