// What the game does when the system signals it. SIGHUP (the terminal was
// closed), SIGINT, SIGQUIT and SIGTERM ask it to end: the handler only
// notes the signal, and the main loop, on the main thread, then saves as on
// going to the background and ends. SIGPIPE, SIGUSR1, SIGUSR2 and SIGALRM
// are ignored: none of them may end a game unsaved.
#pragma once

#include <string>

namespace engine {

// Installs the handlers; call it on the main thread. Safe to call again.
void installQuitSignals();
// The signal that asked the game to end, or 0.
int pendingQuitSignal();
void clearQuitSignal();  // tests

// For a script read from standard input: a quit signal also makes standard
// input read as ended, so a loop waiting for the next line stops at once.
void endInputOnQuitSignal();

// A folder of the process's own (a headless run's temporary data folder,
// holding only files) that is removed when any other signal ends the
// process before it could remove the folder itself. "" forgets it.
void removeFolderOnFatalSignal(const std::string& dir);

}  // namespace engine
