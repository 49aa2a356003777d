// The pause panel's four buttons in every mode.
#include "classic_fixture.h"

#include "modes/LevelMode.h"
#include "modes/MoveMode.h"
#include "modes/TimeMode.h"
#include "ui/LevelScene.h"
#include "ui/MenuScene.h"
#include "ui/PauseLayer.h"
#include "ui/PopLayer.h"
#include "engine/input/FocusRing.h"
#include "screen/Settings.h"

using namespace classic_test;

class PausePanel : public ClassicTest {
protected:
    void SetUp() override { launchGame(); }

    // A game of `mode` past its start, with the pause panel open.
    GameScene* pausedGame(int mode) {
        model().gameMode = mode;
        model().currLevel = 1;
        GameScene* scene = nullptr;
        switch (mode) {
            case 1: scene = enterStage(lastPairBoard(), 6, 11000); break;
            case 2: scene = TimeMode::createScene(); break;
            case 3: scene = MoveMode::createScene(); break;
            case 4: scene = LevelMode::createScene(); break;
        }
        if (!scene) return nullptr;
        if (mode != 1) engine::Director::getInstance()->replaceScene(scene);
        harness->advance(3.0f);
        harness->takeHostCalls();
        scene->menuPauseCallback(nullptr);
        harness->step(1.0f / 60);
        return scene;
    }
    PauseLayer* panel(GameScene* scene) const { return findChild<PauseLayer>(scene); }
};

TEST_F(PausePanel, OpensOverTheGameWithItsInterstitial) {
    GameScene* scene = pausedGame(1);
    ASSERT_NE(scene, nullptr);
    ASSERT_NE(panel(scene), nullptr);
    EXPECT_EQ(countCalls(harness->takeHostCalls(), "showInters"), 1);
    EXPECT_FALSE(scene->touchListener->isEnabled());
    EXPECT_NE(harness->findLabel("BASIC RULES :"), nullptr);
    EXPECT_NE(harness->findLabel("NOT CONNECTED"), nullptr);
}

TEST_F(PausePanel, ContinueClosesThePanelInEveryMode) {
    for (int mode = 1; mode <= 4; ++mode) {
        GameScene* scene = pausedGame(mode);
        ASSERT_NE(scene, nullptr) << "mode " << mode;
        ASSERT_TRUE(harness->tapItem("btn_continue_n.png")) << "mode " << mode;
        harness->step(1.0f / 60);
        EXPECT_EQ(panel(scene), nullptr) << "mode " << mode;
        EXPECT_EQ(running(), scene);
        EXPECT_TRUE(scene->touchListener->isEnabled()) << "mode " << mode;
        EXPECT_TRUE(scene->gameMenu->isEnabled()) << "mode " << mode;
    }
}

TEST_F(PausePanel, BackLeadsToTheMenuOrTheLevelSelection) {
    for (int mode = 1; mode <= 4; ++mode) {
        ASSERT_NE(pausedGame(mode), nullptr);
        const char* frame = mode == 4 ? "btn_stage_n.png" : "btn_exit_n.png";
        EXPECT_EQ(harness->findItem(mode == 4 ? "btn_exit_n.png" : "btn_stage_n.png"), nullptr);
        ASSERT_TRUE(harness->tapItem(frame)) << "mode " << mode;
        harness->advance(0.6f);
        if (mode == 4)
            EXPECT_NE(showing<LevelScene>(), nullptr);
        else
            EXPECT_NE(showing<MenuScene>(), nullptr) << "mode " << mode;
    }
}

TEST_F(PausePanel, LeavingAClassicGameKeepsItForTheContinueDialog) {
    ASSERT_NE(pausedGame(1), nullptr);
    ASSERT_TRUE(harness->tapItem("btn_exit_n.png"));
    harness->advance(0.6f);
    EXPECT_TRUE(model().isContinue);
    ASSERT_TRUE(harness->tapItem("btn_play_1_n.png"));
    harness->step(1.0f / 60);
    EXPECT_NE(harness->findLabel("CONTINUE GAME AT STAGE 6 ?"), nullptr);
}

