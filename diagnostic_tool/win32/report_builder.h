// The diagnostic report of a log extraction, with the machine's own facts.
#pragma once

#include <string>

#include "extract_logs.h"

// Makes the report for the logs being packed. The facts are gathered when it
// is called (on the extraction's thread); `checkLog` is the check page's log
// text, copied on the window's thread.
ReportBuilder MakeReportBuilder(std::string checkLog);
