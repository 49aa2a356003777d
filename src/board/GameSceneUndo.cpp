// Undo and redo on the play scene: the undo button left of the bomb, its
// price, and putting a play state from the history back on the board.
#include "app/AdUser.h"
#include "board/GameScene.h"
#include "model/GameModel.h"
#include "ui/ScreenArt.h"

using namespace engine;

namespace {

constexpr int kUndoCost = 1;
constexpr uint8_t kDimmed = 110;  // the undo button while there is nothing to take back

}  // namespace

void GameScene::addUndoButton(float x, float y, float scale) {
    if (!gameMenu) return;
    undoItem = MenuItemSprite::createWithFrames("btn_undo_n.png", "btn_undo_c.png",
                                                [this](Ref* s) { menuUndoCallback(s); });
    if (!undoItem) return;  // the missing frame has been reported
    if (Sprite* dimmed = Sprite::createWithSpriteFrameName("btn_undo_n.png")) {
        dimmed->setOpacity(kDimmed);
        undoItem->setDisabledImage(dimmed);
    }
    undoItem->setPosition(x, y);
    undoItem->setScale(scale);
    undoItem->setEnabled(false);  // nothing to take back yet
    gameMenu->addItem(undoItem);
}

bool GameScene::canUndo() const { return history.canUndo() && !state.over && !isMoving; }

bool GameScene::canRedo() const { return history.canRedo() && !state.over && !isMoving; }

void GameScene::menuUndoCallback(Ref*) {
    GameModel* model = GameModel::shareModel();
    playClick();
    if (!canUndo()) return;
    if (model->coins < kUndoCost) {  // paid as the items are: too few coins ask for an advert
        AdUser::sharedUser()->showRewardedAd();
        return;
    }
    isBomb = isPaint = false;
    updateCoins(kUndoCost);
    restoreState(history.undo(state));
    setTip(TextId::UndoCost);
}

void GameScene::redoMove() {
    if (!canRedo() || !gameMenu || !gameMenu->isEnabled()) return;
    playClick();
    isBomb = isPaint = false;
    restoreState(history.redo(state));
    clearTip();
}

void GameScene::restoreState(const core::PlayState& s) {
    int types[10][10];
    s.board.toArray(types);
    setBoard(types);  // new tiles, shown at once
    state = s;
    state.coins = GameModel::shareModel()->coins;
    showPlayState();
    saveGame();  // the classic mode stores the board
    GameModel::shareModel()->commitSave();
}
