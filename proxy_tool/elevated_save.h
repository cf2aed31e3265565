// A save of system.config that the user's rights do not allow, made by an
// elevated copy of the tool: when the tool asks for it, the copy's command
// line and what the copy does with it.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "elevated_save_port.h"
#include "file_system.h"
#include "product_settings.h"
#include "proxy_fields.h"
#include "save_request_port.h"

// The copy's first argument; the request's name follows.
inline constexpr char kElevatedSaveSwitch[] = "--elevated-save";

// The copy's exit codes.
inline constexpr unsigned long kElevatedSaveDone = 0;
inline constexpr unsigned long kElevatedSaveFailed = 1;          // the file could not be written
inline constexpr unsigned long kElevatedSaveCommandRefused = 2;  // not the command line of a request
inline constexpr unsigned long kElevatedSaveRequestRefused = 3;  // no request of that name, or not a valid one
inline constexpr unsigned long kElevatedSaveTargetRefused = 4;   // the tool meant another file than the copy's

// The request's name for 16 random bytes: "Local\VellumoProxySave-" and 32
// lower-case hexadecimal digits. Local: the copy runs in the user's
// session, also when another account approved the prompt.
std::string SaveRequestName(const std::array<unsigned char, 16>& random);

// True when the program's arguments (without the program itself) start with
// the switch: the program is an elevated copy, saves and ends, before and
// instead of everything else a start does.
bool IsElevatedSaveCommand(const std::vector<std::string>& arguments);

// The "保存并测试" save: written as the user; when that fails because the
// file or its folder refuses the user, written by the elevated copy. True
// when one of them saved; false for any other failure, a declined prompt
// and a copy that refused or failed.
bool SaveProxySettingsAsUser(const ProductSettings& settings, const ProxyFields& fields, ElevatedSavePort& elevation);

// What the copy does, running with administrator rights for whoever started
// it. It writes exactly the thirteen proxy keys into the system.config of
// its own installation: the folder of its own executable (`ownFolder`)
// with the tool's fixed relative path, never a path from the command line
// or the registry. The command line must be exactly the switch and a
// request name of the form above; the request must decode whole; and the
// path the tool resolved (from the user's `Path`) must name the same file,
// or the copy would write where the user did not mean. Returns the exit code.
unsigned long RunElevatedSaveCommand(const std::vector<std::string>& arguments, const std::string& ownFolder,
                                     SaveRequestPort& requests, FileSavePort& fileSave);