TEST_F(PausePanel, ReplayStartsEveryModeAgain) {
    GameScene* classic = pausedGame(1);
    ASSERT_NE(classic, nullptr);
    model().tempStageScore = 9000;
    ASSERT_TRUE(harness->tapItem("btn_replay_n.png"));
    harness->step(1.0f / 60);
    ASSERT_TRUE(harness->tapItem("btn_tick_n.png"));  // the game has a score: asked first
    harness->advance(0.6f);
    TargetMode* fresh = showing<TargetMode>();
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, classic);
    EXPECT_EQ(fresh->stage(), 1);
    EXPECT_EQ(fresh->score(), 0);
    EXPECT_EQ(model().stageScore, 0);
    EXPECT_EQ(model().tempStageScore, 0);
    EXPECT_FLOAT_EQ(fresh->startDelay, 0.5f);
    // The paused board is gone: a fresh one was drawn and saved.
    EXPECT_TRUE(model().isContinue);
    int paused[100];
    fillBoard(paused, lastPairBoard());
    EXPECT_NE(fresh->coreBoard(), core::Board::fromSnapshot(paused));

    const struct { int mode; const char* name; } others[] = {{2, "TimeMode"}, {3, "MoveMode"}, {4, "LevelMode"}};
    for (const auto& o : others) {
        GameScene* paused = pausedGame(o.mode);
        ASSERT_NE(paused, nullptr);
        ASSERT_TRUE(harness->tapItem("btn_replay_n.png"));
        harness->advance(0.6f);
        ASSERT_NE(running(), paused) << o.name;
        EXPECT_EQ(running()->className(), o.name);
    }
}

TEST_F(PausePanel, SoundSwitchKeepsThePanelOpen) {
    GameScene* scene = pausedGame(2);
    ASSERT_NE(scene, nullptr);
    model().sound = true;
    ASSERT_TRUE(harness->tapItem("btn_sound_n.png"));
    harness->step(1.0f / 60);
    EXPECT_FALSE(model().sound);
    ASSERT_NE(panel(scene), nullptr);
    EXPECT_EQ(panel(scene)->soundItem->normalImageName(), "btn_sound_c.png");
    ASSERT_TRUE(harness->tapItem("btn_sound_c.png"));
    harness->step(1.0f / 60);
    EXPECT_TRUE(model().sound);
}

namespace {

struct PanelShape {
    const char* name;
    engine::Size frame;
    engine::LanguageType language;
};

const PanelShape kPanelShapes[] = {
    {"phone_en", {1080, 1920}, engine::LanguageType::ENGLISH},
    {"phone_zh", {1080, 1920}, engine::LanguageType::CHINESE},
    {"tablet_en", {1536, 2048}, engine::LanguageType::ENGLISH},
    {"tablet_zh", {1536, 2048}, engine::LanguageType::CHINESE},
};

}  // namespace

class PausePanelLayout : public ClassicTest, public ::testing::WithParamInterface<PanelShape> {
protected:
    void SetUp() override {
        frame = GetParam().frame;
        language = GetParam().language;
        launchGame();
    }
};

// Each item icon stands beside its own line of the items text.
TEST_P(PausePanelLayout, ItemIconsStandBesideTheirLines) {
    TargetMode* scene = enterStage(lastPairBoard(), 3, 0);
    ASSERT_NE(scene, nullptr);
    passBanner();
    scene->menuPauseCallback(nullptr);
    harness->step(1.0f / 60);
    PauseLayer* pause = findChild<PauseLayer>(scene);
    ASSERT_NE(pause, nullptr);

    engine::Label* items = nullptr;
    std::vector<float> icons;
    const char* frames[] = {"btn_bomb_n.png", "btn_paint_n.png", "btn_addMove_n.png", "btn_addTime_n.png",
                            "btn_undo_n.png"};
    constexpr int kLines = 5;
    for (const char* f : frames)
        for (engine::Node* n : pause->getChildren())
            if (auto* s = dynamic_cast<engine::Sprite*>(n); s && s->getImageName() == f) icons.push_back(s->getPositionY());
    for (engine::Node* n : pause->getChildren())
        if (auto* l = dynamic_cast<engine::Label*>(n);
            l && std::count(l->getString().begin(), l->getString().end(), '\n') == kLines - 1)
            items = l;
    ASSERT_NE(items, nullptr);
    ASSERT_EQ(icons.size(), size_t(kLines));

    const float spacing = items->getLineSpacing();
    const float lineHeight = (items->getContentSize().height - (kLines - 1) * spacing) / kLines;
    const engine::Rect box = items->getBoundingBox();
    for (int i = 0; i < kLines; ++i) {
        const float lineCentre = box.maxY() - i * (lineHeight + spacing) - lineHeight / 2;
        EXPECT_NEAR(icons[size_t(i)], lineCentre, 4) << "line " << i + 1;
    }
    // The list, its last line the undo, ends above the panel's buttons.
    engine::MenuItem* resume = harness->findItem("btn_continue_n.png");
    ASSERT_NE(resume, nullptr);
    EXPECT_GT(box.minY(), resume->getBoundingBox().maxY());
}

