#include "board/GameScene.h"

#include "model/GameModel.h"

GameScene* currentGameScene = nullptr;

GameScene* GameScene::createScene() {
    auto* s = new GameScene();
    if (!s->init()) { s->release(); return nullptr; }
    s->autorelease();
    return s;
}
bool GameScene::init() { if (!Scene::init()) return false; currentGameScene = this; return true; }
GameScene::~GameScene() { if (currentGameScene == this) currentGameScene = nullptr; }
bool GameScene::touchBegan(engine::Touch*, engine::Event*) { return true; }
void GameScene::touchMoved(engine::Touch*, engine::Event*) {}
void GameScene::touchEnded(engine::Touch*, engine::Event*) {}
void GameScene::leftStar() {}
void GameScene::paintCancel() {}
void GameScene::updateTime(float) {}
void GameScene::continueGame() {}
void GameScene::saveGame() {}
void GameScene::scoreAction() {}
void GameScene::updateMoves() {}
void GameScene::levelTarget() {}
void GameScene::isEndGame() {}
void GameScene::drawStar(int, int) {}
void GameScene::startGame() {}
ChessSprite* GameScene::addStar(int, int, int) { return nullptr; }
engine::Vec2 GameScene::cellPosition(int, int) const { return {}; }
engine::Color4F GameScene::getColor4F(int) { return {}; }
void GameScene::createParticle(const engine::Vec2&, int) {}
void GameScene::findLeftStar(ChessSprite*) {}
void GameScene::findRightStar(ChessSprite*) {}
void GameScene::findUpStar(ChessSprite*) {}
void GameScene::findDownStar(ChessSprite*) {}
void GameScene::dispelChess() {}
void GameScene::dropStar() {}
void GameScene::sortVector() {}
bool GameScene::isHaveDispel() { return false; }
void GameScene::findBombStar(ChessSprite*) {}
void GameScene::paint(const engine::Vec2&, const engine::Vec2&) {}
void GameScene::menuBombCallback(engine::Ref*) {}
void GameScene::menuPaintCallback(engine::Ref*) {}
void GameScene::menuStoreCallback(engine::Ref*) {}
void GameScene::menuPauseCallback(engine::Ref*) {}
void GameScene::menuStarCallback(engine::Ref*) {}
void GameScene::menuCancelCallback(engine::Ref*) {}
void GameScene::gameEnable(bool) {}
void GameScene::sceneEnable(bool) {}
void GameScene::startUpdateTime() {}
void GameScene::stopUpdateTime() {}
void GameScene::updateCoins(int n) { GameModel::shareModel()->coins -= n; }
bool GameScene::containsStar(const std::vector<ChessSprite*>& list, ChessSprite* s) const {
    for (auto* t : list) if (t == s) return true;
    return false;
}
void GameScene::releaseSelected() {}
