// Log lines to standard error: "lumora: <message>". Messages reported once
// stay quiet on repeats.
#pragma once

#include <string>

namespace engine {

void logMessage(const std::string& message);
void logDebug(const std::string& tag, const std::string& message);  // only with LUMORA_DEBUG set
// True the first time a key is seen (for "report once" messages).
bool firstTime(const std::string& key);
void resetLogOnce();

}  // namespace engine
