/*
 * Picks the device language and supplies random bits, each from the system unless an override is
 * set. Both overrides are optionals behind one mutex, so threads may set, clear and read them at
 * the same time.
 */
#include "engine/platform/Device.h"

#include <cstdlib>
#include <mutex>
#include <optional>
#include <random>
#include <string>

#ifdef __EMSCRIPTEN__
#include <unistd.h>
// In a web page the system's random source is the browser's (getentropy).
static uint32_t arc4random() {
    uint32_t v = 0;
    getentropy(&v, sizeof v);
    return v;
}
#endif

namespace engine {

namespace {
std::mutex deviceMutex;
std::optional<LanguageType> languageOverride;
std::optional<std::mt19937_64> seeded;

// Just the start of the locale counts: "zh_TW.UTF-8" gives CHINESE and "de_DE" gives OTHER.
LanguageType languageOf(const std::string& locale) {
    if (locale.rfind("zh", 0) == 0) return LanguageType::CHINESE;
    if (locale.rfind("en", 0) == 0 || locale == "C" || locale.rfind("C.", 0) == 0 || locale == "POSIX")
        return LanguageType::ENGLISH;
    return LanguageType::OTHER;
}
}  // namespace

LanguageType getCurrentLanguage() {
    {
        std::lock_guard<std::mutex> lock(deviceMutex);
        if (languageOverride) return *languageOverride;
    }
    // The first variable that is set and not empty decides: LC_ALL=C beats LANG=zh_CN and gives
    // ENGLISH.
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE"}) {
        const char* v = std::getenv(var);
        if (v && v[0]) return languageOf(v);
    }
    return LanguageType::ENGLISH;
}

void setLanguageOverride(LanguageType lang) {
    std::lock_guard<std::mutex> lock(deviceMutex);
    languageOverride = lang;
}

void clearLanguageOverride() {
    std::lock_guard<std::mutex> lock(deviceMutex);
    languageOverride.reset();
}

uint32_t random32() {
    std::lock_guard<std::mutex> lock(deviceMutex);
    // Each call takes the upper half of one 64-bit draw, so equal seeds repeat a run only if the
    // calls come in the same order.
    if (seeded) return uint32_t((*seeded)() >> 32);
    return arc4random();
}

void setRandomSeed(uint64_t seed) {
    std::lock_guard<std::mutex> lock(deviceMutex);
    seeded.emplace(seed);
}

void useSystemRandom() {
    std::lock_guard<std::mutex> lock(deviceMutex);
    seeded.reset();
}

}  // namespace engine
