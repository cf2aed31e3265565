// The report builder with the Win32 ports, made for the thread that calls it.
#include "report_builder.h"

#include "diagnostic_report.h"
#include "win32_port_owner.h"
#include "win32_registry.h"
#include "win32_service_facts.h"
#include "win32_system_facts.h"

ReportBuilder MakeReportBuilder(std::string checkLog) {
  return [checkLog = std::move(checkLog)](const std::vector<PackedLog>& logs) {
    Win32Registry registry;
    ProductSettings settings(registry, ToolConstants());
    Win32SystemFacts system;
    Win32ServiceFacts services;
    Win32PortOwner portOwners;
    return BuildDiagnosticReport(GatherReportFacts(settings, {system, services, portOwners}, checkLog),
                                 logs);
  };
}
