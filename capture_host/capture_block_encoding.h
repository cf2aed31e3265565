// A checked request as the toolbar channel carries it: the window message and
// the block of text in the section, in GB18030 (code page 54936), which the
// service manager reads.
#pragma once

#include <cstddef>
#include <string>

#include "host_errors.h"
#include "host_request.h"

// The largest section the host creates: the block and its closing NUL. A
// page that would need more is refused ("page too large") rather than cut.
inline constexpr std::size_t kMaxSectionBytes = 64u * 1024 * 1024;

// The toolbar message of `message` (not of hello, which the host answers itself).
unsigned ChannelMessageNumber(RequestMessage message);

// Builds the block of `request` into `block` (replacing what it held):
//   autosave: mode CR LF url CR LF title CR LF content
//   open:     mode CR LF url CR LF title CR LF cookies
//   add, refresh: cookies
//   clear:    empty (only the section's existence counts)
// NULs in the content are left out: the block ends at its first NUL, and the
// browser never shows them. Fails with PageTooLarge
// when the block and its NUL would pass kMaxSectionBytes, and with
// CharactersLost when the system cannot write a character in the code page
// (a system without code page 54936 falls back to GBK, which lacks some):
// the block is then of no use.
HostFailure BuildCaptureBlock(const HostRequest& request, std::string& block,
                              std::size_t maxSectionBytes = kMaxSectionBytes);