INSTANTIATE_TEST_SUITE_P(Shapes, PausePanelLayout, ::testing::ValuesIn(kPanelShapes),
                         [](const ::testing::TestParamInfo<PanelShape>& info) { return std::string(info.param.name); });

// A new game (the replay button, Ctrl+N) asks first when the game has a
// score: the tick and close buttons of the other dialogs, the focus on close.
// Closing goes back to where the question came from; the tick starts the new
// game, and a classic game given up has its score ranked as a finished one's.
TEST_F(PausePanel, ANewGameAsksBeforeThrowingAGameWithAScoreAway) {
    for (bool fromPanel : {true, false}) {
        GameScene* classic = pausedGame(1);
        ASSERT_NE(classic, nullptr);
        const int score = classic->state.score;
        ASSERT_GT(score, 0);
        if (fromPanel) {
            ASSERT_TRUE(harness->tapItem("btn_replay_n.png"));
        } else {
            ASSERT_TRUE(harness->tapItem("btn_continue_n.png"));
            ASSERT_TRUE(harness->key("ctrl+n"));
        }
        harness->step(1.0f / 60);
        PopLayer* pop = findChild<PopLayer>(classic);
        ASSERT_NE(pop, nullptr);
        EXPECT_EQ(pop->popType, PopLayer::kNewGame);
        EXPECT_NE(harness->findLabel("START A NEW GAME?\nTHIS GAME WILL BE LOST."), nullptr);
        EXPECT_FALSE(classic->touchListener->isEnabled());
        EXPECT_FALSE(classic->gameMenu->isEnabled());
        ASSERT_TRUE(harness->key("Down"));  // shows the ring where the focus is
        const engine::FocusTarget* focus = engine::FocusRing::getInstance()->current();
        ASSERT_NE(focus, nullptr);
        EXPECT_EQ(focus->name, "btn_close_n.png") << "the answer that discards nothing";
        EXPECT_FALSE(harness->tapItem("btn_continue_n.png")) << "nothing below answers";
        ASSERT_TRUE(harness->key("Return"));  // close: the game stays
        harness->advance(0.6f);
        EXPECT_EQ(findChild<PopLayer>(classic), nullptr);
        EXPECT_EQ(running(), classic);
        EXPECT_EQ(panel(classic) != nullptr, fromPanel);
        EXPECT_EQ(classic->touchListener->isEnabled(), !fromPanel);
        EXPECT_EQ(classic->state.score, score);
        EXPECT_EQ(countCalls(harness->takeHostCalls(), "upLoadScore"), 0);

        if (fromPanel) ASSERT_TRUE(harness->tapItem("btn_replay_n.png"));
        else ASSERT_TRUE(harness->key("ctrl+n"));
        harness->step(1.0f / 60);
        ASSERT_TRUE(harness->tapItem("btn_tick_n.png"));
        harness->advance(0.6f);
        TargetMode* fresh = showing<TargetMode>();
        ASSERT_NE(fresh, nullptr);
        EXPECT_NE(fresh, classic);
        EXPECT_EQ(fresh->stage(), 1);
        EXPECT_EQ(fresh->state.score, 0);
        const auto calls = harness->takeHostCalls();
        ASSERT_EQ(countCalls(calls, "upLoadScore"), 1);
        for (const auto& c : calls)
            if (c.method == "upLoadScore") {
                EXPECT_EQ(std::get<int>(c.args[0]), score);
                EXPECT_EQ(std::get<std::string>(c.args[1]), settings::kBoardClassic);
            }

        // A fresh game has nothing to lose: Ctrl+N starts another at once.
        harness->advance(3.0f);
        ASSERT_TRUE(harness->key("ctrl+n"));
        harness->step(1.0f / 60);
        EXPECT_EQ(findChild<PopLayer>(fresh), nullptr);
        harness->advance(0.6f);
        EXPECT_NE(showing<TargetMode>(), fresh);
        EXPECT_EQ(countCalls(harness->takeHostCalls(), "upLoadScore"), 0);
    }
}
