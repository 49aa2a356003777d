// The automation mode's `dump` answer and its taps by frame and by text,
// run in process on the virtual clock.
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "GameTest.h"
#include "automation/ScriptRunner.h"
#include "automation/StateDump.h"
#include "modes/LevelMode.h"
#include "modes/MoveMode.h"
#include "modes/TargetMode.h"
#include "modes/TimeMode.h"

namespace {

class AutomationDump : public gametest::GameTest {
protected:
    nlohmann::json dump() {
        const std::string line = automation::dumpState(h());
        nlohmann::json v = nlohmann::json::parse(line, nullptr, false);
        EXPECT_FALSE(v.is_discarded()) << line.substr(0, 200);
        return v;
    }
};

TEST_F(AutomationDump, SceneStateHoldsEachModesOwnMembers) {
    struct Case {
        int mode;
        std::function<GameScene*()> make;
        std::vector<std::string> keys;
    };
    const std::vector<Case> cases = {
        {1, [] { return TargetMode::createScene(); },
         {"score", "stage", "target", "leftIndex", "startDelay", "isReached"}},
        {2, [] { return TimeMode::createScene(); }, {"time", "score"}},
        {3, [] { return MoveMode::createScene(); }, {"moves", "score"}},
        {4, [] { return LevelMode::createScene(); },
         {"levelIndex", "time", "moves", "score", "starNum", "need1", "need2", "need3", "need4",
          "isReached"}},
    };
    launch();
    for (const Case& c : cases) {
        model().gameMode = c.mode;
        model().currLevel = 7;
        GameScene* scene = c.make();
        ASSERT_NE(scene, nullptr);
        show(scene, c.mode);
        h().advance(2.0f);
        const nlohmann::json d = dump();
        const nlohmann::json& state = d["scene_state"];
        SCOPED_TRACE(d["scene"].get<std::string>());
        EXPECT_EQ(d["scene"].get<std::string>(), scene->className());
        for (const std::string& k : c.keys) EXPECT_TRUE(state.contains(k)) << k;
        EXPECT_TRUE(state.contains("coinCount"));  // the play scene's own too
    }
}

bool listsItem(const nlohmann::json& d, const std::string& frame) {
    for (const auto& i : d["items"])
        if (i["frame"].get<std::string>() == frame) return true;
    return false;
}

bool listsLabel(const nlohmann::json& d, const std::string& text) {
    for (const auto& l : d["labels"])
        if (l["text"].get<std::string>() == text) return true;
    return false;
}

// Runs script lines on the harness; the error text when one fails, else "".
std::string runLines(engine::Harness& h, const std::vector<std::string>& lines) {
    std::ostringstream out, err;
    automation::ScriptRunner runner(h, out, err);
    for (const std::string& l : lines)
        if (runner.feed(l) == automation::ScriptRunner::Status::Failed) return err.str();
    return "";
}

// The menu's settings panel waits beside the screen until it is slid in:
// its buttons are neither listed nor tapped until then.
TEST_F(AutomationDump, ButtonsBesideTheScreenAreNotThere) {
    launch();
    h().advance(0.5f);
    nlohmann::json d = dump();
    ASSERT_EQ(d["scene"].get<std::string>(), "MenuScene");
    EXPECT_FALSE(listsItem(d, "btn_center_n.png"));
    EXPECT_TRUE(listsItem(d, "btn_show_n.png"));
    for (const auto& i : d["items"]) {
        EXPECT_GE(i["x"].get<double>(), 0) << i["frame"].get<std::string>();
        EXPECT_GE(i["y"].get<double>(), 0) << i["frame"].get<std::string>();
    }
    const std::string err = runLines(h(), {"tapitem btn_center_n.png"});
    EXPECT_NE(err.find("line 1"), std::string::npos) << err;
    EXPECT_NE(err.find("btn_center_n.png"), std::string::npos) << err;

    EXPECT_EQ(runLines(h(), {"tapitem btn_show_n.png", "wait 1"}), "");
    d = dump();
    EXPECT_TRUE(d["scene_state"]["isSetShown"].get<bool>());
    EXPECT_TRUE(listsItem(d, "btn_center_n.png"));
    EXPECT_EQ(runLines(h(), {"tapitem btn_center_n.png"}), "");
}

// The mode's title fades out a few seconds after the menu opens.
TEST_F(AutomationDump, FadedLabelsAreNotThere) {
    launch();
    h().advance(0.5f);
    EXPECT_TRUE(listsLabel(dump(), "CLASSIC"));
    EXPECT_EQ(runLines(h(), {"taplabel CLASSIC"}), "");
    h().advance(5.0f);
    EXPECT_FALSE(listsLabel(dump(), "CLASSIC"));
    const std::string err = runLines(h(), {"taplabel CLASSIC"});
    EXPECT_NE(err.find("CLASSIC"), std::string::npos) << err;
}

}  // namespace

namespace {

// What a dialog was opened with is dumped under the names the model once
// held it: popType, isRetry and isNewStart.
TEST_F(AutomationDump, TheOpenDialogsArgumentsAreInTheModelsPlace) {
    launch();
    model().isContinue = true;
    model().stage = 3;
    ASSERT_TRUE(h().tapItem("btn_play_1_n.png"));  // classic is chosen: the continue question
    h().step(1.0f / 60);
    nlohmann::json m = dump()["model"];
    EXPECT_EQ(m["popType"].get<int>(), 1);
    EXPECT_FALSE(m["isRetry"].get<bool>());
    EXPECT_TRUE(m["isNewStart"].get<bool>());

    ASSERT_TRUE(h().tapItem("btn_tick_n.png"));
    h().advance(0.6f);
    m = dump()["model"];
    EXPECT_EQ(m["popType"].get<int>(), 0);
    EXPECT_FALSE(m["isNewStart"].get<bool>());

    auto* stage = dynamic_cast<TargetMode*>(engine::Director::getInstance()->getRunningScene());
    ASSERT_NE(stage, nullptr);
    stage->state.score = 0;
    stage->sceneEnable(false);
    stage->toNextStage();  // the target missed: the retry question
    h().step(1.0f / 60);
    m = dump()["model"];
    EXPECT_EQ(m["popType"].get<int>(), 1);
    EXPECT_TRUE(m["isRetry"].get<bool>());
    EXPECT_FALSE(m["isNewStart"].get<bool>());
}

}  // namespace
