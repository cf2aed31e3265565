// The thread that runs one log extraction: it builds its own registry and
// file access and reaches the log page only through the status object.
#pragma once

#include <memory>
#include <string>

#include "extract_logs.h"
#include "extraction_status.h"
#include "scoped_handle.h"

// Starts the extraction into `archivePath`; the thread keeps `status` alive
// until it ends and calls its Finish last. An invalid handle when no thread
// could be started.
ScopedKernelHandle StartExtractionThread(std::string archivePath, ReportBuilder report,
                                         std::shared_ptr<ExtractionStatus> status);
