// Signals from outside: closing the terminal (SIGHUP), Ctrl+C, Ctrl+\ and
// SIGTERM save the game as going to the background does and end it; SIGPIPE,
// SIGUSR1, SIGUSR2 and SIGALRM are ignored; a headless run's temporary data
// folder goes with it, whatever signal ends the run.
#include <signal.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "ProgramFixture.h"

using programtest::ProgramTest;
using programtest::dumpAfter;

namespace fs = std::filesystem;

namespace {

const int kQuitSignals[] = {SIGHUP, SIGINT, SIGQUIT, SIGTERM};
const int kIgnoredSignals[] = {SIGPIPE, SIGUSR1, SIGUSR2, SIGALRM};

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The process has not ended after `ms` (looked at without reaping it).
bool stillRunning(gameproc::GameProcess& p, int ms = 200) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    siginfo_t info{};
    return ::waitid(P_PID, id_t(p.pid()), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == 0;
}

}  // namespace

TEST_F(ProgramTest, QuitSignalsSaveTheHeadlessGameAndEndIt) {
    for (int sig : kQuitSignals) {
        SCOPED_TRACE(strsignal(sig));
        fs::remove(savePath());
        gameproc::GameProcess p;
        ASSERT_TRUE(p.start(programtest::program(), headless()));
        // 10 coins more than a new game has; the game then waits for a line.
        dumpAfter(p, "hostcoins\n");
        ::kill(p.pid(), sig);
        EXPECT_EQ(p.wait(), 128 + sig) << p.errors();
        EXPECT_FALSE(p.killed()) << "the game ends itself, after its save";
        EXPECT_NE(readAll(savePath()).find("\"coins\">40<"), std::string::npos) << "saved on the way out";
    }
}

TEST_F(ProgramTest, IgnoredSignalsLeaveTheGamePlaying) {
    gameproc::GameProcess p;
    ASSERT_TRUE(p.start(programtest::program(), headless()));
    dumpAfter(p, "wait 0.5\n");
    for (int sig : kIgnoredSignals) {
        ::kill(p.pid(), sig);
        ASSERT_TRUE(stillRunning(p)) << strsignal(sig) << " ended the game";
    }
    EXPECT_EQ(dumpAfter(p, "wait 0.5\n")["scene"].get<std::string>(), "MenuScene");
    p.send("quit\n");
    EXPECT_EQ(p.wait(), 0) << p.errors();
}

// Without --data-dir the run plays in a temporary folder of its own, which
// no signal leaves behind: neither those that end the game cleanly nor
// those that end it at once.
TEST_F(ProgramTest, AHeadlessRunEndedByASignalLeavesNoTemporaryFolder) {
    const std::string tmp = data + "/tmp";
    fs::create_directory(tmp);
    const int signals[] = {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGABRT, SIGSEGV, SIGBUS, SIGXCPU, SIGVTALRM, SIGPROF};
    for (int sig : signals) {
        SCOPED_TRACE(strsignal(sig));
        gameproc::GameProcess p;
        ASSERT_TRUE(p.start("/usr/bin/env", {"TMPDIR=" + tmp, programtest::program(),
                                              "--headless", "--seed", "7", "--script", "-"}));
        dumpAfter(p, "hostcoins\nbackground\nforeground\n");  // the folder holds a save now
        ASSERT_FALSE(fs::is_empty(tmp));
        ::kill(p.pid(), sig);
        const int status = p.wait();
        EXPECT_NE(status, 0);
        std::vector<std::string> left;
        for (const auto& e : fs::directory_iterator(tmp)) left.push_back(e.path().filename());
        EXPECT_TRUE(left.empty()) << left.front() << " left behind; status " << status << " " << p.errors();
        fs::remove_all(tmp);
        fs::create_directory(tmp);
    }
}

// The window loop (SDL's offscreen driver, no display needed).
TEST_F(ProgramTest, QuitSignalsSaveTheWindowedGameAndIgnoredOnesDoNot) {
    for (int sig : kQuitSignals) {
        SCOPED_TRACE(strsignal(sig));
        fs::remove(savePath());
        gameproc::GameProcess p;
        ASSERT_TRUE(p.start("/usr/bin/env", {"SDL_VIDEODRIVER=offscreen", "LUMORA_DEBUG=1", "ASAN_OPTIONS=detect_leaks=0",
                                             programtest::program(), "--data-dir", data, "--ads", "off"}));
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (p.errors().find("native entry") == std::string::npos && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (p.errors().find("native entry") == std::string::npos) GTEST_SKIP() << "no window here: " << p.errors();
        std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the window loop runs
        if (sig == SIGTERM) {
            for (int ignored : kIgnoredSignals) {
                ::kill(p.pid(), ignored);
                ASSERT_TRUE(stillRunning(p)) << strsignal(ignored) << " ended the game";
            }
        }
        ::kill(p.pid(), sig);
        EXPECT_EQ(p.wait(), 0) << p.errors();
        EXPECT_FALSE(p.killed());
        EXPECT_NE(readAll(savePath()).find("\"coins\">30<"), std::string::npos) << p.errors();
    }
}

// A long `solve` is cut short by a quit signal: the run ends at once as any
// signalled run does, saved, without the line the whole search would print.
TEST_F(ProgramTest, QuitSignalsCutALongSolveShort) {
    for (int sig : kQuitSignals) {
        SCOPED_TRACE(strsignal(sig));
        fs::remove(savePath());
        gameproc::GameProcess p;
        ASSERT_TRUE(p.start(programtest::program(), headless()));
        ASSERT_EQ(dumpAfter(p, "hostcoins\nwait 0.5\ntapitem btn_play_1_n.png\nwait 3\n")["scene"], "TargetMode");
        p.send("solve 10000000\n");  // seconds of searching
        ASSERT_TRUE(stillRunning(p, 300));
        ::kill(p.pid(), sig);
        std::string out, line;
        while (p.readLine(line, 20000)) out += line + "\n";  // until the program ends
        if (stillRunning(p, 0)) p.killHard();
        EXPECT_EQ(p.wait(), 128 + sig) << p.errors();
        EXPECT_FALSE(p.killed()) << "the game ends itself, after its save";
        EXPECT_NE(p.errors().find("solve cut short by signal " + std::to_string(sig)), std::string::npos) << p.errors();
        EXPECT_EQ(out.find("solve score"), std::string::npos) << out;
        EXPECT_NE(readAll(savePath()).find("\"coins\">40<"), std::string::npos) << "saved on the way out";
    }
}
