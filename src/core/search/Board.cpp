#include "core/search/Board.h"

namespace lumora::search {

int Board::stones() const {
    int n = 0;
    for (uint8_t v : cells) n += v != 0;
    return n;
}

}  // namespace lumora::search
