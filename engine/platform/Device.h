// Facts about the device: its language, and the random source for game
// randomness.
#pragma once

#include <cstdint>
#include <functional>

namespace engine {

enum class LanguageType { ENGLISH, CHINESE, OTHER };

// From the environment (LC_ALL, LC_MESSAGES, LANG, LANGUAGE), unless
// overridden (--lang, tests).
LanguageType getCurrentLanguage();
void setLanguageOverride(LanguageType lang);
void clearLanguageOverride();

// 32 uniform random bits: arc4random, unless a seeded source is installed.
uint32_t random32();
void setRandomSeed(uint64_t seed);   // a reproducible source (tests, --seed)
void useSystemRandom();              // back to arc4random

}  // namespace engine
