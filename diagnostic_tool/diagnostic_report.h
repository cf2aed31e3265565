// The diagnostic report, the first entry "diagnostic-report.txt" of every log
// archive: what support asks first (what is installed, in which state, with
// which settings, what holds the port), secrets left out.
#pragma once

#include <string>
#include <vector>

#include "packed_log.h"
#include "report_facts.h"

// The report's text in UTF-8 with a byte-order mark (Windows' own editor then
// shows the Chinese), CR LF line ends: when it was made, Windows, the
// installation with its registry values and programs, the service, the port,
// the last check's log, system.config and webpage.config with their secret
// values replaced, and the packed logs.
std::string BuildDiagnosticReport(const ReportFacts& facts, const std::vector<PackedLog>& logs);

// "Windows 10 (10.0.19045)"; "Windows 11" from build 22000 on, whose version
// numbers still say 10.0.
std::string WindowsVersionText(const WindowsVersion& version);

// "yyyy-mm-dd hh:mm:ss" of a DOS date and time.
std::string DosDateTimeText(DosDateTime stamp);
