// The level selection: the grid of 120 tiles, locks, stars, the total, the
// initial scroll, taps versus drags and the exit button.
#include "adventure_fixture.h"

#include "engine/nodes/ScrollView.h"
#include "engine/nodes/Sprite.h"
#include "ui/LevelScene.h"
#include "ui/LevelSprite.h"
#include "ui/MenuScene.h"

namespace {

using adventure::Game;

class LevelSelect : public Game {
protected:
    LevelScene* openSelection() {
        LevelScene* scene = LevelScene::createScene();
        EXPECT_NE(scene, nullptr);
        engine::Director::getInstance()->replaceScene(scene);
        h().step(1.0f / 60);
        h().takeSounds();
        return scene;
    }

    static std::string stripFrame(LevelSprite* tile) {
        for (engine::Node* n : tile->getChildren())
            if (auto* s = dynamic_cast<engine::Sprite*>(n))
                if (s->getImageName().rfind("levelstar", 0) == 0) return s->getImageName();
        return "";
    }

    // The centre of a tile on the screen.
    engine::Vec2 onScreen(LevelSprite* tile) { return h().center(tile); }
};

TEST_F(LevelSelect, GridOfThirtyRowsOfFour) {
    LevelScene* scene = openSelection();
    const float W = engine::Director::getInstance()->getVisibleSize().width;
    for (int i = 0; i < 120; ++i) {
        LevelSprite* tile = scene->levelTiles[i];
        ASSERT_NE(tile, nullptr);
        EXPECT_EQ(tile->levelIndex, i);
        const engine::Size s = tile->getContentSize();
        const int r = i / 4, c = i % 4;
        EXPECT_FLOAT_EQ(tile->getPositionX(), c * (s.width + 42) + (W - 3 * (s.width + 42)) / 2) << i;
        EXPECT_FLOAT_EQ(tile->getPositionY(), (r + 1) * (s.height + 84) - (s.height + 84) / 2) << i;
        EXPECT_FLOAT_EQ(tile->getScale(), 0.75f);
    }
    EXPECT_NE(h().findLabel("120"), nullptr);
    EXPECT_NE(h().findLabel("SELECT  STAGE"), nullptr);
}

TEST_F(LevelSelect, NewPlayerSeesOneOpenLevelAndNoStars) {
    LevelScene* scene = openSelection();
    EXPECT_EQ(scene->levelTiles[0]->getImageName(), "level1.png");
    for (int i = 1; i < 120; ++i) EXPECT_EQ(scene->levelTiles[i]->getImageName(), "level2.png") << i;
    EXPECT_EQ(stripFrame(scene->levelTiles[0]), "levelstar0.png");
    EXPECT_NE(h().findLabel("0/360"), nullptr);
    EXPECT_EQ(scene->scrollView->getContentOffset(), engine::Vec2(0, 0));
}

TEST_F(LevelSelect, ProgressShowsLocksStarsAndTheStoredTotal) {
    model()->level = 5;
    model()->iStar[0] = 3;
    model()->iStar[1] = 1;
    model()->iStar[4] = 2;
    model()->totalStars = 17;  // shown as stored
    LevelScene* scene = openSelection();
    for (int i = 0; i <= 5; ++i) EXPECT_EQ(scene->levelTiles[i]->getImageName(), "level1.png") << i;
    EXPECT_EQ(scene->levelTiles[6]->getImageName(), "level2.png");
    EXPECT_EQ(stripFrame(scene->levelTiles[0]), "levelstar3.png");
    EXPECT_EQ(stripFrame(scene->levelTiles[1]), "levelstar1.png");
    EXPECT_EQ(stripFrame(scene->levelTiles[4]), "levelstar2.png");
    EXPECT_EQ(stripFrame(scene->levelTiles[5]), "levelstar0.png");
    EXPECT_NE(h().findLabel("17/360"), nullptr);
}

TEST_F(LevelSelect, InitialScrollIsThreeRowsPerTwelveUnlockedLevels) {
    struct Case { int level, rows; };
    for (Case c : {Case{0, 0}, Case{11, 0}, Case{12, 3}, Case{23, 3}, Case{24, 6}, Case{59, 12}, Case{107, 24}}) {
        model()->level = c.level;
        LevelScene* scene = LevelScene::createScene();
        ASSERT_NE(scene, nullptr);
        const float pitch = scene->levelTiles[0]->getContentSize().height + 84;
        EXPECT_FLOAT_EQ(scene->scrollView->getContentOffset().y, -pitch * c.rows) << "level " << c.level;
    }
}

TEST_F(LevelSelect, FromLevel108TheGridStartsAtItsTopRowAndStaysThere) {
    for (int level : {108, 119}) {
        model()->level = level;
        LevelScene* scene = LevelScene::createScene();
        ASSERT_NE(scene, nullptr);
        const float top = scene->scrollView->minContainerOffset().y;
        const float pitch = scene->levelTiles[0]->getContentSize().height + 84;
        EXPECT_GT(top, -27 * pitch);  // three rows per twelve levels would pass the top
        EXPECT_FLOAT_EQ(scene->scrollView->getContentOffset().y, top) << "level " << level;
    }
    model()->level = 119;
    LevelScene* scene = openSelection();
    const float atStart = scene->scrollView->getContentOffset().y;
    h().advance(1.0f);  // the fade in, and longer
    EXPECT_FLOAT_EQ(scene->scrollView->getContentOffset().y, atStart);
    EXPECT_FLOAT_EQ(scene->scrollView->getContentOffset().y, scene->scrollView->minContainerOffset().y);
    const float top = scene->scrollView->getPositionY() + scene->scrollView->getViewSize().height;
    EXPECT_LT(h().center(scene->levelTiles[119]).y, top);
}

TEST_F(LevelSelect, TapOnAnUnlockedTileOpensItsLevel) {
    model()->level = 2;
    LevelScene* scene = openSelection();
    h().tap(onScreen(scene->levelTiles[2]));
    h().advance(0.7f);
    EXPECT_EQ(model()->currLevel, 2);
    auto* level = dynamic_cast<LevelMode*>(running());
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->levelIndex(), 2);
    EXPECT_TRUE(played(h().takeSounds(), "s_button.mp3"));
}

