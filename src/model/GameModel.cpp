#include "model/GameModel.h"

#include <climits>
#include <cstdio>
#include <string>

#include "engine/platform/Audio.h"
#include "engine/platform/Log.h"
#include "engine/platform/UserDefault.h"

namespace {

GameModel* instance = nullptr;

std::string indexedKey(const char* pattern, int index) {
    char key[32];
    std::snprintf(key, sizeof key, pattern, index);
    return key;
}

}  // namespace

GameModel* GameModel::shareModel() {
    if (!instance) instance = new GameModel();  // lives for the whole process
    return instance;
}

// Every stored field with its key and first-launch default, in the order
// the store is read and written.
template <class Visit>
void GameModel::forEachStored(Visit&& visit) {
    visit("music", music, false);
    visit("sound", sound, true);
    visit("continue", isContinue, false);
    visit("isReview", isReview, false);
    visit("coins", coins, 30);
    visit("playCount", playCount, 0);
    visit("score", score, 0);
    visit("currLevel", currLevel, 0);
    visit("level", level, 0);
    visit("totalStars", totalStars, 0);
    visit("stage", stage, 1);
    visit("stageScore", stageScore, 0);
    visit("tempStage", tempStage, 0);
    visit("tempStageScore", tempStageScore, 0);
    visit("bestMoveScore", bestMoveScore, 0);
    visit("bestTimeScore", bestTimeScore, 0);
    for (int i = 0; i < 100; ++i) visit(indexedKey("iBoard%d", i), iBoard[i], 0);
    for (int i = 0; i < 120; ++i) visit(indexedKey("iStar%d", i), iStar[i], 0);
}

namespace {

struct Loader {
    engine::UserDefault* store;
    void operator()(const std::string& key, bool& field, bool def) const {
        field = store->getBoolForKey(key, def);
    }
    void operator()(const std::string& key, int& field, int def) const {
        field = store->getIntegerForKey(key, def);
    }
};

struct Saver {
    engine::UserDefault* store;
    void operator()(const std::string& key, bool& field, bool) const { store->setBoolForKey(key, field); }
    void operator()(const std::string& key, int& field, int) const { store->setIntegerForKey(key, field); }
};

struct KeyLister {
    std::vector<std::string>* keys;
    template <class T, class D>
    void operator()(const std::string& key, T&, D) const { keys->push_back(key); }
};

}  // namespace

// --- repairing a damaged store ---------------------------------------------------
// A hand-edited or damaged store can hold values no play could produce. Each
// such value is brought back into its range with one line naming its key;
// values that play can produce are kept exactly as stored.

namespace {

constexpr int kLevels = 120;
constexpr int kMaxLevelStars = 3;

bool clampStored(const std::string& key, int& field, int low, int high) {
    if (field >= low && field <= high) return false;
    const int was = field;
    field = field < low ? low : high;
    engine::logMessage("saved " + key + " = " + std::to_string(was) + " is out of range; using " + std::to_string(field));
    return true;
}

// The first reason the saved classic board cannot be continued, or "".
// Cells hold 0 to 5, and the stars of every column stand on each other from
// the bottom row up, as they do after every move; a game to be continued
// has stars left.
std::string boardFault(const int* cells, bool continuing) {
    int stars = 0;
    for (int i = 0; i < 100; ++i) {
        const std::string key = indexedKey("iBoard%d", i);
        if (cells[i] < 0 || cells[i] > 5) return key + " holds " + std::to_string(cells[i]) + ", not a colour";
        if (cells[i] == 0) continue;
        ++stars;
        if (i >= 10 && cells[i - 10] == 0) return key + " holds a star above the empty " + indexedKey("iBoard%d", i - 10);
    }
    return continuing && stars == 0 ? "it holds no star" : "";
}

}  // namespace

void GameModel::loadGame() {
    // Keys of other versions are kept, but only up to a bound.
    const std::vector<std::string> keys = storedKeys();
    engine::UserDefault::setKnownKeys({keys.begin(), keys.end()});
    forEachStored(Loader{engine::UserDefault::getInstance()});

    clampStored("coins", coins, 0, INT_MAX);
    clampStored("playCount", playCount, 0, INT_MAX);
    clampStored("currLevel", currLevel, 0, kLevels - 1);
    clampStored("level", level, 0, kLevels - 1);
    clampStored("stage", stage, 1, INT_MAX);
    clampStored("stageScore", stageScore, 0, INT_MAX);
    clampStored("tempStage", tempStage, 0, INT_MAX);  // 0: no stage was failed yet
    clampStored("tempStageScore", tempStageScore, 0, INT_MAX);
    clampStored("bestMoveScore", bestMoveScore, 0, INT_MAX);
    clampStored("bestTimeScore", bestTimeScore, 0, INT_MAX);

    bool starsRepaired = false;
    int starSum = 0;
    for (int i = 0; i < kLevels; ++i) {
        starsRepaired |= clampStored(indexedKey("iStar%d", i), iStar[i], 0, kMaxLevelStars);
        starSum += iStar[i];
    }
    // The total follows the levels' stars; it is rebuilt from them only when
    // it cannot be right.
    if ((starsRepaired || totalStars < 0 || totalStars > kLevels * kMaxLevelStars) && totalStars != starSum) {
        engine::logMessage("saved totalStars = " + std::to_string(totalStars) +
                           " does not match the levels' stars; using " + std::to_string(starSum));
        totalStars = starSum;
    }

    const std::string fault = boardFault(iBoard, isContinue);
    if (!fault.empty()) {
        engine::logMessage("saved classic board cannot be continued (" + fault +
                           "); the next classic game starts afresh");
        for (int& cell : iBoard) cell = 0;
        isContinue = false;
    }
}

void GameModel::saveGame() {
    auto* store = engine::UserDefault::getInstance();
    forEachStored(Saver{store});
    store->flush();  // the store reports a failed write itself
}

std::vector<std::string> GameModel::storedKeys() {
    std::vector<std::string> keys;
    shareModel()->forEachStored(KeyLister{&keys});
    return keys;
}

void GameModel::save_board(int value, int col, int row) {
    iBoard[row * 10 + col] = value;
}

void GameModel::playEffect(const char* file) {
    if (sound) engine::AudioEngine::getInstance()->playEffect(file, 1.0f);
}

void GameModel::resetForTests() {
    GameModel* m = shareModel();
    m->music = m->sound = m->isContinue = m->isRetry = m->isNewStart = m->isReview = false;
    m->language = m->gameMode = m->coins = m->playCount = 0;
    m->stage = m->stageScore = m->tempStage = m->tempStageScore = m->lastTargetScore = 0;
    m->bestMoveScore = m->lastMoveScore = m->bestTimeScore = m->lastTimeScore = m->score = 0;
    m->level = m->currLevel = m->levelLimitType = m->levelStars = m->levelUsed = m->totalStars = 0;
    for (int& v : m->iStar) v = 0;
    for (int& v : m->iBoard) v = 0;
    m->isPad = false;
    m->padOffset = 0;
    m->popType = 0;
}
