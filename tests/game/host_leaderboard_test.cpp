// The desktop's local leaderboard file.
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "host/Leaderboard.h"

namespace fs = std::filesystem;
using host::LocalLeaderboard;

namespace {

class LeaderboardFile : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("lumora-board-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string path() const { return (dir / LocalLeaderboard::fileName()).string(); }
    void write(const std::string& text) { std::ofstream(path(), std::ios::binary) << text; }
    std::string read(const std::string& p) const {
        std::ifstream f(p, std::ios::binary);
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }
    fs::path dir;
};

}  // namespace

TEST_F(LeaderboardFile, KeepsTheTenBestOfEachIdAcrossRestarts) {
    {
        LocalLeaderboard b(dir.string());
        for (int s : {50, 10, 70, 30, 90, 20, 80, 40, 60, 100, 5, 70}) EXPECT_TRUE(b.submit("classic", s));
        EXPECT_TRUE(b.submit("timed", 7));
        EXPECT_EQ(b.best("classic"), (std::vector<int>{100, 90, 80, 70, 70, 60, 50, 40, 30, 20}));
    }
    LocalLeaderboard again(dir.string());
    EXPECT_EQ(again.best("classic"), (std::vector<int>{100, 90, 80, 70, 70, 60, 50, 40, 30, 20}));
    EXPECT_EQ(again.best("timed"), (std::vector<int>{7}));
    EXPECT_TRUE(again.best("moves").empty());
    EXPECT_EQ(again.loadProblem(), "");
}

TEST_F(LeaderboardFile, ScoreBelowTheTenthLeavesTheFileAlone) {
    LocalLeaderboard b(dir.string());
    for (int s = 1; s <= 10; ++s) b.submit("id", s * 10);
    const auto before = fs::last_write_time(path());
    const std::string text = read(path());
    EXPECT_TRUE(b.submit("id", 5));
    EXPECT_EQ(read(path()), text);
    EXPECT_EQ(fs::last_write_time(path()), before);
}

TEST_F(LeaderboardFile, OddIdsRoundTrip) {
    const std::string odd = "board with spaces\n%and\tnewlines 中文";
    {
        LocalLeaderboard b(dir.string());
        b.submit(odd, 3);
        b.submit("plain", 4);
    }
    LocalLeaderboard again(dir.string());
    EXPECT_EQ(again.best(odd), (std::vector<int>{3}));
    EXPECT_EQ(again.best("plain"), (std::vector<int>{4}));
}

TEST_F(LeaderboardFile, DamagedFileIsKeptAsideAndTheBoardStartsEmpty) {
    const char* damaged[] = {
        "",                                          // empty (a torn write)
        "not a leaderboard\nclassic 10\n",           // wrong header
        "lumora-leaderboard 1\nclassic 10 x 3\n",    // bad score
        "lumora-leaderboard 1\nclassic 1 2 3 4 5 6 7 8 9 10 11\n",  // more than ten
        "lumora-leaderboard 1\nclassic 1\nclassic 2\n",             // the same id twice
        "lumora-leaderboard 1\nbad%4 1\n",           // broken escape
        "lumora-leaderboard 1\nclassic 99999999999\n",  // out of range
    };
    for (const char* text : damaged) {
        fs::remove(path() + ".damaged");
        write(text);
        LocalLeaderboard b(dir.string());
        EXPECT_TRUE(b.best("classic").empty()) << text;
        EXPECT_NE(b.loadProblem().find("damaged"), std::string::npos) << text;
        EXPECT_EQ(read(path() + ".damaged"), text) << "the damaged file is kept as it was";
        EXPECT_FALSE(fs::exists(path()));
        EXPECT_TRUE(b.submit("classic", 12));
        LocalLeaderboard again(dir.string());
        EXPECT_EQ(again.best("classic"), (std::vector<int>{12})) << text;
    }
}

TEST_F(LeaderboardFile, UnwritableFolderKeepsScoresInMemory) {
    fs::path file = dir / "plain-file";
    std::ofstream(file) << "x";
    LocalLeaderboard b((file / "sub").string());  // a folder inside a file cannot exist
    EXPECT_FALSE(b.submit("classic", 9));
    EXPECT_EQ(b.best("classic"), (std::vector<int>{9}));
}

TEST_F(LeaderboardFile, FileIsReplacedWholeNeverAppended) {
    LocalLeaderboard b(dir.string());
    b.submit("classic", 1);
    b.submit("classic", 2);
    EXPECT_EQ(read(path()), "lumora-leaderboard 1\nclassic 2 1\n");
    for (const auto& e : fs::directory_iterator(dir))
        EXPECT_EQ(e.path().filename(), LocalLeaderboard::fileName()) << "no temporary file left behind";
}
