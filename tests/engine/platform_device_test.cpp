// The device language and the random source.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <vector>

#include "engine/platform/Device.h"

using namespace engine;

namespace {

TEST(Random, ASeedGivesTheSameSequenceAndSystemRandomDiffers) {
    auto draw = [] {
        std::vector<uint32_t> v;
        for (int i = 0; i < 50; ++i) v.push_back(random32());
        return v;
    };
    setRandomSeed(7);
    auto a = draw();
    setRandomSeed(7);
    auto b = draw();
    setRandomSeed(8);
    auto c = draw();
    useSystemRandom();
    auto d = draw();
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    EXPECT_NE(a, d);
    EXPECT_GT(std::set<uint32_t>(a.begin(), a.end()).size(), 45u) << "the seeded source is not stuck";
    // Colours 1..5 from the seeded source are spread over all five.
    setRandomSeed(1);
    std::set<uint32_t> colours;
    for (int i = 0; i < 100; ++i) colours.insert(random32() % 5 + 1);
    EXPECT_EQ(colours.size(), 5u);
    useSystemRandom();
}

TEST(Language, FromTheLocaleUnlessOverridden) {
    struct Case { const char* lcAll; const char* lang; LanguageType expected; };
    const Case cases[] = {
        {"zh_CN.UTF-8", "en_US.UTF-8", LanguageType::CHINESE},  // LC_ALL wins
        {"", "zh_TW.UTF-8", LanguageType::CHINESE},
        {"", "en_GB.UTF-8", LanguageType::ENGLISH},
        {"", "de_DE.UTF-8", LanguageType::OTHER},
        {"", "C.UTF-8", LanguageType::ENGLISH},
    };
    const char* vars[] = {"LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE"};
    std::vector<std::pair<std::string, const char*>> saved;
    for (const char* v : vars) saved.emplace_back(v, std::getenv(v) ? strdup(std::getenv(v)) : nullptr);
    clearLanguageOverride();
    for (const Case& c : cases) {
        for (const char* v : vars) unsetenv(v);
        setenv("LC_ALL", c.lcAll, 1);
        setenv("LANG", c.lang, 1);
        EXPECT_EQ(getCurrentLanguage(), c.expected) << c.lcAll << " / " << c.lang;
    }
    setLanguageOverride(LanguageType::ENGLISH);
    setenv("LC_ALL", "zh_CN.UTF-8", 1);
    EXPECT_EQ(getCurrentLanguage(), LanguageType::ENGLISH);
    clearLanguageOverride();
    EXPECT_EQ(getCurrentLanguage(), LanguageType::CHINESE);
    for (auto& [name, value] : saved) {
        if (value) setenv(name.c_str(), value, 1), free(const_cast<char*>(value));
        else unsetenv(name.c_str());
    }
}

}  // namespace
