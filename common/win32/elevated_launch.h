// Running this program again with full administrator rights: the shell's
// "runas" verb on the program's own file, so the system asks the user (UAC)
// before the copy runs.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

// Starts the elevated copy with `parameters`, hidden, the prompt owned by
// `owner` (null: none), and waits up to `waitMilliseconds` for it to end.
// Returns nothing when the copy did not start (the user declined the prompt,
// or the shell failed; the shell shows no box of its own); STILL_ACTIVE when
// it started but its end could not be seen within the wait; otherwise its
// exit code.
std::optional<unsigned long> RunThisProgramElevated(HWND owner, const std::string& parameters,
                                                    DWORD waitMilliseconds);
