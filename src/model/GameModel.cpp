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

// A store key, spelled out only when it is needed: the per-move snapshot
// visits every field without making a string.
struct Key {
    const char* pattern;
    int index = -1;  // -1: the pattern is the key
    std::string str() const { return index < 0 ? std::string(pattern) : indexedKey(pattern, index); }
};

}  // namespace

GameModel* GameModel::shareModel() {
    if (!instance) instance = new GameModel();  // lives for the whole process
    return instance;
}

// Every stored field with its key and first-launch default, in the order
// the store is read and written.
template <class Visit>
void GameModel::forEachStored(Visit&& visit) {
    visit(Key{"music"}, music, false);
    visit(Key{"sound"}, sound, true);
    visit(Key{"continue"}, isContinue, false);
    visit(Key{"isReview"}, isReview, false);
    visit(Key{"coins"}, coins, 30);
    visit(Key{"playCount"}, playCount, 0);
    visit(Key{"score"}, score, 0);
    visit(Key{"currLevel"}, currLevel, 0);
    visit(Key{"level"}, level, 0);
    visit(Key{"totalStars"}, totalStars, 0);
    visit(Key{"stage"}, stage, 1);
    visit(Key{"stageScore"}, stageScore, 0);
    visit(Key{"tempStage"}, tempStage, 0);
    visit(Key{"tempStageScore"}, tempStageScore, 0);
    visit(Key{"bestMoveScore"}, bestMoveScore, 0);
    visit(Key{"bestTimeScore"}, bestTimeScore, 0);
    for (int i = 0; i < 100; ++i) visit(Key{"iBoard%d", i}, iBoard[i], 0);
    for (int i = 0; i < 120; ++i) visit(Key{"iStar%d", i}, iStar[i], 0);
    visit(Key{"hints"}, hints, true);
    visit(Key{"dailyBest"}, daily.best, 0);
    visit(Key{"dailyStreak"}, daily.streak, 0);
    visit(Key{"dailyLast"}, daily.lastDay, 0);
    for (int i = 0; i < core::daily::kHistoryDays; ++i) visit(Key{"daily%d", i}, daily.days[size_t(i)], 0);
    visit(Key{"coinsSpent"}, coinsSpent, 0);  // a save from before it was kept: 0
}

namespace {

struct Loader {
    engine::UserDefault* store;
    void operator()(const Key& key, bool& field, bool def) const { field = store->getBoolForKey(key.str(), def); }
    void operator()(const Key& key, int& field, int def) const { field = store->getIntegerForKey(key.str(), def); }
};

struct KeyLister {
    std::vector<std::string>* keys;
    template <class T, class D>
    void operator()(const Key& key, T&, D) const { keys->push_back(key.str()); }
};

// Every stored field as one plain value, in store order.
struct Collector {
    GameModel::StoredValues* out;
    void operator()(const Key&, bool& field, bool) { out->values.push_back(field ? 1 : 0); }
    void operator()(const Key&, int& field, int) { out->values.push_back(field); }
};

// The store's key and kind of each stored value, in store order.
struct StoredKey {
    std::string key;
    bool isBool;
};

struct KeyTable {
    std::vector<StoredKey>* table;
    void operator()(const Key& key, bool&, bool) const { table->push_back({key.str(), true}); }
    void operator()(const Key& key, int&, int) const { table->push_back({key.str(), false}); }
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
    loaded_ = true;
    // Nothing may still be on its way to the store being read. Keys of other
    // versions are kept, but only up to a bound.
    const std::vector<std::string> keys = storedKeys();
    saveWriter().whileIdle([this, &keys] {
        engine::UserDefault::setKnownKeys({keys.begin(), keys.end()});
        forEachStored(Loader{engine::UserDefault::getInstance()});
    });

    clampStored("coins", coins, 0, INT_MAX);
    clampStored("coinsSpent", coinsSpent, 0, INT_MAX);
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

    const std::string dailyFixed = daily.repair();
    if (!dailyFixed.empty()) engine::logMessage("saved daily record (" + dailyFixed + ") is out of range; repaired");

    const std::string fault = boardFault(iBoard, isContinue);
    if (!fault.empty()) {
        engine::logMessage("saved classic board cannot be continued (" + fault +
                           "); the next classic game starts afresh");
        for (int& cell : iBoard) cell = 0;
        isContinue = false;
    }
}

// --- saving ----------------------------------------------------------------------

namespace {

// Never destroyed: the last save may be written while the process ends
// (the application object goes with the other statics).
const std::vector<StoredKey>& storedKeyTable() {
    static const auto* table = [] {
        auto* t = new std::vector<StoredKey>;
        GameModel::shareModel()->forEachStoredField(KeyTable{t});
        return t;
    }();
    return *table;
}

}  // namespace

GameModel::StoredValues GameModel::storedValues() {
    StoredValues v;
    v.values.reserve(storedKeyTable().size());
    forEachStored(Collector{&v});
    return v;
}

void GameModel::writeStored(const StoredValues& v) {
    const std::vector<StoredKey>& keys = storedKeyTable();
    auto* store = engine::UserDefault::getInstance();
    for (size_t i = 0; i < keys.size() && i < v.values.size(); ++i) {
        if (keys[i].isBool)
            store->setBoolForKey(keys[i].key, v.values[i] != 0);
        else
            store->setIntegerForKey(keys[i].key, v.values[i]);
    }
    store->flush();  // the store reports a failed write itself
}

SaveWriter<GameModel::StoredValues>& GameModel::saveWriter() {
    // Never destroyed: the app's own end (and a signal's) still flushes it
    // while the process exits.
    static auto* writer = new SaveWriter<StoredValues>([](const StoredValues& v) { writeStored(v); });
    return *writer;
}

void GameModel::commitSave() {
    // Before the store was read there is nothing of the player's to save, and
    // writing then would put defaults over their saved game.
    if (!loaded_) return;
    const StoredValues now = storedValues();
    if (submitted_ && now == *submitted_) return;
    submitted_ = now;
    saveWriter().submit(now);
}

void GameModel::saveGame() {
    storedKeyTable();  // made on this thread, before any write
    submitted_ = storedValues();
    saveWriter().submit(*submitted_);
    saveWriter().flush();
}

void GameModel::waitForSaves() { saveWriter().stop(); }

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
    saveWriter().stop();
    *shareModel() = GameModel();
}
