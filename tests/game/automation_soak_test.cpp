// A long random game: a bot taps groups, lone stars, empty cells, every
// button it can see, level numbers, presses random keys and controller
// buttons (arrows, Enter, Escape, undo, redo, a new game, the hint, the
// sound), moves the mouse over the board, and sends the app to the
// background and back, often while animations run. After every settled move the board
// arrays, the tiles and starVector agree, and the model stays sound.
// LUMORA_SOAK_MOVES sets the number of board taps (default 10000),
// LUMORA_SOAK_SEED the bot's random seed (default 2024).
#include <cstdlib>
#include <map>
#include <random>
#include <set>
#include <sstream>

#include "GameTest.h"
#include "automation/ScriptRunner.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Menu.h"
#include "engine/platform/HostCalls.h"
#include "modes/LevelMode.h"
#include "modes/MoveMode.h"
#include "modes/TargetMode.h"
#include "modes/TimeMode.h"

namespace {

using gametest::boardAgrees;

uint32_t soakSeed() {
    const char* env = std::getenv("LUMORA_SOAK_SEED");
    return env ? uint32_t(std::strtoul(env, nullptr, 10)) : 2024u;
}

int soakMoves() {
    const char* env = std::getenv("LUMORA_SOAK_MOVES");
    int n = env ? std::atoi(env) : 0;
    return n > 0 ? n : 10000;
}

::testing::AssertionResult modelIsSound(const GameModel& m) {
    if (m.coins < 0) return ::testing::AssertionFailure() << "coins " << m.coins;
    if (m.stage < 1) return ::testing::AssertionFailure() << "stage " << m.stage;
    if (m.level < 0 || m.level > 120 || m.currLevel < 0 || m.currLevel > 119)
        return ::testing::AssertionFailure() << "level " << m.level << " currLevel " << m.currLevel;
    int stars = 0;
    for (int s : m.iStar) {
        if (s < 0 || s > 3) return ::testing::AssertionFailure() << "a level with " << s << " stars";
        stars += s;
    }
    if (stars != m.totalStars)
        return ::testing::AssertionFailure() << "totalStars " << m.totalStars << " but the levels hold " << stars;
    for (int v : m.iBoard)
        if (v < 0 || v > 5) return ::testing::AssertionFailure() << "saved board holds " << v;
    if (m.bestTimeScore < m.lastTimeScore || m.bestMoveScore < m.lastMoveScore)
        return ::testing::AssertionFailure() << "a last score above the best";
    if (m.stageScore < 0 || m.lastTargetScore < 0) return ::testing::AssertionFailure() << "negative score";
    return ::testing::AssertionSuccess();
}

// Nothing moving on the board and no group being cleared.
bool settled(const GameScene& s) {
    if (!s.selectedStars.empty()) return false;
    for (ChessSprite* t : s.starVector)
        if (t->getNumberOfRunningActions() > 0) return false;
    return true;
}

class Bot {
public:
    Bot(engine::Harness& h, uint32_t seed) : h_(h), rng_(seed) {}

