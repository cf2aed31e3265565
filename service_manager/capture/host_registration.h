// Registration of the page-capture host for the current user's browsers: a
// host manifest for the Chromium family and one for Firefox in a folder of the
// user's own, and the browsers' per-user registry keys pointing at them. No
// administrator rights are involved.
#pragma once

#include <string>
#include <vector>

#include "file_system.h"
#include "registry_port.h"

// The host's name, as the extension asks for it.
inline constexpr char kCaptureHostName[] = "com.vellumo.capture";
// The host's program, installed beside the service manager.
inline constexpr char kCaptureHostProgram[] = "VellumoCaptureHost.exe";
// The extension's id in Chrome and Edge, fixed by the public key in its
// manifest.json, and its id in Firefox.
inline constexpr char kExtensionId[] = "cfhodjmgheecjeeocbjnbjlfiegdamdb";
inline constexpr char kExtensionGeckoId[] = "vellumo-toolbar@vellumo.com";

// The two manifests: the browsers reject each other's keys (allowed_origins
// against allowed_extensions), so each family gets a file of its own.
enum class HostManifestKind { Chromium, Firefox };

// The manifest's JSON text in UTF-8; `hostProgram` is the host's absolute
// path in UTF-8.
std::string HostManifestText(HostManifestKind kind, const std::string& hostProgram);

// Where the registration lies, as narrow text of the ANSI code page.
struct HostRegistrationPlaces {
  std::string manifestFolder;  // existing folder, no trailing separator; empty when none could be had
  std::string hostProgram;     // absolute path of VellumoCaptureHost.exe
};

// Writes both manifests (each whole or not at all: written beside, flushed,
// then renamed over the old one) and sets the default value of the Chrome,
// Edge and Firefox keys below HKEY_CURRENT_USER to the manifest's path. A file
// or value that already holds what it should is not touched, so running this
// at every start costs a few reads. One line for each step that failed; empty
// when everything is registered. A failed step does not stop the others.
std::vector<std::string> RegisterCaptureHost(const HostRegistrationPlaces& places, RegistryPort& registry,
                                             FileSavePort& files);
