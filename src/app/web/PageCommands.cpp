#include "app/web/PageCommands.h"

#include "engine/platform/BrowserLoop.h"
#include "engine/testing/Harness.h"

namespace web {

PageCommands::PageCommands(engine::Harness& h) : runner_(h, out_, err_) {}

void PageCommands::advance(double seconds) {
    // Frames of 1/60 s, the last one shorter, as the headless game waits;
    // each is timed like a frame of the page.
    constexpr float kFrame = 1.0f / 60;
    double left = seconds;
    while (left > 1e-6) {
        const float dt = float(std::min<double>(kFrame, left));
        engine::browser::stepFrame(dt);
        left -= dt;
    }
}

bool PageCommands::run(const std::string& line, std::string& text) {
    engine::browser::setVirtualClock(true);
    text.clear();
    automation::Command c;
    std::string error;
    switch (reader_.feed(line, c, error)) {
    case automation::ScriptReader::Result::Nothing:
        return true;  // a comment, a blank line, or a line of a board still being read
    case automation::ScriptReader::Result::Error:
        reader_ = automation::ScriptReader();  // the next line starts afresh
        text = error;
        return false;
    case automation::ScriptReader::Result::Ready:
        break;
    }
    switch (c.op) {
    case automation::Op::Quit:
        text = "quit is not available in the page: close the tab to end the game";
        return false;
    case automation::Op::Shot:
        text = "shot takes no file in the page: it answers with the picture";  // the page's script does it
        return false;
    case automation::Op::Wait:
        advance(c.seconds);
        return true;
    case automation::Op::Background:
        engine::browser::setHidden(true);  // as when the page is hidden
        return true;
    case automation::Op::Foreground:
        engine::browser::setHidden(false);
        return true;
    default:
        break;
    }
    out_.str("");
    if (!runner_.execute(c, error)) {
        text = error;
        return false;
    }
    text = out_.str();
    if (!text.empty() && text.back() == '\n') text.pop_back();
    return true;
}

}  // namespace web
