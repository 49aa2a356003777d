// lumora-solve as a user runs it: its lines, its replay and its refusals.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <regex>
#include <string>
#include <sys/wait.h>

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

std::string writeFile(const std::string& name, const std::string& text) {
    const std::string path = ::testing::TempDir() + "lumora_solve_" + name;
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
    // One thread runs the beam search, more run a search each (the portfolio).
    for (const std::string threads : {"", "--threads 3 "}) {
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
    };
    for (const auto& c : cases) {
        const SolveRun run = solve(c.args);
        EXPECT_EQ(run.status, 2) << c.args << "\n" << run.out;
        EXPECT_NE(run.out.find(c.message), std::string::npos) << c.args << "\n" << run.out;
    }
}

}  // namespace
