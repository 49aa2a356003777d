// The game model: first-launch defaults, the keys and types of the saved file,
// saving and loading through the key-value store, the board snapshot and
// the sound switch.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <string>

#include <pugixml.hpp>

#include "GameTest.h"
#include "engine/platform/UserDefault.h"

using namespace engine;
using gametest::GameTest;

namespace {

class ModelTest : public GameTest {
protected:
    // A store holding every key at its first-launch value.
    void storeDefaults() {
        GameModel::resetForTests();
        model().sound = true;
        model().hints = true;
        model().coins = 30;
        model().stage = 1;
        model().saveGame();
    }
    // Loads the store into a fresh model; returns what was logged.
    std::string loadLogged() {
        GameModel::resetForTests();
        ::testing::internal::CaptureStderr();
        model().loadGame();
        return ::testing::internal::GetCapturedStderr();
    }
    // Forgets the store's memory and the model, then loads from the file.
    void reloadFromDisk() {
        UserDefault::destroyInstance();
        GameModel::resetForTests();
        model().loadGame();
    }
};

}  // namespace

TEST_F(ModelTest, FirstLaunchStartsWith30CoinsStage1SoundOnAndNoSavedGame) {
    launch();  // on an empty store
    GameModel::resetForTests();
    model().loadGame();  // what the launch stored: the menu's visit, counted and kept at once
    GameModel& m = model();
    EXPECT_EQ(m.playCount, 1);
    EXPECT_EQ(m.coins, 30);
    EXPECT_EQ(m.stage, 1);
    EXPECT_TRUE(m.sound);
    EXPECT_FALSE(m.music);
    EXPECT_FALSE(m.isContinue);
    EXPECT_FALSE(m.isReview);
    EXPECT_EQ(m.score + m.level + m.currLevel + m.totalStars + m.stageScore + m.tempStage +
                  m.tempStageScore + m.bestMoveScore + m.bestTimeScore,
              0);
    for (int v : m.iBoard) EXPECT_EQ(v, 0);
    for (int v : m.iStar) EXPECT_EQ(v, 0);
}

// What the saved file holds: every stored key once, booleans as true or
// false and the rest as integers, and nothing else (the keys of a screen's
// arguments or of results handed between screens are not stored).
TEST_F(ModelTest, TheSavedFileHoldsEveryStoredKeyWithItsType) {
    launch();
    h().background();
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(UserDefault::getInstance()->filePath().c_str()));
    std::map<std::string, std::string> saved;
    for (pugi::xml_node e : doc.document_element().children("entry"))
        EXPECT_TRUE(saved.emplace(e.attribute("key").value(), e.text().get()).second) << "twice: " << e.attribute("key").value();

    std::set<std::string> booleans = {"music", "sound", "continue", "isReview", "hints"};
    std::set<std::string> integers = {"coins", "playCount", "score", "currLevel", "level", "totalStars", "stage",
                                      "stageScore", "tempStage", "tempStageScore", "bestMoveScore", "bestTimeScore",
                                      "coinsSpent"};
    for (int i = 0; i < 100; ++i) integers.insert("iBoard" + std::to_string(i));
    for (int i = 0; i < 120; ++i) integers.insert("iStar" + std::to_string(i));
    for (const char* k : {"dailyBest", "dailyStreak", "dailyLast"}) integers.insert(k);
    for (int i = 0; i < 366; ++i) integers.insert("daily" + std::to_string(i));
    EXPECT_EQ(saved.size(), booleans.size() + integers.size());
    for (const std::string& k : booleans) {
        ASSERT_TRUE(saved.count(k)) << k;
        EXPECT_TRUE(saved[k] == "true" || saved[k] == "false") << k << " = " << saved[k];
    }
    for (const std::string& k : integers) {
        ASSERT_TRUE(saved.count(k)) << k;
        EXPECT_EQ(saved[k], std::to_string(std::atoi(saved[k].c_str()))) << k << " = " << saved[k];
    }
}

TEST_F(ModelTest, HintsAreOnForANewPlayerAndTheSwitchIsStored) {
    launch();
    EXPECT_TRUE(model().hints);
    model().hints = false;
    model().saveGame();
    reloadFromDisk();
    EXPECT_FALSE(model().hints);
}

