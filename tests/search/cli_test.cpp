// lumora-solve as a user runs it: its lines, its replay and its refusals.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <chrono>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "../integration/GameProcess.h"

namespace {

struct SolveRun {
    int status = -1;
    std::string out;  // standard output and error together
};

SolveRun solve(const std::string& args) {
    SolveRun run;
    const std::string command = std::string(LUMORA_SOLVE_PATH) + " " + args + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.out.append(buffer, n);
    const int raw = pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}

// A folder of this test program's own for the files it writes: test programs
// run side by side, and files of one name in a shared folder would be shared.
// Never destroyed, so the folder is still named when it is removed at exit.
const std::string& fileFolder() {
    static const std::string* folder = [] {
        std::string pattern = ::testing::TempDir() + "lumora_solve_XXXXXX";
        if (!mkdtemp(pattern.data())) return new std::string(::testing::TempDir());
        std::atexit([] { std::filesystem::remove_all(fileFolder()); });
        return new std::string(pattern + "/");
    }();
    return *folder;
}

std::string writeFile(const std::string& name, const std::string& text) {
    const std::string path = fileFolder() + name;
    std::ofstream(path) << text;
    return path;
}

const char* kTwoBoards =
    "# two small boards\n"
    "0011\n"
    "1200\n"
    "3344\n"
    "\n"
    "# a board without a move\n"
    "01\n"
    "10\n";

TEST(SolveCli, PrintsALineForEachBoardAndTheTotal) {
    const std::string boards = writeFile("two.txt", kTwoBoards);
    // One thread runs the beam search, more run a search each (the portfolio);
    // the policy search runs the beam first, then its nested search.
    for (const std::string threads : {"", "--threads 3 ", "--method policy ", "--method=policy --threads 2 "}) {
        SCOPED_TRACE(threads);
        const SolveRun run = solve(threads + "--nodes 5000 " + boards);
        ASSERT_EQ(run.status, 0) << run.out;
        const std::regex shape(
            "board 1 score (\\d+) moves (\\d+)\n((\\d+,\\d+)( \\d+,\\d+)*)?\n"
            "board 2 score 0 moves 0\n\n"
            "total (\\d+)\n");
        std::smatch m;
        ASSERT_TRUE(std::regex_match(run.out, m, shape)) << run.out;
        EXPECT_EQ(m[1], m[6]);  // the total of one scoring board

        // The replay agrees with every score, also from lumora-solve's own output.
        const std::string lines = writeFile("two.moves", run.out);
        const SolveRun check = solve("--check " + boards + " " + lines);
        EXPECT_EQ(check.status, 0) << check.out;
        EXPECT_EQ(check.out, "board 1 score " + m[1].str() + "\nboard 2 score 0\n");
    }
}

TEST(SolveCli, CheckNamesTheFirstIllegalMove) {
    const std::string boards = writeFile("check.txt", "112\n233\n");
    // Row 0 is the top row: 0,0 clears the two 1s, then 0,2 is a lone 2.
    const std::string moves = writeFile("check.moves", "0,0 0,2 1,1\n");
    const SolveRun run = solve("--check --rules standard " + boards + " " + moves);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "board 1 illegal move 2 0,2\n");
    // The 1s, the 3s, then the two 2s that the closed column brings together.
    const SolveRun good = solve("--check " + boards + " " + writeFile("good.moves", "0,0 1,2 1,1\n"));
    EXPECT_EQ(good.status, 0) << good.out;
    EXPECT_EQ(good.out, "board 1 score 1000\n");
}

TEST(SolveCli, LumoraRulesReadEmptyCellsAndScoreTheClassicBonus) {
    const std::string boards = writeFile("lumora.txt", "..\n11\n");
    const SolveRun run = solve("--rules lumora --nodes 100 " + boards);
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(run.out, "board 1 score 2020 moves 1\n1,0\ntotal 2020\n");
}

