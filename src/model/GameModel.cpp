#include "model/GameModel.h"

#include <cstdio>
#include <string>

#include "engine/platform/Audio.h"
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

void GameModel::loadGame() {
    forEachStored(Loader{engine::UserDefault::getInstance()});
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
