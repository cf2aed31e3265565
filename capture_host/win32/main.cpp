// VellumoCaptureHost: the browser extension's native messaging host. The
// browser starts it with the extension's origin as argument (not needed:
// the host manifest's allowed origins already decide who may start it).
#include "capture_host.h"
#include "std_handles.h"
#include "version.h"
#include "win32_channel_sender.h"
#include "win32_registry.h"

int main() {
  Win32Registry registry;
  const ProductSettings settings(registry, ServiceManagerConstants());
  Win32ChannelSender channel;
  CaptureHost host(settings, channel, VELLUMO_VERSION_TEXT);
  StandardInput input;
  StandardOutput output;
  host.Serve(input, output);
  return 0;
}
