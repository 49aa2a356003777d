// The data folder at start-up and the exit status at the end: a folder the
// game cannot save in is named at once, in one line, one game at a time
// plays in a folder, and a session in which a save failed never ends with
// the status of success.
#pragma once

#include <iosfwd>

namespace host {

// Checks the current writable folder (made if missing); when it cannot be
// used, writes one line saying so to `err` and returns false. The game
// still runs.
bool checkDataFolder(std::ostream& err);

// Claims the current writable folder for this process for as long as it
// runs (a lock on the folder itself, released by the system when the
// process ends, however it ends). A second game on the same folder would overwrite the first
// one's progress with its own when it saves, so it is refused: one line to
// `err`, false.
bool claimDataFolder(std::ostream& err);

// The status to end with: `status`, or 1 when it is 0 and a save failed.
int exitStatusAfterSaves(int status);

}  // namespace host
