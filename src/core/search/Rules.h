// The three rule sets the search plays by: how a group scores, whether empty
// columns close up, and what the end of a board pays.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace lumora::search {

enum class RuleSet {
    Standard,      // research scoring: (n - 2)^2 a group, 1000 for an empty board
    Lumora,        // classic mode: 5 n^2 a group, 2000 - 20 k^2 for k < 10 stars left
    LumoraRefill,  // timed, moves, adventure: 5 n^2, columns stay, refilled cells unknown
};

std::string_view ruleSetName(RuleSet rules);
std::optional<RuleSet> parseRuleSet(std::string_view name);

// Points for clearing a group of n stars (n >= 2).
inline int64_t groupScore(RuleSet rules, int n) {
    if (rules == RuleSet::Standard) return int64_t(n - 2) * (n - 2);
    return 5 * int64_t(n) * n;
}

// Points added when no group of two is left and `left` stars remain.
inline int64_t endBonus(RuleSet rules, int left) {
    switch (rules) {
    case RuleSet::Standard: return left == 0 ? 1000 : 0;
    case RuleSet::Lumora: return left < 10 ? 2000 - 20 * int64_t(left) * left : 0;
    case RuleSet::LumoraRefill: return 0;
    }
    return 0;
}

// Whether an empty column is closed by shifting the columns to its right.
inline bool closesColumns(RuleSet rules) { return rules != RuleSet::LumoraRefill; }

}  // namespace lumora::search
