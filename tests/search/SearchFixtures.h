// Boards for the search tests: seeded random boards of any size.
#pragma once

#include "core/search/Board.h"

#include <random>

namespace lumora::search::fixtures {

inline Board randomBoard(int width, int height, int colours, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> colour(1, colours);
    Board b(width, height);
    for (uint8_t& c : b.cells) c = uint8_t(colour(rng));
    return b;
}

}  // namespace lumora::search::fixtures
