// The program's saved files against what may be found in its data folder:
// a save it cannot read, a deleted lock file, keys it does not know.
#include <fstream>
#include <sstream>

#include "ProgramFixture.h"

using programtest::ProgramTest;
using programtest::dumpAfter;

namespace fs = std::filesystem;

namespace {

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

int count(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

}  // namespace

// The save cannot be read (here: it is a link, which the game does not
// follow): the game says so once, plays on defaults, leaves the link and
// its target as they are, and the session ends with a failure status.
TEST_F(ProgramTest, ASaveThatCannotBeReadIsLeftAsItIsAndTheSessionFails) {
    const std::string elsewhere = data + "/../" + fs::path(data).filename().string() + "-elsewhere.xml";
    const std::string saved = "<userDefaultRoot><entry key=\"coins\">50</entry></userDefaultRoot>";
    std::ofstream(elsewhere) << saved;
    fs::create_symlink(elsewhere, savePath());

    gameproc::GameProcess p;
    ASSERT_TRUE(p.start(programtest::program(), headless()));
    auto menu = dumpAfter(p, "wait 0.5\n");
    EXPECT_EQ(menu["scene"].get<std::string>(), "MenuScene");
    p.send("hostcoins\nbackground\nforeground\nquit\n");
    EXPECT_EQ(p.wait(), 1) << p.errors();
    const std::string err = p.errors();
    EXPECT_EQ(count(err, "\n"), 1) << "said once: " << err;
    EXPECT_NE(err.find("cannot be read"), std::string::npos) << err;
    EXPECT_NE(err.find("UserDefault.xml"), std::string::npos) << err;

    EXPECT_TRUE(fs::is_symlink(savePath()));
    EXPECT_EQ(readAll(elsewhere), saved) << "its 50 coins are not replaced by the defaults";
    for (const auto& e : fs::directory_iterator(data))
        EXPECT_EQ(e.path().filename().string().find("damaged"), std::string::npos) << e.path();
    fs::remove(elsewhere);
}

// The single-game guard is the folder itself: deleting the lock file while
// a game plays does not let a second one in.
TEST_F(ProgramTest, TheSingleGameGuardHoldsWhenTheLockFileIsDeleted) {
    gameproc::GameProcess first;
    ASSERT_TRUE(first.start(programtest::program(), headless()));
    dumpAfter(first, "hostcoins\nbackground\nforeground\nwait 0.5\n");
    std::error_code ec;
    fs::remove(data + "/lumora.lock", ec);

    auto second = script("wait 0.5\nquit\n");
    EXPECT_EQ(second.status, 1) << second.err;
    EXPECT_NE(second.err.find("another game is already playing"), std::string::npos) << second.err;
    first.send("quit\n");
    EXPECT_EQ(first.wait(), 0) << first.errors();
}

// A save holding many keys the game does not know keeps only 64 of them.
TEST_F(ProgramTest, KeysTheGameDoesNotKnowAreKeptOnlyUpToABound) {
    std::string xml = "<userDefaultRoot><entry key=\"coins\">44</entry>";
    for (int i = 0; i < 5000; ++i) xml += "<entry key=\"other" + std::to_string(i) + "\">1</entry>";
    std::ofstream(savePath()) << xml << "</userDefaultRoot>";

    auto r = script("wait 0.5\nquit\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(count(r.err, "\n"), 1) << r.err;
    EXPECT_NE(r.err.find(std::to_string(5000 - 64)), std::string::npos) << r.err;
    const std::string after = readAll(savePath());
    EXPECT_EQ(count(after, "key=\"other"), 64);
    EXPECT_NE(after.find("\"coins\">44<"), std::string::npos);
}
