// The goal display of each goal type and its progress after cleared groups.
#include "adventure_fixture.h"

#include "Legibility.h"
#include "engine/nodes/Sprite.h"
#include "modes/LevelData.h"

namespace {

using adventure::Game;

const engine::Color4B kGreen(1, 253, 126, 255);
const engine::Color4B kWhite(255, 255, 255, 255);

class LevelGoal : public Game {
protected:
    // The goal's star sprites (not board tiles), left to right.
    std::vector<engine::Sprite*> goalStars(LevelMode* level) {
        std::vector<engine::Sprite*> out;
        const engine::Node* hud = nullptr;  // the goal stars are its display's
        for (engine::Node* n : level->getChildren())
            if (dynamic_cast<AdventureHud*>(n)) hud = n;
        if (!hud) return out;
        for (engine::Node* n : hud->getChildren()) {
            auto* s = dynamic_cast<engine::Sprite*>(n);
            if (!s || dynamic_cast<ChessSprite*>(n)) continue;
            if (s->getImageName().rfind("star", 0) == 0 && s->getImageName() != "star.png") out.push_back(s);
        }
        std::sort(out.begin(), out.end(),
                  [](engine::Sprite* a, engine::Sprite* b) { return a->getPositionX() < b->getPositionX(); });
        return out;
    }
};

TEST_F(LevelGoal, EachGoalTypeShowsItsSlotsAtTheirOffsets) {
    struct Case {
        int level;                    // 1-based, one of each goal type
        std::vector<float> dx;        // goal stars from the centre
        std::vector<int> colours;     // their colours, same order
        std::vector<int> counts;      // the numbers beside them
        bool score;
        float dxs;                    // score label from the tip label (types 3, 5, 7)
        const char* title;
    };
    const Case cases[] = {
        {1, {-78}, {1}, {2}, false, 0, "COLLECT THE STARS"},
        {2, {}, {}, {}, true, 0, "REACH SCORE"},
        {3, {-212, 48}, {2, 3}, {3, 3}, false, 0, "COLLECT THE STARS"},
        {4, {-332, -86}, {3, 4}, {5, 5}, true, 176, "COLLECT AND SCORE"},
        {7, {-284, -24, 226}, {1, 2, 3}, {5, 5, 5}, false, 0, "COLLECT THE STARS"},
        {20, {-412, -186, 40}, {1, 2, 3}, {20, 20, 20}, true, 274, "COLLECT AND SCORE"},
        {35, {-392, -166, 60, 286}, {1, 2, 3, 4}, {25, 25, 25, 25}, false, 0, "COLLECT THE STARS"},
        {44, {-228}, {3}, {60}, true, 86, "COLLECT AND SCORE"},
    };
    const float W = engine::Director::getInstance()->getVisibleSize().width;
    const float H = engine::Director::getInstance()->getVisibleSize().height;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        LevelMode* level = openLevel(c.level - 1, false);
        ASSERT_NE(level, nullptr);
        EXPECT_EQ(level->tipLabel->getString(), c.title);
        auto stars = goalStars(level);
        ASSERT_EQ(stars.size(), c.dx.size());
        for (size_t k = 0; k < stars.size(); ++k) {
            EXPECT_FLOAT_EQ(stars[k]->getPositionX(), W * 0.5f + c.dx[k]);
            EXPECT_FLOAT_EQ(stars[k]->getPositionY(), H * 0.5f + 596);
            EXPECT_EQ(stars[k]->getImageName(), "star" + std::to_string(c.colours[k]) + ".png");
            ASSERT_EQ(stars[k]->getChildrenCount(), 1);
            auto* count = dynamic_cast<engine::Label*>(stars[k]->getChildren()[0]);
            ASSERT_NE(count, nullptr);
            EXPECT_EQ(count->getString(), std::to_string(c.counts[k]));
        }
        if (c.score) {
            ASSERT_NE(level->needLabel1, nullptr);
            EXPECT_EQ(level->needLabel1->getString(), "0/" + std::to_string(kNeed1[c.level - 1]));
            const float tipX = 0.45f * engine::Director::getInstance()->getVisibleSize().width - 12;  // the goal row's anchor
            EXPECT_FLOAT_EQ(level->needLabel1->getPositionX(), tipX + c.dxs);
            EXPECT_EQ(level->needLabel1->getAnchorPoint().x, c.dxs == 0 ? 0.5f : 0.0f);
        }
    }
}

TEST_F(LevelGoal, TypeTwoCountsTheColoursOfSlotsTwoAndThree) {
    LevelMode* level = openLevel(2);  // level 3: 3 of colour 2 and 3 of colour 3
    clearGroup(level, 1, 4);          // slot 1 is free; colour 1 counts for nothing
    EXPECT_EQ(level->need2(), 3);
    EXPECT_EQ(level->need3(), 3);
    clearGroup(level, 2, 3);
    EXPECT_EQ(level->need2(), 0);
    EXPECT_EQ(level->needLabel2->getTextColor(), kGreen);
    EXPECT_FALSE(level->isReached());
    EXPECT_FALSE(played(h().takeSounds(), "s_cheer.mp3"));
    clearGroup(level, 3, 2);
    EXPECT_EQ(level->needLabel3->getString(), "1");
    EXPECT_FALSE(level->isReached());
    clearGroup(level, 3, 2);
    EXPECT_TRUE(level->isReached());
    EXPECT_TRUE(played(h().takeSounds(), "s_cheer.mp3"));
}

