// The board rules on plain 10 x 10 arrays: group search, gravity,
// compaction, the move check and the bomb square. No tiles, no screen.
#include "board/GameScene.h"

// Takes one step from (row, col) in the arm's direction and, if that cell holds the same type,
// adds it and goes on from there. Rows count upwards, so Up is row + 1. A cell is stored as row *
// 10 + col, 0 to 99.
void GameScene::searchArm(const int board[10][10], int row, int col, Arm arm, std::vector<int>& cells,
                          bool in[100]) {
    int r = row, c = col;
    switch (arm) {
        case Arm::Left: if (col < 1) return; c = col - 1; break;
        case Arm::Right: if (col + 1 > 9) return; c = col + 1; break;
        case Arm::Up: if (row + 1 > 9) return; r = row + 1; break;
        case Arm::Down: if (row < 1) return; r = row - 1; break;
    }
    int v = board[r][c];
    if (v == 0 || v != board[row][col]) return;
    int cell = r * 10 + c;
    if (in[cell]) return;
    // Marked before the recursion, so a ring of equal stars is walked once and no cell enters the
    // list twice.
    in[cell] = true;
    cells.push_back(cell);
    // An arm never looks back the way it came.
    switch (arm) {
        case Arm::Left:
            searchArm(board, r, c, Arm::Left, cells, in);
            searchArm(board, r, c, Arm::Up, cells, in);
            searchArm(board, r, c, Arm::Down, cells, in);
            break;
        case Arm::Right:
            searchArm(board, r, c, Arm::Right, cells, in);
            searchArm(board, r, c, Arm::Up, cells, in);
            searchArm(board, r, c, Arm::Down, cells, in);
            break;
        case Arm::Up:
            searchArm(board, r, c, Arm::Left, cells, in);
            searchArm(board, r, c, Arm::Right, cells, in);
            searchArm(board, r, c, Arm::Up, cells, in);
            break;
        case Arm::Down:
            searchArm(board, r, c, Arm::Left, cells, in);
            searchArm(board, r, c, Arm::Right, cells, in);
            searchArm(board, r, c, Arm::Down, cells, in);
            break;
    }
}

// The start cell comes first, then all that the left arm reaches, then right, up and down. An
// empty cell gives an empty list, a lone star a list of one. row and col must be 0 to 9.
std::vector<int> GameScene::findGroup(const int board[10][10], int row, int col) {
    std::vector<int> cells;
    if (board[row][col] == 0) return cells;
    bool in[100] = {};
    cells.reserve(100);
    cells.push_back(row * 10 + col);
    in[row * 10 + col] = true;
    for (Arm arm : {Arm::Left, Arm::Right, Arm::Up, Arm::Down}) searchArm(board, row, col, arm, cells, in);
    return cells;
}

// Settles the board in place and returns the way as single-row steps, lower stars first. Stars at
// rows 0, 2 and 5 end at 0, 1 and 2, with the steps 2 to 1, then 5 to 4, 4 to 3 and 3 to 2.
std::vector<GameScene::CellMove> GameScene::fallMoves(int board[10][10]) {
    std::vector<CellMove> moves;
    for (int c = 0; c < 10; ++c) {
        int target = 0;  // the lowest free row of the column
        for (int r = 0; r < 10; ++r) {
            if (board[r][c] == 0) continue;
            // Lower stars have already left the cells this one passes.
            for (int k = r; k > target; --k) moves.push_back({k, c, k - 1, c});
            if (r != target) {
                board[target][c] = board[r][c];
                board[r][c] = 0;
            }
            ++target;
        }
    }
    return moves;
}

// Needs a board that fallMoves has settled. With columns 0 and 3 filled, column 3 goes to 1, each
// of its stars in two steps, 3 to 2 and 2 to 1.
std::vector<GameScene::CellMove> GameScene::compactMoves(int board[10][10]) {
    std::vector<CellMove> moves;
    int target = 0;  // the leftmost free column
    for (int c = 0; c < 10; ++c) {
        if (board[0][c] == 0) continue;  // settled, so the whole column is empty
        if (c != target) {
            for (int k = 0; k < 10 && board[k][c] != 0; ++k) {
                for (int j = c; j > target; --j) moves.push_back({k, j, k, j - 1});
                board[k][target] = board[k][c];
                board[k][c] = 0;
            }
        }
        ++target;
    }
    return moves;
}

// Looking right and up is enough: a pair to the left or below was met from its other star.
bool GameScene::hasPair(const int board[10][10]) {
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 10; ++c) {
            int v = board[r][c];
            if (v == 0) continue;
            if (c < 9 && board[r][c + 1] == v) return true;
            if (r < 9 && board[r + 1][c] == v) return true;
        }
    return false;
}

// The stars of the 3 x 3 square, centre first, without empty cells or those off the board. A full
// board gives 0, 10, 11, 1 for (0, 0).
std::vector<int> GameScene::bombArea(const int board[10][10], int row, int col) {
    std::vector<int> cells;
    if (board[row][col] != 0) cells.push_back(row * 10 + col);
    static const int offsets[8][2] = {{1, 0}, {1, 1}, {1, -1}, {-1, 0}, {-1, 1}, {-1, -1}, {0, 1}, {0, -1}};
    for (const auto& o : offsets) {
        int r = row + o[0], c = col + o[1];
        if (r < 0 || r > 9 || c < 0 || c > 9 || board[r][c] == 0) continue;
        cells.push_back(r * 10 + c);
    }
    return cells;
}
