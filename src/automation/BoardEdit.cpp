#include "automation/BoardEdit.h"

#include "board/GameScene.h"
#include "engine/testing/Harness.h"

namespace automation {

engine::Vec2 cellCenter(engine::Harness& h, GameScene& scene, int row, int col) {
    if (ChessSprite* tile = scene.boardStars[row][col]) return h.center(tile);
    return scene.convertToWorldSpace(scene.cellPosition(row, col));
}

bool replaceBoard(GameScene& scene, const int (&colours)[10][10], std::string& error) {
    if (!scene.selectedStars.empty() || scene.dispelIndex >= 0) {
        error = "setboard while stars are being cleared";
        return false;
    }
    for (ChessSprite* s : scene.starVector) {
        s->removeFromParent();
        s->release();
    }
    scene.starVector.clear();
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 10; ++c) {
            scene.boardStars[r][c] = nullptr;
            scene.board[r][c] = 0;
        }
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 10; ++c)
            if (colours[r][c] > 0) {
                ChessSprite* s = scene.addStar(colours[r][c], r, c);
                if (s) s->setVisible(true);
                scene.board[r][c] = colours[r][c];
            }
    return true;
}

}  // namespace automation
