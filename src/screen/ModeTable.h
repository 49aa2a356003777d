// The game's modes, one row each: everything the menu, the pause panel, the
// results, the play scene, the host and the automation need to know of a
// mode. GameModel::gameMode holds the number of the mode being played; a
// screen looks its row up here rather than testing the number. The rows
// themselves are the modes' own (modes/Modes.h), handed to this table by the
// program's entry at start-up, so that the layers below the modes read them.
#pragma once

#include <span>
#include <string>

#include "core/PlayState.h"
#include "core/Progress.h"
#include "screen/GameText.h"

namespace engine {
class Scene;
}
class ModeHud;
class SceneFields;

struct ModeRow {
    int gameMode = 0;                       // the number GameModel::gameMode holds
    core::Mode rules = core::Mode::Classic;  // the play core's rules of the mode (core::rulesOf)

    // texts and art; the numbers they show are the rules' own
    TextId title{};                      // menu title, results title, leaderboard section
    int limit = 0;                       // what the title shows: the game's seconds or moves
    TextId description{};                // the menu's line under the title
    int descriptionAmount = 0;           // what the line shows: the most coins or stars
    TextId boardName{};                  // the desktop leaderboard's section title (with `limit`)
    const char* toggleFrames = nullptr;  // stem of the menu toggle's "_n.png" / "_c.png" frames
    const char* backFrames = "btn_exit";  // the pause panel's back button ("_n.png" / "_c.png")
    const char* leaderboard = nullptr;   // leaderboard id of the build

    // what the board does
    bool resumable = false;  // a game in progress is saved and offered again from the menu
    bool clock = false;      // a one-second clock runs while the board is on
    bool goals = false;      // a cleared group counts towards the level's goals

    // start and leave
    engine::Scene* (*newGame)() = nullptr;    // a fresh game: replay from the pause panel or the results
    engine::Scene* (*menuEntry)() = nullptr;  // what the menu's play button opens
    engine::Scene* (*leave)() = nullptr;      // where the pause panel's back button leads

    // The heads-up display over the board (screen/ModeHud.h); null: the
    // board scene draws none of its own for the mode.
    ModeHud* (*newHud)() = nullptr;

    // The stored scores in the player's progress: the best (null: the mode
    // keeps none) and the last, which the results show (null: the mode ends
    // elsewhere than on the results).
    core::ScoreFields scores;
    TextId resultsTitle{};  // formatted with `limit`, or in a mode without one with the failed stage
    int (*rewardCoins)(int score) = nullptr;  // coins a final score earns; null: none

    // What the automation dump shows of the mode's play scene (beside what
    // every board shows); null: nothing more.
    void (*dumpState)(engine::Scene& scene, SceneFields& out) = nullptr;
};

// The rows in the menu's order: classic, timed, moves, adventure, daily.
std::span<const ModeRow> modeRows();
// Makes `rows` the table's.
void useModeRows(std::span<const ModeRow> rows);

// The row of `gameMode`, or null for a number that is no mode.
const ModeRow* findMode(int gameMode);

// The row of the mode being played (GameModel::gameMode), or null.
const ModeRow* currentMode();

// The mode's texts in the game's language, their numbers filled in.
std::string modeTitle(const ModeRow& mode);
std::string modeDescription(const ModeRow& mode);
// The results' title; `stage` is the failed classic stage.
std::string modeResultsTitle(const ModeRow& mode, int stage);
// The leaderboard's section title in `language` (2 Chinese, otherwise English).
std::string modeBoardName(const ModeRow& mode, int language);

// The coins a final score of `mode` earns.
inline int rewardOf(const ModeRow& mode, int score) { return mode.rewardCoins ? mode.rewardCoins(score) : 0; }
