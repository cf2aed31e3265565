// The messages that other programs send to the main window across
// integrity levels.
#pragma once

#include "message_filter_port.h"

// The browser toolbar's five messages and the shell's "TaskbarCreated"
// (`taskbarCreatedMessage`, 0 when it could not be registered), nothing
// else: every other message keeps the system's protection.
void AllowOuterMessages(MessageFilterPort& filter, unsigned taskbarCreatedMessage);