TEST_F(LevelSelect, TapOnALockedTileDoesNothing) {
    LevelScene* scene = openSelection();
    model()->currLevel = 0;
    h().tap(onScreen(scene->levelTiles[1]));
    h().advance(0.7f);
    EXPECT_EQ(running(), scene);
    EXPECT_EQ(model()->currLevel, 0);
    EXPECT_TRUE(h().takeSounds().empty());
}

TEST_F(LevelSelect, MovingMoreThanEightUnitsIsADrag) {
    // Sideways, so that the vertical grid itself stays put.
    struct Case { engine::Vec2 by; bool opens; };
    const Case cases[] = {
        {{9, 0}, false}, {{0, 9}, false}, {{-9, 0}, false},
        {{8, 0}, true},  {{8, 8}, true},
    };
    for (const Case& c : cases) {
        LevelScene* scene = openSelection();
        const engine::Vec2 p = onScreen(scene->levelTiles[0]);
        h().press(p);
        h().step(1.0f / 60);
        h().move(p + c.by);
        h().step(1.0f / 60);
        h().move(p);  // back onto the tile's centre before lifting
        h().step(1.0f / 60);
        h().release(p);
        h().advance(0.7f);
        EXPECT_EQ(dynamic_cast<LevelMode*>(running()) != nullptr, c.opens) << c.by.x << "," << c.by.y;
    }
}

TEST_F(LevelSelect, ASlowDragThatScrollsTheGridOpensNothing) {
    // The grid follows the finger, so the finger stays over the same tile
    // in the grid's own coordinates; it is still a drag.
    model()->level = 119;
    LevelScene* scene = openSelection();
    scene->scrollView->setContentOffset(engine::Vec2(0, -2000));
    h().step(1.0f / 60);
    LevelSprite* tile = scene->levelTiles[33];
    engine::Vec2 p = onScreen(tile);
    h().press(p);
    h().step(1.0f / 60);
    for (int i = 0; i < 12; ++i) {
        p = p + engine::Vec2(0, -4);
        h().move(p);
        h().step(1.0f / 60);
    }
    const float offsetAfterDrag = scene->scrollView->getContentOffset().y;
    h().release(p);
    h().advance(0.7f);
    EXPECT_LT(offsetAfterDrag, -2000);  // the grid did scroll
    EXPECT_EQ(running(), scene);
}

