// The saved state survives the process being killed at any moment: the
// file is always the previous or the new whole state, never a damaged one,
// and a classic game sent to the background and killed continues as it was.
#include <chrono>
#include <fstream>
#include <random>
#include <set>
#include <thread>

#include <pugixml.hpp>

#include "ProgramFixture.h"
#include "model/GameModel.h"

using programtest::ProgramTest;
using programtest::dumpAfter;

namespace {

// The saved file's entries, or an empty map (with `problem` set) when it is not whole.
std::map<std::string, std::string> readSave(const std::string& path, std::string& problem) {
    std::map<std::string, std::string> entries;
    pugi::xml_document doc;
    auto parsed = doc.load_file(path.c_str());
    if (!parsed) {
        problem = parsed.description();
        return {};
    }
    for (pugi::xml_node e : doc.child("userDefaultRoot").children("entry"))
        entries[e.attribute("key").value()] = e.text().get();
    return entries;
}

}  // namespace

TEST_F(ProgramTest, KilledAtRandomMomentsTheSaveIsAlwaysWhole) {
    const auto keys = GameModel::storedKeys();
    std::mt19937 rng(99);
    // Each round credits 10 coins and saves: the saved coins only ever grow.
    std::string rounds;
    for (int i = 0; i < 400; ++i) rounds += "hostcoins\nwait 0.02\nbackground\nforeground\n";

    int lastCoins = 30, kills = 0, grew = 0;
    for (int run = 0; run < 25; ++run) {
        gameproc::GameProcess p;
        ASSERT_TRUE(p.start(programtest::program(), headless()));
        // Once the game answers it has launched; the kill comes during the rounds of saves.
        p.send("dump\n" + rounds);
        std::string line;
        ASSERT_TRUE(p.readLine(line)) << p.errors();
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 100000)(rng)));
        p.killHard();
        kills += p.wait() == 128 + SIGKILL;

        if (!std::filesystem::exists(savePath())) {
            EXPECT_EQ(lastCoins, 30) << "a save, once made, is never lost";
            continue;
        }
        std::string problem;
        auto saved = readSave(savePath(), problem);
        ASSERT_TRUE(problem.empty()) << "run " << run << ": the save is damaged: " << problem;
        ASSERT_EQ(saved.size(), keys.size()) << "run " << run << ": a partial save";
        for (const auto& k : keys) ASSERT_TRUE(saved.count(k)) << "run " << run << ": no key " << k;
        const int coins = std::stoi(saved["coins"]);
        EXPECT_EQ(coins % 10, 0) << coins;
        EXPECT_GE(coins, lastCoins) << "run " << run << " went back to an older state";
        grew += coins > lastCoins;
        lastCoins = coins;
    }
    EXPECT_EQ(kills, 25);
    EXPECT_GT(grew, 10) << "most runs got to save something";

    // A write cut short leaves at most its own temporary file beside the save.
    int unfinished = 0;
    for (const auto& e : std::filesystem::directory_iterator(data)) {
        const std::string name = e.path().filename().string();
        if (name == "UserDefault.xml" || name == "lumora.lock") continue;  // the lock holds no data
        EXPECT_EQ(name.rfind("UserDefault.xml.", 0), 0u) << name;
        EXPECT_EQ(name.find("damaged"), std::string::npos) << "the save was never found damaged";
        ++unfinished;
    }
    RecordProperty("unfinished_writes_left", unfinished);
    std::printf("crash safety: %d kills, %d unfinished temporary files left\n", kills, unfinished);
}

TEST_F(ProgramTest, ClassicGameInTheBackgroundThenKilledContinuesOnRestart) {
    nlohmann::json before;
    {
        gameproc::GameProcess p;
        ASSERT_TRUE(p.start(programtest::program(), headless()));
        auto game = dumpAfter(p, "tapitem btn_play_1_n.png\nwait 3\n");
        ASSERT_EQ(game["scene"].get<std::string>(), "TargetMode");
        // Two moves, so the board and score differ from a fresh stage.
        for (int move = 0; move < 2; ++move) {
            auto [r, c] = programtest::findGroup(game["board"]);
            ASSERT_GE(r, 0);
            game = dumpAfter(p, "tapcell " + std::to_string(r) + " " + std::to_string(c) + "\nwait 3\n");
        }
        before = dumpAfter(p, "background\n");
        ASSERT_GT(before["scene_state"]["score"].get<int>(), 0);
        p.killHard();
        EXPECT_EQ(p.wait(), 128 + SIGKILL);
    }

    gameproc::GameProcess p;
    ASSERT_TRUE(p.start(programtest::program(), headless()));
    auto ask = dumpAfter(p, "tapitem btn_play_1_n.png\nwait 1\n");
    bool pop = false;
    for (const auto& l : ask["layers"]) pop |= l.get<std::string>() == "PopLayer";
    ASSERT_TRUE(pop) << "the saved classic game is offered";
    auto after = dumpAfter(p, "tapitem btn_tick_n.png\nwait 3\n");
    ASSERT_EQ(after["scene"].get<std::string>(), "TargetMode");
    EXPECT_EQ(after["scene_state"]["stage"].get<int>(), before["scene_state"]["stage"].get<int>());
    EXPECT_EQ(after["scene_state"]["score"].get<int>(), before["scene_state"]["score"].get<int>());
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 10; ++c)
            EXPECT_EQ(after["board"][size_t(r)][size_t(c)].get<int>(), before["board"][size_t(r)][size_t(c)].get<int>())
                << "cell " << r << "," << c;
    p.send("quit\n");
    EXPECT_EQ(p.wait(), 0);
}
