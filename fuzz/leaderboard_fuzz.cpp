// The local leaderboard file: any bytes parse or are refused with a reason,
// and whatever parses comes back the same through the file's own format.
#include <map>
#include <string>
#include <vector>

#include "FuzzTarget.h"
#include "host/Leaderboard.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::map<std::string, std::vector<int>> boards;
    std::string problem;
    if (!host::LocalLeaderboard::parse(text, boards, problem)) {
        FUZZ_CHECK(!problem.empty());
        return 0;
    }
    for (const auto& [id, scores] : boards) {
        FUZZ_CHECK(!id.empty());
        FUZZ_CHECK(scores.size() <= size_t(host::LocalLeaderboard::kKept));
        for (size_t i = 1; i < scores.size(); ++i) FUZZ_CHECK(scores[i - 1] >= scores[i]);
    }
    std::map<std::string, std::vector<int>> again;
    FUZZ_CHECK(host::LocalLeaderboard::parse(host::LocalLeaderboard::format(boards), again, problem));
    FUZZ_CHECK(again == boards);
    return 0;
}