TEST_F(ModelTest, GoingToTheBackgroundStoresEveryFieldAndALaterLaunchGetsThemBack) {
    launch();
    GameModel& m = model();
    m.music = true;
    m.sound = false;
    m.isContinue = true;
    m.isReview = true;
    m.coins = 41;
    m.playCount = 4;
    m.score = 5;
    m.currLevel = 6;
    m.level = 7;
    m.totalStars = 8;
    m.stage = 9;
    m.stageScore = 10;
    m.tempStage = 11;
    m.tempStageScore = 12;
    m.bestMoveScore = 13;
    m.bestTimeScore = 14;
    m.coinsSpent = 15;
    for (int i = 0; i < 100; ++i) m.iBoard[i] = i / 10 <= i % 10 ? i % 5 + 1 : 0;  // column c holds c + 1 stars
    for (int i = 0; i < 120; ++i) m.iStar[i] = i % 4;
    m.lastTargetScore = 99;  // fields without a key live only in memory
    h().background();
    reloadFromDisk();
    EXPECT_TRUE(m.music);
    EXPECT_FALSE(m.sound);
    EXPECT_TRUE(m.isContinue);
    EXPECT_TRUE(m.isReview);
    EXPECT_EQ(m.coins, 41);
    EXPECT_EQ(m.playCount, 4);
    EXPECT_EQ(m.score, 5);
    EXPECT_EQ(m.currLevel, 6);
    EXPECT_EQ(m.level, 7);
    EXPECT_EQ(m.totalStars, 8);
    EXPECT_EQ(m.stage, 9);
    EXPECT_EQ(m.stageScore, 10);
    EXPECT_EQ(m.tempStage, 11);
    EXPECT_EQ(m.tempStageScore, 12);
    EXPECT_EQ(m.bestMoveScore, 13);
    EXPECT_EQ(m.bestTimeScore, 14);
    EXPECT_EQ(m.coinsSpent, 15);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(m.iBoard[i], i / 10 <= i % 10 ? i % 5 + 1 : 0) << i;
    for (int i = 0; i < 120; ++i) ASSERT_EQ(m.iStar[i], i % 4) << i;
    EXPECT_EQ(m.lastTargetScore, 0);
    // The array keys are the plain decimal index.
    EXPECT_EQ(UserDefault::getInstance()->getIntegerForKey("iBoard99", -1), 99 % 5 + 1);
    EXPECT_EQ(UserDefault::getInstance()->getIntegerForKey("iStar119", -1), 119 % 4);
}

TEST_F(ModelTest, ChangesAreLostWhenTheAppNeverWentToTheBackground) {
    launch();
    model().coins = 3;
    model().save_board(4, 1, 1);
    reloadFromDisk();
    EXPECT_EQ(model().coins, 30);
    EXPECT_EQ(model().iBoard[11], 0);
}

TEST_F(ModelTest, MusicAndScoreComeBackUnchangedAtEverySave) {
    launch();
    auto* store = UserDefault::getInstance();
    store->setBoolForKey("music", true);
    store->setIntegerForKey("score", 77);
    model().loadGame();
    model().saveGame();
    model().saveGame();
    reloadFromDisk();
    EXPECT_TRUE(model().music);
    EXPECT_EQ(model().score, 77);
}

TEST(ModelBoardTest, SnapshotIndexIsRowTimesTenPlusColumn) {
    GameModel::resetForTests();
    GameModel* m = GameModel::shareModel();
    m->save_board(3, 9, 0);
    m->save_board(5, 0, 9);
    EXPECT_EQ(m->get_board()[9], 3) << "bottom row, rightmost column";
    EXPECT_EQ(m->get_board()[90], 5) << "top row, leftmost column";
    EXPECT_EQ(m->get_board(), m->iBoard);
    GameModel::resetForTests();
}

TEST_F(ModelTest, EffectsPlayOnlyWithSoundOn) {
    launch();
    h().takeSounds();
    model().sound = false;
    model().playEffect("s_button.mp3");
    EXPECT_TRUE(h().takeSounds().empty());
    model().sound = true;
    model().playEffect("s_button.mp3");
    EXPECT_EQ(h().takeSounds(), std::vector<std::string>{"s_button.mp3"});
}