TEST(SolveCli, RefusesBadInputWithAMessage) {
    const std::string good = writeFile("good.txt", "0011\n1100\n");
    std::string tallRows;
    for (int i = 0; i < 33; ++i) tallRows += "0\n";
    const struct {
        std::string args;
        std::string message;
    } cases[] = {
        {"--bogus " + good, "unknown option '--bogus'"},
        {"--rules classic " + good, "unknown rules 'classic'"},
        {"--time 0 " + good, "--time wants a number"},
        {"--nodes 12x " + good, "--nodes wants a whole number"},
        {"--threads -1 " + good, "--threads wants"},
        {"--time 1 --nodes 5 " + good, "not both"},
        {"--method nrpa " + good, "unknown method 'nrpa' (beam or policy)"},
        {"--nodes", "--nodes needs a value"},
        {"", "wants one board file"},
        {::testing::TempDir() + "no_such_file.txt", "cannot read"},
        {writeFile("digit.txt", "0015\n1100\n"), "line 1 (board 1): '5' is not a cell under the standard rules"},
        {"--rules lumora " + writeFile("zero.txt", "1a\n"), "'a' is not a cell under the lumora rules"},
        {writeFile("ragged.txt", "0011\n110\n"), "line 2 (board 1) has 3 cells, the board's first row 4"},
        {"--rules lumora " + writeFile("float.txt", "11\n22\n\n1.\n.2\n"),
         "board 2: the stone at row 0, col 0 floats above an empty cell"},
        {"--rules lumora-refill " + writeFile("float2.txt", "1\n.\n"), "board 1: the stone at row 0, col 0 floats"},
        {writeFile("empty.txt", "# nothing\n\n"), "holds no board"},
        {"--check " + good, "--check wants a board file and a move file"},
        {"--check " + good + " " + writeFile("bad.moves", "0;0\n"), "'0;0' is not a move"},
        {"--check " + good + " " + writeFile("short.moves", ""), "holds 0 lines of moves for 1 boards"},
        // Bytes of a bad cell or move are quoted as escapes, never printed raw.
        {writeFile("escape.txt", "00\x1b" "1\n1100\n"), "line 1 (board 1): '\\x1b' is not a cell"},
        {writeFile("nul.txt", std::string("0\0" "11\n1100\n", 10)), "line 1 (board 1): '\\x00' is not a cell"},
        {"--check " + good + " " + writeFile("escape.moves", "0,\x1b[2J\n"), "'0,\\x1b[2J' is not a move"},
        {"--rules \x1b[31m " + good, "unknown rules '\\x1b[31m'"},
        // Boards the search cannot hold are refused at the row or cell that outgrows it.
        {writeFile("tall.txt", tallRows), "board 1 (line 1) is larger than 32 x 32: line 33 would be its row 33"},
        {writeFile("wide.txt", std::string(33, '0') + "\n"), "board 1 (line 1) is larger than 32 x 32: line 1 has 33 cells"},
    };
    for (const auto& c : cases) {
        const SolveRun run = solve(c.args);
        EXPECT_EQ(run.status, 2) << c.args << "\n" << run.out;
        EXPECT_NE(run.out.find(c.message), std::string::npos) << c.args << "\n" << run.out;
        for (unsigned char ch : run.out) EXPECT_TRUE(ch >= 0x20 || ch == '\n') << c.args << ": byte " << int(ch);
    }
}

// A file of `count` copies of `piece` after `head`, written in large blocks.
std::string writeLarge(const std::string& name, const std::string& head, const std::string& piece, size_t count) {
    const std::string path = fileFolder() + name;
    std::ofstream out(path, std::ios::binary);
    out << head;
    std::string block;
    const size_t perBlock = std::max<size_t>(1, (1u << 20) / piece.size());
    for (size_t i = 0; i < perBlock; ++i) block += piece;
    for (size_t done = 0; done < count; done += perBlock)
        out.write(block.data(), std::streamsize(std::min(perBlock, count - done) * piece.size()));
    return path;
}

// Hostile files are refused while they are read, in a bounded amount of memory.
TEST(SolveCli, RefusesHugeFilesAtTheirBoundWithLittleMemory) {
    const std::string good = writeFile("small.txt", "0011\n1100\n");
    const struct {
        std::string name;
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {"25 M one-cell rows (50 MB)", {writeLarge("rows.txt", "", "1\n", 25'000'000)}, "larger than 32 x 32"},
        {"a 200 MB row", {writeLarge("line.txt", "", "0", 200'000'000)}, "line 1 (board 1) is longer than 4096 bytes"},
        {"a 200 MB move line", {"--check", good, writeLarge("line.moves", "", "0,0 ", 50'000'000)},
         "line 1 is longer than 4096 bytes"},
        {"1001 boards", {writeLarge("many.txt", "", "0\n\n", 1001)}, "a file holds at most 1000 boards"},
    };
    // What lumora-solve takes for a small file it refuses (more in a sanitizer build).
    const long small = gameproc::run(LUMORA_SOLVE_PATH, {writeFile("bad.txt", "0x\n")}, "").peakKb;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const gameproc::Result r = gameproc::run(LUMORA_SOLVE_PATH, c.args, "");
        EXPECT_EQ(r.status, 2) << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_LE(r.peakKb, small + 16 * 1024) << "KiB at the peak, against " << small;
        std::filesystem::remove(c.args.back());
    }
}

// lumora-solve runs no more threads than its process has cores to run them:
// under taskset on one core, --threads 1024 and --threads 0 run one.
TEST(SolveCli, ThreadsAreCappedAtTheCoresTheProcessMayUse) {
    if (access("/usr/bin/taskset", X_OK) != 0) GTEST_SKIP() << "no taskset";
    std::string rows;
    uint32_t seed = 12345;
    for (int r = 0; r < 15; ++r, rows += '\n')
        for (int c = 0; c < 15; ++c) rows += char('0' + ((seed = seed * 1103515245u + 12345u) >> 16) % 5);
    const std::string board = writeFile("fifteen.txt", rows);
    for (const char* threads : {"1024", "0"}) {
        SCOPED_TRACE(threads);
        gameproc::GameProcess p;
        ASSERT_TRUE(p.start("/usr/bin/taskset", {"-c", "0", LUMORA_SOLVE_PATH, "--threads", threads, "--time", "1",
                                                  board}));
        // The most threads seen while it searches (taskset becomes lumora-solve).
        size_t most = 0;
        const std::string tasks = "/proc/" + std::to_string(p.pid()) + "/task";
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        for (std::string line; line.rfind("total", 0) != 0 && std::chrono::steady_clock::now() < deadline;) {
            std::error_code ec;
            size_t n = 0;
            for (auto it = std::filesystem::directory_iterator(tasks, ec);
                 !ec && it != std::filesystem::directory_iterator(); it.increment(ec))
                ++n;
            most = std::max(most, n);
            p.readLine(line, 5);
        }
        EXPECT_EQ(p.wait(), 0) << p.errors();
        EXPECT_GE(most, 1u);
        EXPECT_LE(most, 1u) << "threads at once";
    }
}

}  // namespace
