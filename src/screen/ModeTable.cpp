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

std::string modeTitle(const ModeRow& mode) { return formatText(mode.title, mode.limit); }

std::string modeDescription(const ModeRow& mode) { return formatText(mode.description, mode.descriptionAmount); }

std::string modeResultsTitle(const ModeRow& mode, int stage) {
    return formatText(mode.resultsTitle, mode.limit ? mode.limit : stage);
}

std::string modeBoardName(const ModeRow& mode, int language) {
    return formatText(textIn(language, mode.boardName), mode.limit);
}
