// The automation script reader: any bytes, line by line, never crash, and
// every command it accepts is within the ranges the runner relies on.
#include <cmath>
#include <string>

#include "FuzzTarget.h"
#include "automation/ScriptReader.h"

using automation::Command;
using automation::Op;
using automation::ScriptReader;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ScriptReader reader;
    std::string all(reinterpret_cast<const char*>(data), size);
    size_t start = 0;
    int lines = 0;
    while (start <= all.size()) {
        size_t end = all.find('\n', start);
        if (end == std::string::npos) end = all.size();
        Command c;
        std::string error;
        auto result = reader.feed(all.substr(start, end - start), c, error);
        ++lines;
        FUZZ_CHECK(reader.lineNumber() == lines);
        if (result == ScriptReader::Result::Error) FUZZ_CHECK(!error.empty());
        if (result == ScriptReader::Result::Ready) {
            FUZZ_CHECK(c.line >= 1 && c.line <= lines);
            switch (c.op) {
            case Op::Wait:
                FUZZ_CHECK(std::isfinite(c.seconds) && c.seconds >= 0 && c.seconds <= ScriptReader::kMaxWait);
                break;
            case Op::Tap: case Op::Press: case Op::Move: case Op::Release:
                FUZZ_CHECK(std::isfinite(c.x) && std::isfinite(c.y));
                break;
            case Op::TapCell:
                FUZZ_CHECK(c.row >= 0 && c.row <= 9 && c.col >= 0 && c.col <= 9);
                break;
            case Op::TapItem: case Op::TapLabel: case Op::Shot:
                FUZZ_CHECK(!c.text.empty());
                break;
            case Op::SetBoard:
                for (auto& row : c.board)
                    for (int v : row) FUZZ_CHECK(v >= 0 && v <= 5);
                break;
            default:
                break;
            }
        }
        start = end + 1;
    }
    std::string error;
    reader.finish(error);
    return 0;
}
