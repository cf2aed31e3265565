// Gathering the report's facts: settings, registry, programs, service, port.
#include "report_facts.h"

#include <memory>

#include "file_system.h"

namespace {

// Fills one ReportFacts in a single pass, taking settings from ProductSettings and the rest from
// the ports and the disk. A config file that cannot be read does not end the gathering; it is
// recorded as unread with its path. The service name and local port are fetched before the queries
// that depend on them.
struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

ReportFile ReadReportFile(const std::string& path, std::size_t limit) {
  ReportFile file;
  file.path = path;
  std::unique_ptr<std::FILE, FileCloser> stream(OpenFile(path, "rb"));
  if (!stream) return file;
  // One byte more than the limit is requested to detect a longer file. With a limit of 100, a file
  // of 100 bytes gives count 100 and is not cut; a longer one gives 101, is marked cut and trimmed
  // to 100.
  file.text.resize(limit + 1);
  const std::size_t count = std::fread(file.text.data(), 1, file.text.size(), stream.get());
  if (std::ferror(stream.get())) {
    file.text.clear();
    return file;
  }
  file.cut = count > limit;
  file.text.resize(std::min(count, limit));
  file.read = true;
  return file;
}

ReportFacts GatherReportFacts(const ProductSettings& settings, const ReportPorts& ports,
                              const std::string& checkLog) {
  ReportFacts facts;
  facts.madeAt = ports.system.LocalTime();
  facts.windows = ports.system.QueryWindowsVersion();
  facts.installFolder = settings.GetInstallFolder();
  facts.registryKey = settings.Constants().productRegistryKey;
  facts.registryRead = ports.system.ReadRegistryValues(facts.registryKey, facts.registryValues);
  for (const char* name : kProductPrograms) {
    const std::string path = facts.installFolder + "\\" + name;
    ProgramFile program{name, FileStatusExists(path), {}};
    // Asked only for a program that exists, so a missing one keeps an empty version.
    if (program.found) program.version = ports.system.FileVersion(path);
    facts.programs.push_back(program);
  }
  facts.serviceName = settings.GetAppSetting("AppServiceName");
  facts.service = ports.services.QueryServiceFacts(facts.serviceName);
  facts.localPort = settings.ReadSystemConfig("localPort");
  facts.portOwner = QueryPortOwner(ports.portOwners, facts.localPort);
  facts.checkLog = checkLog;
  facts.systemConfig = ReadReportFile(settings.SystemConfigPath());
  facts.webpageConfig = ReadReportFile(settings.WebpageConfigPath());
  return facts;
}
