// The check behind "检测": is the application server's service running, and
// can the local server talk to the product's server (asked of its test page).
// Runs on a thread of its own; it reaches the check page only through
// CheckPage.
#pragma once

#include <string>

#include "internet_port.h"
#include "port_owner.h"
#include "product_settings.h"
#include "service_control_port.h"
#include "service_facts.h"

// What a check does to the check page.
class CheckPage {
 public:
  virtual ~CheckPage() = default;
  virtual void AppendCheckLine(const std::string& text) = 0;
  virtual void StartBusyAnimation(const std::string& gifPath) = 0;
  virtual void StopBusyAnimation() = 0;
};

// Everything a check reads and asks.
struct CheckContext {
  const ProductSettings& settings;
  ServiceControlPort& services;
  InternetPort& internet;
  PortOwnerPort& portOwners;
  ServiceFactsPort& serviceFacts;
};

// The busy animation: installation folder + the web application's "jindutiao.gif".
std::string BusyAnimationPath(const ProductSettings& settings);

// The whole check: animation on, the service, the communication only when the
// service runs, what explains a failure, animation off whatever happened.
void RunChecks(CheckPage& page, const CheckContext& context);

// Appends the service's state and the separator; true when it runs.
bool CheckService(CheckPage& page, const CheckContext& context);

// Asks the test page and appends its status and verdict lines; returns the status.
std::string CheckCommunication(CheckPage& page, const CheckContext& context);

// After a failed check: what listens on the server's port and, for a service
// that is installed but not running, its last exit code and start type.
// A fact that cannot be asked adds no line.
void ExplainFailure(CheckPage& page, const CheckContext& context, bool serviceRunning);