    int chance(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    float seconds(float max) { return std::uniform_real_distribution<float>(0, max)(rng_); }

    // Taps a visible, enabled menu item at random; false when there is none.
    bool tapAnyItem() {
        auto items = h_.findAll([](engine::Node* n) {
            auto* item = dynamic_cast<engine::MenuItem*>(n);
            auto* menu = item ? dynamic_cast<engine::Menu*>(item->getParent()) : nullptr;
            if (!menu || !item->isEnabled() || !menu->isEnabled()) return false;
            for (engine::Node* p = n; p; p = p->getParent())
                if (!p->isVisible()) return false;
            return true;
        });
        if (items.empty()) return false;
        h_.tap(h_.center(items[size_t(chance(int(items.size())))]));
        return true;
    }

    bool tapAnyLabel() {
        auto labels = h_.findAll([](engine::Node* n) { return dynamic_cast<engine::Label*>(n) != nullptr; });
        if (labels.empty()) return false;
        h_.tap(h_.center(labels[size_t(chance(int(labels.size())))]));
        return true;
    }

    // One tap on the board: mostly on a group, sometimes on a lone star or
    // an empty cell. Returns true when a tap was made.
    bool tapBoard(GameScene& s) {
        std::vector<std::pair<int, int>> groups, lone, empty;
        for (int r = 0; r < 10; ++r)
            for (int c = 0; c < 10; ++c) {
                int t = s.cell(r, c);
                if (!t) { empty.push_back({r, c}); continue; }
                bool pair = (r > 0 && s.cell(r - 1, c) == t) || (r < 9 && s.cell(r + 1, c) == t) ||
                            (c > 0 && s.cell(r, c - 1) == t) || (c < 9 && s.cell(r, c + 1) == t);
                (pair ? groups : lone).push_back({r, c});
            }
        int pick = chance(10);
        auto& from = (pick < 7 && !groups.empty()) ? groups : (pick < 9 && !lone.empty()) ? lone
                     : !empty.empty() ? empty : groups;
        if (from.empty()) return false;
        auto [r, c] = from[size_t(chance(int(from.size())))];
        h_.tap(s.cellPosition(r, c));
        lastCell_ = {r, c};
        return true;
    }

    // A key or a controller button, as a player at a desk presses them.
    void pressAnyKey(automation::ScriptRunner& runner) {
        static const char* const kKeys[] = {
            "Left", "Right", "Up", "Down", "Left", "Right", "Up", "Down", "Return", "space", "Keypad Enter",
            "Tab", "shift+Tab", "Escape", "m", "h", "ctrl+z", "Backspace", "ctrl+y", "shift+ctrl+z", "F11", "a",
        };
        const int pick = chance(int(std::size(kKeys)) + 8);
        if (pick < int(std::size(kKeys))) {
            runner.feed(std::string("key ") + kKeys[pick]);
        } else if (pick == int(std::size(kKeys))) {
            if (chance(10) == 0) runner.feed("key ctrl+n");  // rare: it ends the game being played
        } else if (pick < int(std::size(kKeys)) + 4) {
            static const engine::KeyCode kPad[] = {engine::key::PadA, engine::key::PadB, engine::key::PadStart,
                                                   engine::key::PadY};
            engine::KeyEvent e;
            e.code = kPad[chance(4)];
            h_.key(e);
        } else {
            runner.feed("hover " + std::to_string(chance(1000)) + " " + std::to_string(chance(1800)));
        }
    }

    // The automation's `tapcell` on a cell whose star was just tapped (often
    // cleared and freed by now) or on an empty cell, as a script would.
    void scriptTapCell(automation::ScriptRunner& runner, const GameScene& s) {
        std::pair<int, int> cell = lastCell_;
        if (chance(2)) {
            std::vector<std::pair<int, int>> empty;
            for (int r = 0; r < 10; ++r)
                for (int c = 0; c < 10; ++c)
                    if (!s.cell(r, c)) empty.push_back({r, c});
            if (!empty.empty()) cell = empty[size_t(chance(int(empty.size())))];
        }
        runner.feed("tapcell " + std::to_string(cell.first) + " " + std::to_string(cell.second));
    }

private:
    engine::Harness& h_;
    std::mt19937 rng_;
    std::pair<int, int> lastCell_{0, 0};
};

class Soak : public gametest::GameTest {};

}  // namespace

TEST_F(Soak, RandomPlayInEveryModeKeepsBoardAndModelSound) {
    engine::HarnessOptions o;
    o.screenshots = false;
    o.seed = 12345;
    launch(o);
    Bot bot(h(), soakSeed());
    std::ostringstream scriptOut, scriptErrors;
    automation::ScriptRunner runner(h(), scriptOut, scriptErrors);
    const int total = soakMoves();
    int moves = 0, checked = 0, modeStarts[5] = {}, lowCoins = 0;

    auto startMode = [&](int mode) {
        model().gameMode = mode;
        GameScene* s = nullptr;
        if (mode == 1) s = TargetMode::createScene();
        if (mode == 2) s = TimeMode::createScene();
        if (mode == 3) s = MoveMode::createScene();
        if (mode == 4) {
            model().currLevel = bot.chance(std::min(model().level + 1, 120));
            s = LevelMode::createScene();
        }
        ASSERT_NE(s, nullptr);
        engine::Director::getInstance()->replaceScene(s);
        h().advance(0.1f);
        ++modeStarts[mode];
    };

    int sinceBoard = 0;
    std::map<std::string, int> scenes;  // frames spent on each screen
    std::set<std::string> layers;
    for (int step = 0; moves < total; ++step) {
        ASSERT_LT(step, total * 20) << "the bot is stuck";
        if (moves % (total / 8 + 1) == 0 && sinceBoard == 0) startMode(1 + (moves / (total / 8 + 1)) % 4);

        auto* play = dynamic_cast<GameScene*>(engine::Director::getInstance()->getRunningScene());
        // Rewards are rare, so the coins also run low and items ask for adverts.
        const int action = bot.chance(1000);
        if (play && action < 760) {
            if (bot.tapBoard(*play)) ++moves;
            sinceBoard = 0;
        } else if (play && action < 800) {
            bot.scriptTapCell(runner, *play);
            ++moves;
            sinceBoard = 0;
        } else if (action < 930) {
            bot.tapAnyItem();
        } else if (action < 960) {
            bot.tapAnyLabel();
        } else if (action < 995) {
            h().background();
            if (bot.chance(2)) h().advance(0.5f);  // the frame loop is stopped: nothing moves
            h().foreground();
        } else {
            engine::HostCalls::getInstance()->callNative("AdManage", "setCoins");
        }
        // Keys beside the taps, now and then several in one frame.
        for (int k = bot.chance(3) == 0 ? 1 + bot.chance(3) : 0; k > 0; --k) bot.pressAnyKey(runner);
        // Sometimes the next tap lands in the middle of the animation.
        h().advance(bot.chance(3) == 0 ? bot.seconds(0.3f) : bot.seconds(1.5f));

        // Outside a play scene for long: go back to playing.
        if (!play && ++sinceBoard > 25) {
            const char* names[] = {"", "TargetMode", "TimeMode", "MoveMode", "LevelMode"};
            int least = 1;
            for (int m = 2; m <= 4; ++m)
                if (scenes[names[m]] < scenes[names[least]]) least = m;
            startMode(least);
            sinceBoard = 0;
        }

        engine::Scene* running = engine::Director::getInstance()->getRunningScene();
        if (running) {
            ++scenes[running->className()];
            for (engine::Node* n : running->getChildren())
                if (n->className().find("Layer") != std::string::npos) layers.insert(n->className());
        }
        play = dynamic_cast<GameScene*>(running);
        if (play && settled(*play) && !engine::Director::getInstance()->isInTransition()) {
            ASSERT_TRUE(boardAgrees(*play)) << "after " << moves << " moves, step " << step;
            ++checked;
        }
        ASSERT_TRUE(modelIsSound(model())) << "after " << moves << " moves, step " << step;
        if (play) {
            ASSERT_GE(play->state.coins, 0);
            ASSERT_TRUE(core::noStarFloats(play->state.board)) << "after " << moves << " moves";
        }
        lowCoins += model().coins < 3;
        h().takeHostCalls();
        h().takeSounds();
    }
    EXPECT_EQ(scriptErrors.str(), "");  // every key, hover and tapcell line was taken
    for (int mode = 1; mode <= 4; ++mode) EXPECT_GT(modeStarts[mode], 0) << "mode " << mode;
    EXPECT_GT(checked, total / 4) << "too few settled boards were checked";
    RecordProperty("moves", moves);
    RecordProperty("settled_checks", checked);
    std::printf("soak: %d board taps, %d settled boards checked, %d coins at the end, %d steps short of coins\n",
                moves, checked, model().coins, lowCoins);
    for (const auto& [name, n] : scenes) std::printf("  %s: %d steps\n", name.c_str(), n);
    for (const auto& name : layers) std::printf("  layer %s seen\n", name.c_str());
    for (const char* screen : {"MenuScene", "TargetMode", "TimeMode", "MoveMode", "LevelMode"})
        EXPECT_GT(scenes[screen], 0) << screen << " was never played";
}