TEST_F(LevelGoal, TypeSevenReadsSlotTwoAndTheScore) {
    LevelMode* level = openLevel(43);  // level 44: 60 of colour 3 and 5000 points
    clearGroup(level, 3, 30);          // 4500 points
    EXPECT_EQ(level->need2(), 30);
    EXPECT_EQ(level->needLabel1->getString(), "4500/5000");
    clearGroup(level, 3, 30);          // the colour is done, 9000 points
    EXPECT_EQ(level->need2(), 0);
    EXPECT_TRUE(level->isReached());
}

TEST_F(LevelGoal, AColourCountStopsAtZero) {
    LevelMode* level = openLevel(0);  // level 1: 2 of colour 1
    clearGroup(level, 1, 7);
    EXPECT_EQ(level->need1(), 0);
    EXPECT_EQ(level->needLabel1->getString(), "0");
    EXPECT_EQ(level->needLabel1->getTextColor(), kGreen);
    EXPECT_TRUE(level->isReached());
}

TEST_F(LevelGoal, ScoreTurnsGreenButWaitsForTheColours) {
    LevelMode* level = openLevel(3);  // level 4: 200 points, 5 of colour 3, 5 of colour 4
    clearGroup(level, 1, 7);          // 245 points, no colour of the goal
    EXPECT_EQ(level->needLabel1->getString(), "245/200");
    EXPECT_EQ(level->needLabel1->getTextColor(), kGreen);
    EXPECT_FALSE(level->isReached());
    EXPECT_FALSE(played(h().takeSounds(), "s_cheer.mp3"));
    clearGroup(level, 3, 5);
    EXPECT_FALSE(level->isReached());
    clearGroup(level, 4, 5);
    EXPECT_TRUE(level->isReached());
    EXPECT_TRUE(played(h().takeSounds(), "s_cheer.mp3"));
}

TEST_F(LevelGoal, ColoursDoneFirstWaitForTheScore) {
    LevelMode* level = openLevel(3);  // level 4: 200 points, 5 of colour 3, 5 of colour 4
    clearGroup(level, 3, 3);          // 45 points
    clearGroup(level, 3, 2);          // 65
    clearGroup(level, 4, 5);          // 190: both colours done
    EXPECT_EQ(level->need2(), 0);
    EXPECT_EQ(level->need3(), 0);
    EXPECT_EQ(level->needLabel1->getTextColor(), kWhite);
    EXPECT_FALSE(level->isReached());
    clearGroup(level, 1, 2);          // 210
    EXPECT_TRUE(level->isReached());
}

TEST_F(LevelGoal, ScoreCountsOnPastTheTarget) {
    LevelMode* level = openLevel(1);  // level 2: 120 points
    clearGroup(level, 5, 5);
    EXPECT_EQ(level->needLabel1->getString(), "125/120");
    EXPECT_EQ(level->needLabel1->getTextColor(), kGreen);
    EXPECT_TRUE(level->isReached());
    EXPECT_TRUE(played(h().takeSounds(), "s_cheer.mp3"));
}

TEST_F(LevelGoal, AClearRestoresTheGoalTitle) {
    LevelMode* level = openLevel(0);
    level->tipLabel->setString("PAINT COSTS 2 COINS");
    clearGroup(level, 2, 2);
    EXPECT_EQ(level->tipLabel->getString(), "COLLECT THE STARS");
    EXPECT_EQ(level->need1(), 2);
    EXPECT_FALSE(level->isReached());
    level->tipLabel->setString("CHANGE A STAR COLOR");
    level->paintCancel();
    EXPECT_EQ(level->tipLabel->getString(), "COLLECT THE STARS");
}

}  // namespace

// The goal line has one size on every level, in each language and on each
// screen shape; it keeps clear of the undo button and is never too small to read.
TEST_F(LevelGoal, TheGoalLineKeepsOneLegibleSizeOnEveryLevel) {
    for (engine::Size frame : {engine::Size{1080, 1920}, engine::Size{1536, 2048}})
        for (auto lang : {engine::LanguageType::ENGLISH, engine::LanguageType::CHINESE}) {
            launchWith(adventure::options(frame, lang));
            float first = 0;
            for (int level : {0, 1, 3, 19, 43}) {  // goal types 0, 1, 3, 5, 7
                LevelMode* scene = openLevel(level);
                ASSERT_NE(scene, nullptr);
                ASSERT_TRUE(h().screenshot(h().dataDir() + "/level.png"));  // drawn, as a player sees it
                engine::Label* line = scene->tipLabel;
                EXPECT_EQ(line->getString(), LevelMode::goalTitle(kTarget[level]));
                if (first == 0) first = line->getScale();
                EXPECT_FLOAT_EQ(line->getScale(), first) << "level " << level + 1;
                EXPECT_GE(legibility::pixelsInDefaultWindow(line), legibility::kSmallestText) << "level " << level + 1;
                const engine::Rect text = line->getBoundingBox(), undo = scene->undoItem->getBoundingBox();
                EXPECT_GE(undo.minX() - text.maxX(), 30) << "level " << level + 1 << ": too near the undo button";
            }
        }
}
