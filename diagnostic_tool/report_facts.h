// The facts the diagnostic report tells, gathered through the ports at the
// time of the extraction.
#pragma once

#include <string>
#include <vector>

#include "port_owner.h"
#include "product_settings.h"
#include "service_facts.h"
#include "system_facts_port.h"

// A settings file as read for the report.
struct ReportFile {
  std::string path;
  bool read = false;  // false: missing or unreadable
  std::string text;   // its bytes, at most kMaxReportFileSize of them
  bool cut = false;   // the file is longer than what `text` holds
};

// A program looked for in the installation folder.
struct ProgramFile {
  std::string name;
  bool found = false;
  std::string version;  // empty: no version resource
};

struct ReportFacts {
  std::string madeAt;
  WindowsVersion windows;
  std::string installFolder;
  std::string registryKey;
  bool registryRead = false;  // the key could be opened
  std::vector<RegistryValueText> registryValues;
  std::vector<ProgramFile> programs;
  std::string serviceName;
  ServiceFacts service;
  std::string localPort;
  PortOwner portOwner;
  std::string checkLog;  // empty: no check ran in this window
  ReportFile systemConfig;
  ReportFile webpageConfig;
};

// A settings file larger than this is shown up to this size: such a file is
// no settings file, and the report stays small.
inline constexpr std::size_t kMaxReportFileSize = 256 * 1024;

// The three programs of the product, as the installer puts them into the
// installation folder.
inline constexpr const char* kProductPrograms[] = {"VellumoAppServiceSetup.exe", "OrvaneSetup.exe",
                                                   "QuenloSetup.exe"};

struct ReportPorts {
  SystemFactsPort& system;
  ServiceFactsPort& services;
  PortOwnerPort& portOwners;
};

// Reads everything the report tells; `checkLog` is the check page's log text.
ReportFacts GatherReportFacts(const ProductSettings& settings, const ReportPorts& ports,
                              const std::string& checkLog);

// The file's first `limit` bytes.
ReportFile ReadReportFile(const std::string& path, std::size_t limit = kMaxReportFileSize);