TEST_F(ModelTest, ImpossibleSavedValuesAreBroughtBackIntoRangeWithTheirKeyNamed) {
    launch();
    using Read = int (*)(const GameModel&);
    struct Case { const char* key; int stored; Read read; int loaded; };
    const Case cases[] = {
        {"coins", -50, [](const GameModel& m) { return m.coins; }, 0},
        {"playCount", -1, [](const GameModel& m) { return m.playCount; }, 0},
        {"stage", -3, [](const GameModel& m) { return m.stage; }, 1},
        {"stage", 0, [](const GameModel& m) { return m.stage; }, 1},
        {"stageScore", -20, [](const GameModel& m) { return m.stageScore; }, 0},
        {"tempStage", -2, [](const GameModel& m) { return m.tempStage; }, 0},
        {"tempStageScore", -20, [](const GameModel& m) { return m.tempStageScore; }, 0},
        {"bestMoveScore", -1, [](const GameModel& m) { return m.bestMoveScore; }, 0},
        {"bestTimeScore", -1, [](const GameModel& m) { return m.bestTimeScore; }, 0},
        {"coinsSpent", -7, [](const GameModel& m) { return m.coinsSpent; }, 0},
        {"level", 500, [](const GameModel& m) { return m.level; }, 119},
        {"level", -1, [](const GameModel& m) { return m.level; }, 0},
        {"currLevel", 120, [](const GameModel& m) { return m.currLevel; }, 119},
        {"currLevel", -5, [](const GameModel& m) { return m.currLevel; }, 0},
        {"iStar5", 77, [](const GameModel& m) { return m.iStar[5]; }, 3},
        {"iStar119", -1, [](const GameModel& m) { return m.iStar[119]; }, 0},
        {"totalStars", -9, [](const GameModel& m) { return m.totalStars; }, 0},
        {"totalStars", 361, [](const GameModel& m) { return m.totalStars; }, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.key) + " " + std::to_string(k.stored));
        storeDefaults();
        UserDefault::getInstance()->setIntegerForKey(k.key, k.stored);
        const std::string log = loadLogged();
        EXPECT_EQ(k.read(model()), k.loaded);
        EXPECT_NE(log.find("saved " + std::string(k.key) + " "), std::string::npos) << log;
    }
}

TEST_F(ModelTest, ASavedValueThatIsNoNumberIsNamedAndOnlyItTakesItsDefault) {
    launch();
    storeDefaults();
    model().stage = 4;
    model().saveGame();
    GameModel::waitForSaves();
    const std::string path = UserDefault::getInstance()->filePath();
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(path.c_str()));
    pugi::xml_node coins = doc.document_element().find_child_by_attribute("entry", "key", "coins");
    ASSERT_TRUE(coins);
    coins.text().set("abc");
    ASSERT_TRUE(doc.save_file(path.c_str()));

    UserDefault::destroyInstance();
    const std::string log = loadLogged();
    EXPECT_EQ(log, "lumora: saved coins = 'abc' is not a number; using 30\n");
    EXPECT_EQ(model().coins, 30);
    EXPECT_EQ(model().stage, 4) << "the other values are kept";
    EXPECT_TRUE(model().sound);
}

TEST_F(ModelTest, TotalStarsFollowTheLevelsWhenEitherIsImpossible) {
    launch();
    storeDefaults();
    auto* store = UserDefault::getInstance();
    store->setIntegerForKey("iStar0", 3);
    store->setIntegerForKey("iStar1", 2);
    store->setIntegerForKey("iStar5", 77);  // counts as 3
    store->setIntegerForKey("totalStars", 82);
    loadLogged();
    EXPECT_EQ(model().totalStars, 8);

    store->setIntegerForKey("iStar5", 1);
    store->setIntegerForKey("totalStars", -9);
    loadLogged();
    EXPECT_EQ(model().totalStars, 6);

    store->setIntegerForKey("totalStars", 5);  // possible, though not the sum: kept
    EXPECT_EQ(loadLogged(), "");
    EXPECT_EQ(model().totalStars, 5);
}

TEST_F(ModelTest, ABrokenSavedBoardIsDroppedAndTheClassicGameStartsAfresh) {
    launch();
    // Column c holds c + 1 stars: a board a classic game can be in.
    int good[100];
    for (int i = 0; i < 100; ++i) good[i] = i / 10 <= i % 10 ? i % 5 + 1 : 0;
    struct Case { const char* name; int cell, value; const char* key; };
    const Case cases[] = {
        {"a cell that is no colour", 0, 9, "iBoard0"},
        {"a negative cell", 1, -4, "iBoard1"},
        {"a star above a hole", 20, 3, "iBoard20"},     // column 0 holds one star
        {"a hole under stars", 9, 0, "iBoard19"},       // column 9 loses its bottom star
        {"no star left", -1, 0, "no star"},
    };
    auto* store = UserDefault::getInstance();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        storeDefaults();
        store->setBoolForKey("continue", true);
        for (int i = 0; i < 100; ++i) {
            int v = k.cell < 0 ? 0 : (i == k.cell ? k.value : good[i]);
            store->setIntegerForKey("iBoard" + std::to_string(i), v);
        }
        const std::string log = loadLogged();
        EXPECT_FALSE(model().isContinue);
        for (int v : model().iBoard) ASSERT_EQ(v, 0);
        EXPECT_NE(log.find(k.key), std::string::npos) << log;
    }

    // The sound board loads as it was stored, quietly.
    storeDefaults();
    store->setBoolForKey("continue", true);
    for (int i = 0; i < 100; ++i) store->setIntegerForKey("iBoard" + std::to_string(i), good[i]);
    EXPECT_EQ(loadLogged(), "");
    EXPECT_TRUE(model().isContinue);
    EXPECT_TRUE(std::equal(good, good + 100, model().iBoard));
}
