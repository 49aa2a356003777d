#include "automation/ScriptRunner.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <iostream>
#include <memory>

#include "automation/BoardEdit.h"
#include "automation/StateDump.h"
#include "automation/Visibility.h"
#include "board/GameScene.h"
#include "core/search/Search.h"
#include "engine/core/Director.h"
#include "engine/core/LineReader.h"
#include "engine/core/QuotedText.h"
#include "engine/platform/Device.h"
#include "engine/platform/HostCalls.h"
#include "engine/platform/Signals.h"
#include "engine/testing/Harness.h"
#include "host/DataFolder.h"
#include "model/GameModel.h"
#include "screen/ModeTable.h"

namespace automation {

ScriptRunner::ScriptRunner(engine::Harness& h, std::ostream& out, std::ostream& err)
    : h_(h), out_(out), err_(err) {}

// Prints the reason and makes the failure final: feed and finish return early from then on, and
// run turns Failed into exit status 2.
ScriptRunner::Status ScriptRunner::fail(int line, const std::string& reason) {
    err_ << "lumora: script line " << line << ": " << reason << std::endl;
    status_ = Status::Failed;
    return status_;
}

ScriptRunner::Status ScriptRunner::feed(const std::string& line) {
    if (status_ != Status::Running) return status_;
    Command c;
    std::string error;
    switch (reader_.feed(line, c, error)) {
    case ScriptReader::Result::Nothing:
        return status_;
    case ScriptReader::Result::Error:
        // The reader rejects a line as it is fed, so its current line number is the right one to
        // report.
        return fail(reader_.lineNumber(), error);
    case ScriptReader::Result::Ready:
        break;
    }
    if (!execute(c, error)) return fail(c.line, error);
    if (c.op == Op::Quit) status_ = Status::Quit;
    return status_;
}

// Does nothing after Quit or Failed, so a script that ends in `quit` is not sent to the background
// a second time.
ScriptRunner::Status ScriptRunner::finish() {
    if (status_ != Status::Running) return status_;
    std::string error;
    if (!reader_.finish(error)) return fail(reader_.lineNumber(), error);
    h_.background();
    status_ = Status::Quit;
    return status_;
}

int ScriptRunner::run(std::istream& in) {
    std::string line;
    while (status_ == Status::Running && !engine::pendingQuitSignal()) {
        const engine::LineRead got = engine::readBoundedLine(in, line, ScriptReader::kMaxLineBytes);
        if (got == engine::LineRead::End) break;
        if (got == engine::LineRead::TooLong) {
            // Refused at the bound, the rest unread: a line of any length costs no more.
            line.resize(engine::kMaxQuotedChars);
            fail(reader_.lineNumber() + 1, "the line is longer than " + std::to_string(ScriptReader::kMaxLineBytes) +
                                               " bytes; it begins " + engine::quoted(line));
            break;
        }
        feed(line);
    }
    if (const int signal = engine::pendingQuitSignal(); signal && status_ == Status::Running) {
        // Ended from outside, whatever the script had left: saved as on
        // going to the background, and the status tells of the signal.
        h_.background();
        status_ = Status::Quit;
        return 128 + signal;
    }
    finish();
    return status_ == Status::Failed ? 2 : 0;
}

bool ScriptRunner::execute(const Command& c, std::string& error) {
    using engine::Vec2;
    switch (c.op) {
    case Op::Wait:
        // Float holds whole seconds exactly up to the reader's limit of 86400, so the narrowing
        // costs long waits nothing but small fractions.
        h_.advance(float(c.seconds));
        return true;
    case Op::Tap: h_.tap(Vec2(c.x, c.y)); return true;
    case Op::Press: h_.press(Vec2(c.x, c.y)); return true;
    case Op::Move: h_.move(Vec2(c.x, c.y)); return true;
    case Op::Release: h_.release(Vec2(c.x, c.y)); return true;
    case Op::TapCell: {
        // The scene is looked up afresh for each command, because an earlier tap or wait may have
        // replaced it.
        auto* play = dynamic_cast<GameScene*>(engine::Director::getInstance()->getRunningScene());
        if (!play) {
            error = "tapcell needs a running play scene";
            return false;
        }
        h_.tap(cellCenter(h_, *play, c.row, c.col));
        return true;
    }
    case Op::TapItem: {
        engine::MenuItem* item = findShownItem(h_, c.text);
        if (!item) {
            error = "no visible, enabled menu item on the screen shows the frame " + engine::quoted(c.text);
            return false;
        }
        h_.tap(h_.center(item));
        return true;
    }
    case Op::TapLabel: {
        engine::Label* label = findShownLabel(h_, c.text);
        if (!label) {
            error = "no visible label on the screen reads " + engine::quoted(c.text);
            return false;
        }
        h_.tap(h_.center(label));
        return true;
    }
    case Op::SetBoard: {
        auto* play = dynamic_cast<GameScene*>(engine::Director::getInstance()->getRunningScene());
        if (!play) {
            error = "setboard needs a running play scene";
            return false;
        }
        return replaceBoard(*play, c.board, error);
    }
    case Op::Background: h_.background(); return true;
    case Op::Foreground: h_.foreground(); return true;
    case Op::HostCoins:
        engine::HostCalls::getInstance()->callNative("AdManage", "setCoins");
        h_.step(0);  // natives run in a frame: the credit shows at once (not while in the background)
        return true;
    case Op::Dump:
        out_ << dumpState(h_) << '\n' << std::flush;
        return true;
    case Op::Shot: {
        if (!h_.screenshot(c.text)) {
            error = "cannot write the screenshot " + engine::quoted(c.text);
            return false;
        }
        return true;
    }
    case Op::Quit:
        // Only the background step happens here; feed sets Status::Quit once execute has returned
        // true.
        h_.background();
        return true;
    case Op::Key:
        if (!h_.key(c.text)) {
            error = "no key is named " + engine::quoted(c.text);
            return false;
        }
        return true;
    case Op::Hover: h_.hover(Vec2(c.x, c.y)); return true;
    case Op::Solve: {
        auto* play = dynamic_cast<GameScene*>(engine::Director::getInstance()->getRunningScene());
        if (!play) {
            error = "solve needs a running play scene";
            return false;
        }
        return solveBoard(*play, c.nodes, error);
    }
    }
    return true;
}

// The best line the search finds in `nodes` for the board on screen, row 0
// at the bottom as in the dump: each pair is a `tapcell` as printed.
bool ScriptRunner::solveBoard(const GameScene& play, int nodes, std::string& error) {
    using namespace lumora::search;
    Board board(10, 10);
    for (int r = 0; r < 10; ++r)
        for (int col = 0; col < 10; ++col) {
            board.at(r, col) = uint8_t(play.cell(r, col));
            if (r > 0 && board.at(r, col) != 0 && board.at(r - 1, col) == 0) {
                error = "solve needs a settled board: stars are still falling";
                return false;
            }
        }
    // Classic closes its columns and pays the end bonus; the other modes refill.
    const ModeRow* mode = currentMode();
    const RuleSet rules = mode && mode->rules == core::Mode::Classic ? RuleSet::Lumora : RuleSet::LumoraRefill;
    Budget budget;
    budget.nodes = uint64_t(nodes);
    // A large budget searches for seconds: on its own thread, so that a quit
    // signal cancels it at once and the run then ends as signalled.
    Search search(board, rules, budget);
    std::future<Line> found = std::async(std::launch::async, [&search] { return search.run(); });
    while (found.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready)
        if (engine::pendingQuitSignal()) search.cancel();
    const Line line = found.get();
    if (const int signal = engine::pendingQuitSignal()) {
        err_ << "lumora: solve cut short by signal " << signal << std::endl;
        return true;  // the run ends as signalled, with no line to tell of
    }
    out_ << "solve score " << line.score << " moves " << line.moves.size() << "\n";
    for (size_t i = 0; i < line.moves.size(); ++i)
        out_ << (i > 0 ? " " : "") << line.moves[i].row << ',' << line.moves[i].col;
    out_ << '\n' << std::flush;
    return true;
}

int runScript(const SessionOptions& o, const std::string& script, const AppMaker& makeApp) {
    std::ifstream file;
    if (script != "-") {
        // A folder opens like a file but reads as nothing: refuse it by name.
        std::error_code ec;
        if (std::filesystem::is_directory(script, ec)) {
            std::cerr << "lumora: cannot read the script " << engine::quoted(script) << ": it is a folder" << std::endl;
            return 2;
        }
        file.open(script);
        if (!file) {
            std::cerr << "lumora: cannot read the script " << engine::quoted(script) << std::endl;
            return 2;
        }
    }
    engine::HarnessOptions ho;
    ho.frame = o.frame;
    ho.language = o.language;
    ho.seed = o.seeded ? o.seed : 0;
    ho.assetsDir = o.assetsDir;
    ho.dataDir = o.dataDir;
    ho.screenshots = true;
    engine::Harness h(ho, makeApp);
    if (o.seeded) engine::setRandomSeed(o.seed);  // the harness takes 0 for "no seed"; --seed 0 is a seed
    host::checkDataFolder(std::cerr);  // the game still plays; its saves are counted
    if (!host::claimDataFolder(std::cerr)) return 1;
    if (!h.start()) {
        std::cerr << "lumora: the game could not start" << std::endl;
        return 2;
    }
    ScriptRunner runner(h, std::cout, std::cerr);
    return host::exitStatusAfterSaves(runner.run(script == "-" ? std::cin : file));
}

}  // namespace automation
