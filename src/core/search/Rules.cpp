/*
 * Maps rule sets to text names and back; parsing compares against the naming function, so the
 * names are spelled in one place.
 */
#include "core/search/Rules.h"

namespace lumora::search {

std::string_view ruleSetName(RuleSet rules) {
    switch (rules) {
    case RuleSet::Standard: return "standard";
    case RuleSet::Lumora: return "lumora";
    case RuleSet::LumoraRefill: return "lumora-refill";
    }
    return "standard";
}

std::optional<RuleSet> parseRuleSet(std::string_view name) {
    for (RuleSet r : {RuleSet::Standard, RuleSet::Lumora, RuleSet::LumoraRefill})
        if (ruleSetName(r) == name) return r;
    // Matching is exact, case included.
    return std::nullopt;
}

}  // namespace lumora::search
