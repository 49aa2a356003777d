#include "automation/BoardEdit.h"

#include "board/GameScene.h"
#include "engine/testing/Harness.h"

namespace automation {

engine::Vec2 cellCenter(engine::Harness& h, GameScene& scene, int row, int col) {
    // Only a tile the scene still holds and that stands in this cell counts:
    // a cell whose star was cleared is an empty place, tapped where it is.
    if (scene.cell(row, col) != 0)
        for (ChessSprite* tile : scene.starVector)
            if (tile->row == row && tile->col == col) return h.center(tile);
    return scene.convertToWorldSpace(scene.cellPosition(row, col));
}

bool replaceBoard(GameScene& scene, const int (&colours)[10][10], std::string& error) {
    (void)error;
    scene.setBoard(colours);
    return true;
}

}  // namespace automation
