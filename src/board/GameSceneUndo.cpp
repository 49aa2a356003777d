// Undo and redo on the play scene: the undo button left of the bomb, its
// price, and putting a play state from the history back on the board.
#include "board/BoardControls.h"
#include "board/GameScene.h"
#include "core/Progress.h"
#include "host/AdUser.h"
#include "model/GameModel.h"
#include "screen/ScreenArt.h"

using namespace engine;

namespace {

using core::kUndoPrice;

}  // namespace

void GameScene::fitTipBesideUndo() {
    if (!tipLabel || !undoItem) return;
    if (tipBaseScale_ <= 0) tipBaseScale_ = tipLabel->getScale();
    const Rect button = undoItem->getBoundingBox();
    const float x = tipLabel->getPositionX(), y = tipLabel->getPositionY();
    const Size text = tipLabel->getContentSize();
    const float half = text.height * tipBaseScale_ / 2;
    float scale = tipBaseScale_;
    const float room = button.minX() - 8 - x;  // from the centre to just left of the button
    if (y + half > button.minY() && y - half < button.maxY() && text.width * scale / 2 > room && room > 0)
        scale = 2 * room / text.width;
    if (scale != tipLabel->getScale()) tipLabel->setScale(scale);
}

void GameScene::visit(Renderer& renderer, const AffineTransform& parentToWorld, float parentOpacity,
                      const Color3B& parentColor) {
    if (BoardControls* controls = BoardControls::of(this)) controls->previewTip();
    fitTipBesideUndo();
    Scene::visit(renderer, parentToWorld, parentOpacity, parentColor);
}

void GameScene::boardChanged() {
    if (undoItem) undoItem->setEnabled(canUndo());  // dimmed with nothing to take back
    if (BoardControls* controls = BoardControls::of(this)) controls->poke();
}

bool GameScene::canUndo() const { return history.canUndo() && !state.ending() && !isMoving; }

bool GameScene::canRedo() const { return history.canRedo() && !state.ending() && !isMoving; }

void GameScene::menuUndoCallback(Ref*) {
    GameModel* model = GameModel::shareModel();
    playClick();
    if (!canUndo()) return;
    if (model->coins < kUndoPrice) {
        // Paid as the items are: too few coins ask for an advert, and the
        // undo asked for is carried out once its reward lands.
        undoOnRewardAt = history.size();
        AdUser::sharedUser()->showRewardedAd();
        return;
    }
    takeBackMove();
}

void GameScene::takeBackMove() {
    undoOnRewardAt = -1;
    isBomb = isPaint = false;
    updateCoins(kUndoPrice);
    restoreState(history.undo(state));
    setTipText(formatText(TextId::UndoCost, kUndoPrice));
}

void GameScene::rewardLanded() {
    if (undoOnRewardAt < 0) return;
    // Only the board the undo was asked on: a move made meanwhile drops it.
    const bool asked = undoOnRewardAt == history.size();
    undoOnRewardAt = -1;
    if (asked && canUndo() && GameModel::shareModel()->coins >= kUndoPrice) takeBackMove();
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
    boardChanged();
    showPlayState();
    saveGame();  // the classic mode stores the board
    GameModel::shareModel()->commitSave();
}
