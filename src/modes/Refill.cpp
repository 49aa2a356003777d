/*
 * Fills the holes of a board in place with random stars that grow from nothing, and counts the
 * stars actually made so that failed ones are left out.
 */
#include "modes/Refill.h"

#include "board/GameScene.h"
#include "engine/actions/Action.h"
#include "engine/platform/Device.h"
#include "model/GameModel.h"

int refillEmptyCells(GameScene& scene) {
    const float boardScale = GameModel::shareModel()->isPad ? 0.7f : 0.8f;
    int added = 0;
    for (int row = 9; row >= 0; --row) {
        for (int col = 0; col < 10; ++col) {
            if (scene.board[row][col] != 0) continue;
            // Adding 1 gives types 1 to 5, since 0 marks an empty cell.
            const int type = int(engine::random32() % 5) + 1;
            ChessSprite* star = scene.addStar(type, row, col);
            if (!star) continue;  // a missing frame was already reported
            star->setScale(0);
            star->setVisible(true);
            star->runAction(engine::ScaleTo::create(kRefillGrowSeconds, boardScale));
            ++added;
        }
    }
    return added;
}
