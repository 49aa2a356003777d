// The automation's keys and pointer, and the dump's focus, highlight and
// hint, through the script runner as a script would use them.
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "GameTest.h"
#include "automation/ScriptRunner.h"
#include "board/BoardControls.h"

namespace {

class AutomationControls : public gametest::GameTest {
protected:
    nlohmann::json run(const std::string& line) {
        out.str("");
        EXPECT_EQ(runner->feed(line), automation::ScriptRunner::Status::Running) << line << ": " << err.str();
        if (line != "dump") return {};
        return nlohmann::json::parse(out.str());
    }
    void SetUp() override {
        launch();
        model().hints = true;
        runner = std::make_unique<automation::ScriptRunner>(h(), out, err);
    }
    std::ostringstream out, err;
    std::unique_ptr<automation::ScriptRunner> runner;
};

}  // namespace

TEST_F(AutomationControls, KeysAdvanceNoTimeAndTheDumpNamesTheFocusedButton) {
    const double t = h().time();
    nlohmann::json d = run("dump");
    EXPECT_TRUE(d["focus"].is_null());  // no key yet: no ring
    run("key Down");
    EXPECT_DOUBLE_EQ(h().time(), t);
    d = run("dump");
    ASSERT_TRUE(d["focus"].is_object()) << d["focus"];
    EXPECT_EQ(d["focus"]["frame"], "btn_play_1_n.png");
    EXPECT_NEAR(d["focus"]["x"].get<double>(), 500, 1);
    EXPECT_NEAR(d["focus"]["y"].get<double>(), 512, 1);
}

TEST_F(AutomationControls, CellsAreNamedInTheDumpsRowOrderWithRowZeroAtTheBottom) {
    show(nullptr);
    run("setboard");
    for (const char* row : {"2121212121", "1212121212", "2121212121", "1212121212", "2121212121",
                            "1212121212", "2121212121", "1212121212", "3121212121", "3212121212"})
        run(row);
    run("key Right");  // the ring starts on the bottom-left cell
    run("key Up");
    GameScene* scene = currentGameScene;
    const engine::Vec2 p = scene->cellPosition(0, 0);
    run("hover " + std::to_string(p.x) + " " + std::to_string(p.y));
    nlohmann::json d = run("dump");
    EXPECT_EQ(d["focus"], nlohmann::json::parse("[1,0]"));
    EXPECT_EQ(d["highlight"], nlohmann::json::parse("[[0,0],[1,0]]"));
    EXPECT_EQ(d["board"][0][0], 3);  // the dump's board: row 0 first, the bottom row
    EXPECT_TRUE(d["hint"].is_null());
    run("key h");
    d = run("dump");
    EXPECT_EQ(d["hint"], nlohmann::json::parse("[[0,0],[1,0]]"));  // the only move
}
