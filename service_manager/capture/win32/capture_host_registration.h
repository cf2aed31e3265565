// The capture host's registration for the current user, done at every start
// of the service manager.
#pragma once

// Registers VellumoCaptureHost.exe beside this program with Chrome, Edge and
// Firefox: manifests under the user's local application data, keys under
// HKEY_CURRENT_USER. Failures go to the debug output only; the program works
// on without the browsers' page capture.
void RegisterCaptureHostForUser();
