// Log lines to standard error: "<app name>: <message>" (AppIdentity). Messages reported once
// stay quiet on repeats.
#pragma once

#include <string>
#include <vector>

namespace engine {

void logMessage(const std::string& message);
void logDebug(const std::string& tag, const std::string& message);  // only with <APP>_DEBUG set
// True the first time a key is seen (for "report once" messages).
bool firstTime(const std::string& key);
void resetLogOnce();

// A missing or unreadable asset: `message` (which names the file) is logged
// the first time `name` is reported, and the name is remembered so that the
// program can end with a failure status instead of running half-drawn.
void reportMissingAsset(const std::string& name, const std::string& message);
// Every asset reported missing since start (or the last resetLogOnce).
std::vector<std::string> missingAssets();

}  // namespace engine
