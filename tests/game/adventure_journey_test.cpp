// A player's way through the adventure: main menu, level selection, a level
// won, the next level unlocked and opened, the pause panel back to the grid.
#include "adventure_fixture.h"

#include "engine/nodes/Menu.h"
#include "ui/LevelScene.h"
#include "ui/LevelSprite.h"
#include "ui/MenuScene.h"

namespace {

using adventure::Game;

class AdventureJourney : public Game {};

TEST_F(AdventureJourney, FromTheMenuThroughAWinToTheNextLevel) {
    ASSERT_NE(dynamic_cast<MenuScene*>(running()), nullptr);
    model()->gameMode = 0;
    ASSERT_TRUE(h().tapItem("btn_level_mode_c.png"));
    h().advance(0.1f);
    ASSERT_TRUE(h().tapItem("btn_play_1_n.png"));
    h().advance(0.7f);
    auto* selection = dynamic_cast<LevelScene*>(running());
    ASSERT_NE(selection, nullptr);
    EXPECT_EQ(model()->gameMode, 4);

    h().tap(h().center(selection->levelTiles[0]));
    h().advance(0.7f + 1.9f);  // the fade, then the start banner
    auto* level = dynamic_cast<LevelMode*>(running());
    ASSERT_NE(level, nullptr);
    ASSERT_EQ(level->levelIndex(), 0);

    auto rows = checkerBoard();
    rows[9][0] = rows[9][1] = '1';  // the two stars of colour 1 that level 1 asks for
    layBoard(level, rows);
    tapCell(level, 0, 0);
    ASSERT_NE(panel(), nullptr);
    EXPECT_EQ(model()->levelStars, 3);
    EXPECT_EQ(model()->level, 1);

    ASSERT_TRUE(h().tapItem("btn_next_n.png"));
    h().advance(0.7f + 1.9f);
    auto* next = dynamic_cast<LevelMode*>(running());
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->levelIndex(), 1);

    ASSERT_TRUE(h().tapItem("btn_pause_n.png"));
    h().advance(0.1f);
    ASSERT_TRUE(h().tapItem("btn_stage_n.png"));
    h().advance(0.7f);
    selection = dynamic_cast<LevelScene*>(running());
    ASSERT_NE(selection, nullptr);
    EXPECT_EQ(selection->levelTiles[1]->getImageName(), "level1.png");
    EXPECT_NE(h().findLabel("3/360"), nullptr);
}

}  // namespace
