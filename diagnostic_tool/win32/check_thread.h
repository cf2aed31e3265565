// The thread that runs one check: it builds its own registry, service and
// internet access and reaches the check page only through the event queue.
#pragma once

#include <memory>

#include "check_events.h"
#include "scoped_handle.h"

// Starts the check; the thread keeps `events` alive until it ends and says
// Finished() last. An invalid handle when no thread could be started.
ScopedKernelHandle StartCheckThread(std::shared_ptr<CheckEventQueue> events);
