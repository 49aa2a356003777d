// The page's automation: window.lumora.command(line) runs one line of the
// game's script language on the running game, as `--script -` does, and
// answers with the same text (the dump's JSON line; nothing for a tap).
// The first command puts the game on the virtual clock for good.
#pragma once

#include <sstream>
#include <string>

#include "automation/ScriptReader.h"
#include "automation/ScriptRunner.h"

namespace engine { class Harness; }

namespace web {

class PageCommands {
public:
    explicit PageCommands(engine::Harness& h);
    // False with `text` set to what is wrong with the line; true with the
    // answer in `text` (may be empty). `quit` is refused: the tab ends the game.
    bool run(const std::string& line, std::string& text);

private:
    void advance(double seconds);
    std::ostringstream out_, err_;
    automation::ScriptReader reader_;
    automation::ScriptRunner runner_;
};

}  // namespace web
