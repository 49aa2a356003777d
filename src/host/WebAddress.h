// Opening web pages on the desktop: only http and https addresses, handed
// to the desktop's opener as a single argument, started directly (no shell).
#pragma once

#include <string>
#include <sys/types.h>

namespace host {

// True for "http://..." and "https://..." (any letter case) with a host part
// and no spaces or control characters.
bool isWebAddress(const std::string& url);

// The address made safe to print: control characters shown as '?'.
std::string printable(const std::string& text);

// Starts `opener url` as a child process. False with `error` set when the
// address is refused or the opener cannot be started; `child` gets its id.
bool openWebAddress(const std::string& url, const std::string& opener, pid_t& child,
                    std::string& error);

}  // namespace host
