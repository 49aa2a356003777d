// Who the engine runs for: the application's name, set by the application
// before anything else, so that the engine itself names no program. The
// name is the prefix of log lines, the folder of the user's data and of the
// installed assets; the title is the window's; the hint tells how to run
// without a window, when the application can.
#pragma once

#include <string>

namespace engine {

struct AppIdentity {
    std::string name = "app";   // lower case, no blanks
    std::string title = "App";
    std::string headlessHint;   // "" when there is none
};

void setAppIdentity(AppIdentity identity);
const AppIdentity& appIdentity();

// The name of an environment variable of the application: its name in upper
// case, then "_" and `what` ("DEBUG" gives "APP_DEBUG").
std::string appVariable(const std::string& what);

}  // namespace engine
