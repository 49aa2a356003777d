// The data folder at start-up and the exit status at the end: a folder the
// game cannot save in is named at once, in one line, and a session in
// which a save failed never ends with the status of success.
#pragma once

#include <iosfwd>

namespace host {

// Checks the current writable folder (made if missing); when it cannot be
// used, writes one line saying so to `err` and returns false. The game
// still runs.
bool checkDataFolder(std::ostream& err);

// The status to end with: `status`, or 1 when it is 0 and a save failed.
int exitStatusAfterSaves(int status);

}  // namespace host
