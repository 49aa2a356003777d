// Everything that outlives a scene: settings, coins, progress, the saved
// classic board, the screen-shape flags and the results handed between
// screens. Loaded once at launch, written when the app goes to the background.
// What a screen is started with (which pop-up, a retry, a fresh start) is
// passed to that screen, not kept here.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/Daily.h"
#include "core/Progress.h"
#include "model/SaveWriter.h"

class GameModel : public core::Progress {
public:
    static GameModel* shareModel();

    void loadGame();
    // Writes every stored field now, on this thread (the background step, quitting).
    void saveGame();
    // The saved state after a move: handed to the save writer, which writes it
    // soon on its own thread. Nothing is written when no stored field changed.
    void commitSave();
    // Ends the save writer's thread once everything handed to it is written.
    static void waitForSaves();

    // Every stored field in store order, booleans as 0 and 1; as many as
    // forEachStored visits, so a new stored field is one line there.
    struct StoredValues {
        std::vector<int> values;
        bool operator==(const StoredValues&) const = default;
    };
    StoredValues storedValues();
    // Writes a snapshot to the store (on the save writer's thread).
    static void writeStored(const StoredValues& values);
    static SaveWriter<StoredValues>& saveWriter();
    // Element row * 10 + col of iBoard; callers pass 0 <= col, row <= 9.
    void save_board(int value, int col, int row);
    int* get_board() { return iBoard; }
    // Plays the sound once when sound is on.
    void playEffect(const char* file);

    // The player's progress (core::Progress) is the stored part; beside it,
    // what a session holds (see the store keys in GameModel.cpp).
    int language = 0;
    int gameMode = 0;
    bool lastIsNewBest = false;  // the timed or moves game just ended beat the mode's best (not stored)
    core::daily::Record daily;  // the daily board's results
    bool isPad = false;
    float padOffset = 0;

    // Back to the zeroed state of a new process (tests and automation).
    static void resetForTests();
    // The store keys in the order they are read and written.
    static std::vector<std::string> storedKeys();

    template <class Visit>
    void forEachStoredField(Visit&& visit) { forEachStored(visit); }

private:
    GameModel() = default;
    template <class Visit>
    void forEachStored(Visit&& visit);
    std::optional<StoredValues> submitted_;  // the last snapshot handed to the writer
    bool loaded_ = false;                     // loadGame has run
};