TEST_F(LevelSelect, ATapAfterADragStillOpens) {
    LevelScene* scene = openSelection();
    const engine::Vec2 p = onScreen(scene->levelTiles[0]);
    h().press(p);
    h().step(1.0f / 60);
    h().move(p + engine::Vec2(40, 0));
    h().step(1.0f / 60);
    h().release(p + engine::Vec2(40, 0));
    h().advance(0.2f);
    ASSERT_EQ(running(), scene);
    h().tap(p);
    h().advance(0.7f);
    EXPECT_NE(dynamic_cast<LevelMode*>(running()), nullptr);
}

TEST_F(LevelSelect, TilesScrolledOutOfTheWindowTakeNoTaps) {
    model()->level = 119;
    LevelScene* scene = openSelection();
    scene->scrollView->setContentOffset(engine::Vec2(0, 0));
    // A tile above the window, under the title and the total, is clipped away.
    const float top = scene->scrollView->getPositionY() + scene->scrollView->getViewSize().height;
    const float H = engine::Director::getInstance()->getVisibleSize().height;
    LevelSprite* hidden = nullptr;
    for (LevelSprite* tile : scene->levelTiles) {
        const float y = onScreen(tile).y;
        if (tile->levelIndex % 4 == 3 && y > top + 10 && y < H) { hidden = tile; break; }
    }
    ASSERT_NE(hidden, nullptr);
    h().tap(onScreen(hidden));
    h().advance(0.7f);
    EXPECT_EQ(running(), scene);
}

TEST_F(LevelSelect, TilesFadeOutAtTheWindowsEdgesAsTheGridScrolls) {
    LevelScene* scene = openSelection();
    engine::ScrollView* view = scene->scrollView;
    const float pitch = scene->tilePitch;
    ASSERT_GT(pitch, 0);
    const float window = view->getViewSize().height;
    // How far a tile's centre is inside the window, in rows.
    auto inside = [&](int i) {
        const float y = scene->levelTiles[i]->getPositionY() + view->getContentOffset().y;
        return std::min(y, window - y) / pitch;
    };
    auto opacity = [&](int i) { return int(scene->levelTiles[i]->getOpacity()); };
    // The tiles take their strength when the grid is drawn.
    auto draw = [&] { ASSERT_TRUE(h().screenshot(h().dataDir() + "/levels.png")); };
    for (float offset : {0.0f, -pitch / 3, -pitch * 2.3f, -pitch * 7.6f}) {
        view->setContentOffset({0, offset});
        draw();
        int faded = 0;
        for (int i = 0; i < 120; ++i) {
            const float rows = inside(i);
            if (rows >= 0.5f) EXPECT_EQ(opacity(i), 255) << i << " at " << offset;
            else if (rows <= 0) EXPECT_EQ(opacity(i), 0) << i << " at " << offset;
            else EXPECT_NEAR(opacity(i), 255 * rows * 2, 1) << i << " at " << offset;
            faded += rows > 0 && rows < 0.5f;
        }
        if (offset == 0) EXPECT_EQ(faded, 4) << "the top row in view is part-way out at rest";
    }
    view->setContentOffset({0, 0});
    draw();
    for (int i = 0; i < 4; ++i) EXPECT_EQ(opacity(i), 255) << "the bottom row at rest is whole";
    EXPECT_TRUE(scene->levelTiles[0]->isCascadeOpacityEnabled()) << "its number and stars fade with it";
}

TEST_F(LevelSelect, ExitReturnsToTheMainMenu) {
    openSelection();
    ASSERT_TRUE(h().tapItem("btn_exit_n.png"));
    h().advance(0.7f);
    EXPECT_NE(dynamic_cast<MenuScene*>(running()), nullptr);
}

TEST_F(LevelSelect, ChineseChangesOnlyTheTitle) {
    launchWith(adventure::options({1080, 1920}, engine::LanguageType::CHINESE));
    model()->totalStars = 4;
    openSelection();
    EXPECT_NE(h().findLabel("选 择 关 卡"), nullptr);
    EXPECT_NE(h().findLabel("4/360"), nullptr);
    EXPECT_NE(h().findLabel("1"), nullptr);
}

}  // namespace
