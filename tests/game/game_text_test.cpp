// The table of the game's texts: every text exists in both languages, and a
// pattern's two forms take the same values, so that no language shows a
// number in the wrong place or reads past its arguments.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "model/GameModel.h"
#include "modes/Modes.h"
#include "screen/GameText.h"
#include "screen/Languages.h"

namespace {

// The printf conversions of a pattern, in order ("%d", "%s", ...).
std::vector<std::string> conversions(const std::string& pattern) {
    std::vector<std::string> out;
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '%') continue;
        size_t j = i + 1;
        while (j < pattern.size() && std::string("0123456789.-+ #lhzj").find(pattern[j]) != std::string::npos) ++j;
        if (j < pattern.size() && pattern[j] != '%') out.push_back(pattern.substr(i, j - i + 1));
        i = j;
    }
    return out;
}

TEST(GameText, EveryTextHasBothFormsTakingTheSameValues) {
    for (int i = 0; i < int(TextId::Count); ++i) {
        const auto id = TextId(i);
        const std::string english = textIn(1, id), chinese = textIn(2, id);
        SCOPED_TRACE("text " + std::to_string(i) + ": " + english);
        EXPECT_FALSE(english.empty());
        EXPECT_FALSE(chinese.empty());
        // The same values in the same order; the shorter form may leave the last out.
        std::vector<std::string> a = conversions(english), b = conversions(chinese);
        if (a.size() > b.size()) std::swap(a, b);
        EXPECT_TRUE(std::equal(a.begin(), a.end(), b.begin())) << chinese;
    }
}

TEST(GameText, TheGameLanguageChoosesTheForm) {
    EXPECT_EQ(std::string(textIn(1, TextId::ModeClassic)), "CLASSIC");
    EXPECT_EQ(std::string(textIn(2, TextId::ModeClassic)), "经典过关");
    EXPECT_EQ(std::string(textIn(0, TextId::ModeClassic)), "CLASSIC");  // before launch
    EXPECT_EQ(formatText(textIn(2, TextId::GroupPoints), 4, 80), "4 个星 : 80");
    EXPECT_EQ(formatEnglish(TextId::ClassicBanner, 3, 4500), "STAGE 3\nTARGET 4500");
    EXPECT_EQ(std::string(textIn(2, TextId::Count)), "");
}

}  // namespace

namespace {

TEST(GameText, EveryLineOfTheChineseItemListStartsAsItsSiblings) {
    const std::string items = textIn(2, TextId::Items);
    size_t start = 0, lines = 0;
    while (start <= items.size()) {
        const size_t end = std::min(items.find('\n', start), items.size());
        EXPECT_EQ(items.compare(start, 2, "- "), 0) << items.substr(start, end - start);
        ++lines;
        start = end + 1;
    }
    EXPECT_EQ(lines, 5u);
}

}  // namespace

namespace {

// The numbers in a mode's texts are its rules' own, filled in from its row.
TEST(GameText, AModesTextsShowTheNumbersOfItsRules) {
    useModeRows(modes::rows());
    struct Case { int mode, language; const char *title, *description, *board, *results; };
    const Case cases[] = {
        {1, 1, "CLASSIC", "MEET THE STAGE TARGET", "Classic", "CLASSIC - STAGE 7"},
        {2, 1, "TIMED - 60 SECONDS", "FREE TO PLAY, WIN UP TO 10 COINS", "Timed", "TIMED - 60 SECONDS"},
        {2, 2, "限时 60 秒", "免费赢取最多 10 个金币", "限时 60 秒", "限时 60 秒"},
        {3, 1, "MOVES - 30 MOVES", "FREE TO PLAY, WIN UP TO 10 COINS", "Moves", "MOVES - 30 MOVES"},
        {3, 2, "限定 30 步", "免费赢取最多 10 个金币", "限定 30 步", "限定 30 步"},
        {4, 2, "冒险模式", "满足每一关的条件, 争取得 3 颗星", "冒险模式", "冒险模式"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + " in " + std::to_string(c.language));
        GameModel::shareModel()->language = c.language;
        const ModeRow* row = findMode(c.mode);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(modeTitle(*row), c.title);
        EXPECT_EQ(modeDescription(*row), c.description);
        EXPECT_EQ(modeBoardName(*row, c.language), c.board);
        EXPECT_EQ(modeResultsTitle(*row, 7), c.results);
    }
    GameModel::shareModel()->language = 0;
}

}  // namespace

namespace {

// The languages' table answers every way a language is named: by the command
// line's code and by the device; a device language the game has not is English.
TEST(GameText, LanguagesAreFoundByTheirCodeAndByTheDevice) {
    ASSERT_NE(findLanguage("zh"), nullptr);
    EXPECT_EQ(findLanguage("zh")->language, 2);
    EXPECT_EQ(findLanguage("en")->device, engine::LanguageType::ENGLISH);
    EXPECT_EQ(findLanguage("de"), nullptr);
    EXPECT_EQ(findLanguage(""), nullptr);
    EXPECT_EQ(languageOfDevice(engine::LanguageType::CHINESE), 2);
    EXPECT_EQ(languageOfDevice(engine::LanguageType::OTHER), 1);
    EXPECT_EQ(languageCodes(", ", " or "), "en or zh");
    for (const LanguageRow& row : languageRows()) EXPECT_STRNE(textIn(row.language, TextId::ModeClassic), "");
}

}  // namespace
