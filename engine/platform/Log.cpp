/*
 * Writes lines to standard error and remembers which keys and assets were already reported. One
 * mutex guards the output and both collections, and it is not recursive, so a function holding it
 * must not call another that locks it.
 */
#include "engine/platform/Log.h"

#include "engine/platform/AppIdentity.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <set>

namespace engine {

namespace {
std::mutex& logMutex() {
    // Built on first call, so logging works even from another file's static initialiser.
    static std::mutex m;
    return m;
}
std::set<std::string>& seenKeys() {
    static std::set<std::string> keys;
    return keys;
}
std::vector<std::string>& missing() {
    static std::vector<std::string> names;
    return names;
}
}  // namespace

void logMessage(const std::string& message) {
    std::lock_guard<std::mutex> lock(logMutex());
    std::fprintf(stderr, "%s: %s\n", appIdentity().name.c_str(), message.c_str());
}

void logDebug(const std::string& tag, const std::string& message) {
    // The environment is read once; setting the variable later changes nothing.
    static const bool enabled = std::getenv(appVariable("DEBUG").c_str()) != nullptr;
    if (!enabled) return;
    std::lock_guard<std::mutex> lock(logMutex());
    std::fprintf(stderr, "%s [%s]: %s\n", appIdentity().name.c_str(), tag.c_str(), message.c_str());
}

bool firstTime(const std::string& key) {
    std::lock_guard<std::mutex> lock(logMutex());
    return seenKeys().insert(key).second;
}

void resetLogOnce() {
    std::lock_guard<std::mutex> lock(logMutex());
    seenKeys().clear();
    missing().clear();
}

void reportMissingAsset(const std::string& name, const std::string& cause) {
    // firstTime and logMessage lock for themselves, so both are called outside the block that
    // holds the lock.
    if (!firstTime("asset:" + name)) return;
    {
        std::lock_guard<std::mutex> lock(logMutex());
        missing().push_back(name);
    }
    logMessage(cause);
}

std::vector<std::string> missingAssets() {
    std::lock_guard<std::mutex> lock(logMutex());
    return missing();
}

}  // namespace engine
