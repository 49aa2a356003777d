#include "automation/BoardEdit.h"

#include "board/GameScene.h"
#include "engine/testing/Harness.h"

namespace automation {

engine::Vec2 cellCenter(engine::Harness& h, GameScene& scene, int row, int col) {
    if (ChessSprite* tile = scene.boardStars[row][col]) return h.center(tile);
    return scene.convertToWorldSpace(scene.cellPosition(row, col));
}

bool replaceBoard(GameScene& scene, const int (&colours)[10][10], std::string& error) {
    (void)error;
    scene.setBoard(colours);
    return true;
}

}  // namespace automation
