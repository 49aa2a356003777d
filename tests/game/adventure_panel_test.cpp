// The win and lose panel at the end of a level.
#include "adventure_fixture.h"

#include "engine/nodes/Menu.h"
#include "engine/nodes/Sprite.h"
#include "ui/LevelScene.h"

namespace {

using adventure::Game;

class LevelPanel : public Game {
protected:
    // Opens level `index`, then shows the panel as the level's end would.
    WinLayer* showPanel(int index, int stars, int limitType, int used) {
        LevelMode* level = openLevel(index, false);
        if (!level) return nullptr;
        model()->levelStars = stars;
        model()->levelLimitType = limitType;
        model()->levelUsed = used;
        h().takeHostCalls();
        WinLayer* layer = WinLayer::create();
        level->addChild(layer, 100);
        h().step(1.0f / 60);
        return layer;
    }

    std::string ratingFrame(WinLayer* layer) {
        for (engine::Node* n : layer->panelSprite->getChildren())
            if (auto* s = dynamic_cast<engine::Sprite*>(n))
                if (s->getImageName().rfind("bStar", 0) == 0) return s->getImageName();
        return "";
    }

    // The panel's buttons by normal frame, with their x in panel coordinates.
    std::vector<std::pair<std::string, float>> buttons(WinLayer* layer) {
        std::vector<std::pair<std::string, float>> out;
        for (engine::Node* n : layer->panelSprite->getChildren())
            if (auto* menu = dynamic_cast<engine::Menu*>(n))
                for (engine::Node* item : menu->getChildren())
                    if (auto* mi = dynamic_cast<engine::MenuItem*>(item)) {
                        out.emplace_back(mi->normalImageName(), mi->getPositionX());
                        EXPECT_FLOAT_EQ(mi->getPositionY(), 136);
                    }
        return out;
    }
};

TEST_F(LevelPanel, WinShowsRatingTitleMovesUsedAndThreeButtons) {
    WinLayer* layer = showPanel(11, 3, 0, 12);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(ratingFrame(layer), "bStar3.png");
    EXPECT_EQ(layer->titleLabel->getString(), "YOU WON");
    EXPECT_EQ(layer->infoLabel->getString(), "USED 12 MOVES");
    const float pw = layer->panelSprite->getContentSize().width;
    auto b = buttons(layer);
    ASSERT_EQ(b.size(), 3u);
    EXPECT_EQ(b[0].first, "btn_stage_n.png");
    EXPECT_FLOAT_EQ(b[0].second, pw * 0.25f);
    EXPECT_EQ(b[1].first, "btn_next_n.png");
    EXPECT_FLOAT_EQ(b[1].second, pw * 0.5f);
    EXPECT_EQ(b[2].first, "btn_replay_n.png");
    EXPECT_FLOAT_EQ(b[2].second, pw * 0.75f);
    EXPECT_EQ(layer->getOpacity(), 150);
}

TEST_F(LevelPanel, LostSecondsLevelOffersOnlyStageAndReplay) {
    WinLayer* layer = showPanel(4, 0, 1, 12);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(ratingFrame(layer), "bStar0.png");
    EXPECT_EQ(layer->titleLabel->getString(), "TRY AGAIN");
    EXPECT_EQ(layer->infoLabel->getString(), "RUN OUT OF TIME");
    const float pw = layer->panelSprite->getContentSize().width;
    auto b = buttons(layer);
    ASSERT_EQ(b.size(), 2u);
    EXPECT_EQ(b[0].first, "btn_stage_n.png");
    EXPECT_FLOAT_EQ(b[0].second, pw * 0.35f);
    EXPECT_EQ(b[1].first, "btn_replay_n.png");
    EXPECT_FLOAT_EQ(b[1].second, pw * 0.65f);
}

TEST_F(LevelPanel, InfoLineFollowsTheLimitKind) {
    EXPECT_EQ(showPanel(4, 2, 1, 9)->infoLabel->getString(), "USED 9 SECONDS");
    EXPECT_EQ(showPanel(0, 0, 0, 3)->infoLabel->getString(), "RUN OUT OF MOVES");
}

TEST_F(LevelPanel, OneMoveOrSecondReadsInTheSingular) {
    EXPECT_EQ(showPanel(0, 3, 0, 1)->infoLabel->getString(), "USED 1 MOVE");
    EXPECT_EQ(showPanel(4, 3, 1, 1)->infoLabel->getString(), "USED 1 SECOND");
    EXPECT_EQ(showPanel(0, 3, 0, 2)->infoLabel->getString(), "USED 2 MOVES");
    EXPECT_EQ(showPanel(4, 3, 1, 0)->infoLabel->getString(), "USED 0 SECONDS");
}

TEST_F(LevelPanel, InterstitialAfterEveryLossAndMostWins) {
    struct Case { int index, stars; bool advert; };
    const Case cases[] = {
        {0, 3, false}, {10, 1, false}, {4, 2, false},  // levels 1, 11, 5
        {1, 3, true},  {11, 2, true},  {119, 1, true}, // levels 2, 12, 120
        {0, 0, true},  {10, 0, true},                  // losses
    };
    for (const Case& c : cases) {
        showPanel(c.index, c.stars, 0, 1);
        EXPECT_EQ(countCalls(h().takeHostCalls(), "showInters"), c.advert ? 1 : 0)
            << "level " << c.index + 1 << " stars " << c.stars;
    }
}

TEST_F(LevelPanel, NextOpensTheFollowingLevelAndWrapsAfterTheLast) {
    for (auto [from, to] : {std::pair{5, 6}, std::pair{119, 0}}) {
        showPanel(from, 2, 0, 1);
        ASSERT_TRUE(h().tapItem("btn_next_n.png"));
        h().advance(0.7f);
        EXPECT_EQ(model()->currLevel, to);
        auto* next = dynamic_cast<LevelMode*>(running());
        ASSERT_NE(next, nullptr);
        EXPECT_EQ(next->levelIndex(), to);
        EXPECT_TRUE(played(h().takeSounds(), "s_button.mp3"));
    }
}

TEST_F(LevelPanel, ReplayAndStageButtons) {
    showPanel(7, 0, 1, 30);
    ASSERT_TRUE(h().tapItem("btn_replay_n.png"));
    h().advance(0.7f);
    auto* again = dynamic_cast<LevelMode*>(running());
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->levelIndex(), 7);
    EXPECT_EQ(panel(), nullptr);

    showPanel(7, 0, 1, 30);
    ASSERT_TRUE(h().tapItem("btn_stage_n.png"));
    h().advance(0.7f);
    EXPECT_NE(dynamic_cast<LevelScene*>(running()), nullptr);
}

TEST_F(LevelPanel, ChineseTexts) {
    launchWith(adventure::options({1080, 1920}, engine::LanguageType::CHINESE));
    EXPECT_EQ(showPanel(0, 3, 0, 2)->titleLabel->getString(), "恭喜获胜");
    EXPECT_EQ(showPanel(0, 3, 1, 2)->infoLabel->getString(), "你用了 2 秒");
    EXPECT_EQ(showPanel(0, 3, 1, 1)->infoLabel->getString(), "你用了 1 秒");
    EXPECT_EQ(showPanel(0, 3, 0, 1)->infoLabel->getString(), "你用了 1 步");
    WinLayer* lost = showPanel(0, 0, 0, 3);
    EXPECT_EQ(lost->titleLabel->getString(), "再试一次");
    EXPECT_EQ(lost->infoLabel->getString(), "步数用完了");
}

}  // namespace
