// The automation's `tapcell` on a cell whose star was just cleared taps that
// empty place, as a finger would; no lookup ever reaches a freed tile (the
// sanitizer build runs this).
#include <gtest/gtest.h>

#include <sstream>

#include "GameTest.h"
#include "automation/BoardEdit.h"
#include "automation/ScriptRunner.h"

namespace {

class AutomationTapCell : public gametest::GameTest {
protected:
    std::string run(const std::vector<std::string>& lines) {
        std::ostringstream out, err;
        automation::ScriptRunner runner(h(), out, err);
        for (const std::string& l : lines)
            if (runner.feed(l) == automation::ScriptRunner::Status::Failed) return err.str();
        return "";
    }
};

}  // namespace

TEST_F(AutomationTapCell, ASecondTapOnAClearedCellTapsTheEmptyPlace) {
    // A pair in the top row: clearing it moves nothing, so its cells stay empty.
    gametest::BoardRows rows;
    for (int r = 0; r < 10; ++r) rows.push_back(r % 2 ? "1212121212" : "2121212121");
    rows[0][0] = rows[0][1] = '3';
    rows[9][8] = rows[9][9] = '4';  // a second pair, so the board goes on
    GameScene* s = showBoard(rows);
    EXPECT_EQ(run({"tapcell 9 0", "tapcell 9 0", "wait 1", "tapcell 9 0", "tapcell 9 1", "wait 1"}), "");
    EXPECT_EQ(s->cell(9, 0), 0);
    EXPECT_EQ(s->cell(9, 1), 0);
    EXPECT_EQ(s->starVector.size(), 98u);
    EXPECT_EQ(s->state.score, 20) << "taps on the empty place do nothing";
    // The place of an empty cell is the cell's place on the board.
    const engine::Vec2 at = automation::cellCenter(h(), *s, 9, 0);
    const engine::Vec2 want = s->convertToWorldSpace(s->cellPosition(9, 0));
    EXPECT_FLOAT_EQ(at.x, want.x);
    EXPECT_FLOAT_EQ(at.y, want.y);
}
