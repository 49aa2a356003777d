// Board look-ups and edits for automation: where a cell is on screen, and
// replacing the whole board of a running play scene.
#pragma once

#include <string>

#include "engine/core/Geometry.h"

namespace engine { class Harness; }
class GameScene;

namespace automation {

// Centre of cell (row, col) in design units: the centre of the star standing
// in it, else (an empty cell, a star just cleared) the cell's place on the board.
engine::Vec2 cellCenter(engine::Harness& h, GameScene& scene, int row, int col);

// Replaces the board with `colours` ([row][col], 0 empty); tiles are rebuilt
// and shown, whatever the scene was doing.
bool replaceBoard(GameScene& scene, const int (&colours)[10][10], std::string& error);

}  // namespace automation
