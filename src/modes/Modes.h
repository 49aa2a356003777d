// The game's modes as the rows of the mode table (screen/ModeTable.h): the
// program's entry hands them to it at start-up.
#pragma once

#include <span>

#include "screen/ModeTable.h"

namespace modes {

// The rows in the menu's order: classic, timed, moves, adventure, daily.
std::span<const ModeRow> rows();

}  // namespace modes
