// Message filter port: which window messages reach the main window from
// programs of a lower integrity level (a browser in protected mode, or any
// program of the user while the service manager runs elevated).
#pragma once

class MessageFilterPort {
 public:
  virtual ~MessageFilterPort() = default;

  // Lets `message` through to the main window. False when the system has no
  // such filter (nothing is filtered there) or refused the change.
  virtual bool AllowMessage(unsigned message) = 0;
};
