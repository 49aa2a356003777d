#include "screen/ModeTable.h"

#include "model/GameModel.h"

namespace {

std::span<const ModeRow> table;  // set once at start-up

}  // namespace

void useModeRows(std::span<const ModeRow> rows) { table = rows; }

std::span<const ModeRow> modeRows() { return table; }

const ModeRow* findMode(int gameMode) {
    for (const ModeRow& row : table)
        if (row.gameMode == gameMode) return &row;
    return nullptr;
}

const ModeRow* currentMode() { return findMode(GameModel::shareModel()->gameMode); }
