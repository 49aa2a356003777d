// The automation's `solve N`: the best line for the board on screen, row 0
// at the bottom, each pair a `tapcell` that the game takes as printed.
#include <sstream>
#include <string>
#include <vector>

#include "GameTest.h"
#include "automation/ScriptRunner.h"
#include "core/search/Replay.h"
#include "modes/MoveMode.h"
#include "modes/TargetMode.h"

namespace {

namespace search = lumora::search;

const gametest::BoardRows kRows = {
    "1122334455", "2233445511", "3344551122", "1212121212", "5544332211",
    "1111222233", "3344455512", "2525252525", "4444111133", "1234512345"};

class AutomationSolve : public gametest::GameTest {
protected:
    // Runs lines; standard output, or the error text after "error: ".
    std::string run(const std::vector<std::string>& lines) {
        std::ostringstream out, err;
        automation::ScriptRunner runner(h(), out, err);
        for (const std::string& l : lines)
            if (runner.feed(l) == automation::ScriptRunner::Status::Failed) return "error: " + err.str();
        return out.str();
    }

    search::Board screenBoard() const {
        search::Board b(10, 10);
        for (int r = 0; r < 10; ++r)
            for (int c = 0; c < 10; ++c) b.at(r, c) = uint8_t(currentGameScene->cell(r, c));
        return b;
    }

    // "solve score S moves M" and the pairs of the next line.
    static bool parse(const std::string& text, long long& score, std::vector<search::Move>& moves) {
        std::istringstream in(text);
        std::string head, pairs;
        size_t count = 0;
        if (!std::getline(in, head) || !std::getline(in, pairs)) return false;
        if (std::sscanf(head.c_str(), "solve score %lld moves %zu", &score, &count) != 2) return false;
        std::istringstream p(pairs);
        int row, col;
        char comma;
        while (p >> row >> comma >> col) moves.push_back({row, col});
        return moves.size() == count;
    }
};

TEST_F(AutomationSolve, ClassicLinesPlayAsPrintedAndScoreWhatTheReplaySays) {
    showAs<TargetMode>(1);
    h().advance(2.5f);  // the start banner
    std::vector<std::string> lines = {"setboard"};
    lines.insert(lines.end(), kRows.begin(), kRows.end());
    ASSERT_EQ(run(lines), "");
    const search::Board start = screenBoard();

    const std::string answer = run({"solve 20000"});
    long long score = 0;
    std::vector<search::Move> moves;
    ASSERT_TRUE(parse(answer, score, moves)) << answer;
    ASSERT_FALSE(moves.empty());
    const search::ReplayResult replay = search::replayLine(start, search::RuleSet::Lumora, moves);
    EXPECT_TRUE(replay.legal && replay.ended);
    EXPECT_EQ(replay.score, score);

    // Every move but the last, tapped as printed, leaves the board the replay expects.
    for (size_t i = 0; i + 1 < moves.size(); ++i) {
        ASSERT_EQ(run({"tapcell " + std::to_string(moves[i].row) + " " + std::to_string(moves[i].col), "wait 3"}),
                  "");
        const std::vector<search::Move> played(moves.begin(), moves.begin() + long(i) + 1);
        EXPECT_EQ(screenBoard().cells, search::replayLine(start, search::RuleSet::Lumora, played).board.cells)
            << "after move " << i + 1;
    }
}

TEST_F(AutomationSolve, RefilledModesGetALineWhoseFirstMoveClearsAGroup) {
    showAs<MoveMode>(3, kRows);
    h().advance(2.5f);
    const search::Board start = screenBoard();
    const std::string answer = run({"solve 5000"});
    long long score = 0;
    std::vector<search::Move> moves;
    ASSERT_TRUE(parse(answer, score, moves)) << answer;
    const search::ReplayResult replay = search::replayLine(start, search::RuleSet::LumoraRefill, moves);
    EXPECT_TRUE(replay.legal);
    EXPECT_EQ(replay.score, score);
    ASSERT_EQ(run({"tapcell " + std::to_string(moves[0].row) + " " + std::to_string(moves[0].col), "wait 3"}), "");
    EXPECT_NE(screenBoard().cells, start.cells);
}

TEST_F(AutomationSolve, NeedsAPlaySceneAndAWorkBudget) {
    launch();
    EXPECT_NE(run({"solve 100"}).find("solve needs a running play scene"), std::string::npos);
    for (const char* bad : {"solve", "solve 0", "solve -3", "solve lots", "solve 1 2"})
        EXPECT_EQ(run({bad}).rfind("error: ", 0), 0u) << bad;
}

}  // namespace
