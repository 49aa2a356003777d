// The play scene: construction, the board generator, the heads-up display,
// input switches, the clock and the coin count.
#include "board/GameScene.h"

#include <algorithm>
#include <string>

#include "board/BoardControls.h"
#include "board/ItemBar.h"
#include "core/Counters.h"
#include "engine/core/Director.h"
#include "engine/platform/Device.h"
#include "host/AdUser.h"
#include "model/GameModel.h"
#include "screen/ButtonRole.h"
#include "screen/ModeTable.h"
#include "screen/ScreenArt.h"
#include "screen/Settings.h"

using namespace engine;

GameScene* currentGameScene = nullptr;

GameScene* GameScene::createScene() { return initAutoreleased(new GameScene()); }

bool GameScene::init() {
    if (!Scene::init()) return false;
    GameModel* model = GameModel::shareModel();
    const bool pad = model->isPad;
    const float padOffset = model->padOffset;

    currentGameScene = this;
    isBomb = isPaint = false;
    dispelIndex = -1;

    Size visible = Director::getInstance()->getVisibleSize();
    const float W = visible.width, H = visible.height;

    if (Sprite* bg = Sprite::create("bg_menu.png")) {
        stretchToScreen(bg, W, H);
        addChild(bg, 0);
    }

    gameMenu = buildItemBar(*this, H / 2 + 748 - 2 * padOffset, pad);
    addChild(gameMenu, 0);
    bombItem = barButton(gameMenu, ButtonRole::Bomb);
    undoItem = barButton(gameMenu, ButtonRole::Undo);
    const MenuItemSprite* store = barButton(gameMenu, ButtonRole::Store);
    const float Sw = widthOf(store), Sh = heightOf(store);

    const float fontSize = pad ? 38 : 46;
    tipLabel = Label::createWithTTF(" ", settings::kFontFile, fontSize, TextHAlignment::CENTER);
    if (tipLabel) {
        tipLabel->setPosition(0.46f * W, H / 2 + 644 - 2 * padOffset);
        tipLabel->setName("tipLabel");
        addChild(tipLabel, 0);
    }
    coinsLabel = Label::createWithTTF(std::to_string(model->coins), settings::kFontFile, fontSize,
                                      TextHAlignment::CENTER);
    if (coinsLabel) {
        coinsLabel->setAnchorPoint({1, 0.5f});
        coinsLabel->setPosition(W - 0.45f * Sw - 0.5f * Sw + 8, H - 0.45f * Sh - 5);
        coinsLabel->setName("coinsLabel");
        addChild(coinsLabel, 0);
    }

    touchListener = EventListenerTouchOneByOne::create();
    touchListener->setSwallowTouches(false);
    touchListener->onTouchBegan = [this](Touch* t, Event* e) { return touchBegan(t, e); };
    touchListener->onTouchMoved = [this](Touch* t, Event* e) { touchMoved(t, e); };
    touchListener->onTouchEnded = [this](Touch* t, Event* e) { touchEnded(t, e); };
    Director::getInstance()->getTouchDispatcher()->addListenerWithSceneGraphPriority(touchListener, this);
    addChild(BoardControls::create(this), 1);  // the hover highlight and the hint, over the stars

    startGame();
    AdUser::sharedUser()->showBannerAd();
    return true;
}

GameScene::~GameScene() {
    for (ChessSprite* s : selectedStars) s->release();
    for (ChessSprite* s : starVector) s->release();
    selectedStars.clear();
    starVector.clear();
    if (currentGameScene == this) currentGameScene = nullptr;
}

// --- hooks with no base behaviour ---------------------------------------------
void GameScene::touchMoved(Touch*, Event*) {}
void GameScene::touchEnded(Touch*, Event*) {}
void GameScene::paintCancel() {
    if (tipLabel) tipLabel->setString("");
}
void GameScene::updateTime(float) {}
void GameScene::continueGame() {}
void GameScene::saveGame() {}
void GameScene::scoreAction() {}
void GameScene::updateMoves() {}
void GameScene::levelTarget() {}
void GameScene::isEndGame() {}

// --- board ----------------------------------------------------------------------
void GameScene::startGame() {
    GameModel* model = GameModel::shareModel();
    const ModeRow* mode = currentMode();
    const bool resumable = mode && mode->resumable;
    const bool fresh = resumable && !model->isContinue;
    if (!resumable) {
        drawStar(10, 10);
    } else if (model->isContinue) {
        continueGame();
    } else {
        model->isContinue = true;
        drawStar(10, 10);
    }
    state = startState();
    if (fresh) {
        saveGame();  // the mode stores the new board
        model->commitSave();
    }
}

core::PlayState GameScene::startState() const {
    const GameModel* model = GameModel::shareModel();
    return core::classicStart(model->stage, model->stageScore, coreBoard(), model->coins);
}

namespace {

// New stars come from the game's generator: the system's, or the seeded one
// of tests and automation.
class EngineStars : public core::StarSource {
public:
    uint32_t next32() override { return random32(); }
};

}  // namespace

core::StarSource& GameScene::gameStars() {
    static EngineStars stars;
    return stars;
}

void GameScene::drawStar(int rows, int cols) {
    const core::Board dealt = core::dealBoard(gameStars());
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) addStar(dealt.at(r, c), r, c);
}

float GameScene::tileScale() const { return GameModel::shareModel()->isPad ? 0.7f : 0.8f; }

ChessSprite* GameScene::addStar(int type, int row, int col) {
    ChessSprite* star = ChessSprite::create(type);
    if (!star) return nullptr;  // a missing frame has been reported; the cell stays empty
    boardStars[row][col] = star;
    starSize = star->getContentSize().width * tileScale();
    star->setPosition(cellPosition(row, col));
    addChild(star);
    star->row = row;
    star->col = col;
    star->retain();
    starVector.push_back(star);
    star->setVisible(false);
    return star;
}

Vec2 GameScene::cellPosition(int row, int col) const {
    const float W = Director::getInstance()->getVisibleSize().width;
    const float padOffset = GameModel::shareModel()->padOffset;
    return {starSize * col + (W - 9 * starSize) / 2, starSize * row + 402 - 1.5f * padOffset};
}

Color4F GameScene::getColor4F(int type) {
    switch (type) {
        case 1: return {0.99216f, 0.91765f, 0.32941f, 1.0f};
        case 2: return {0.74f, 0.30f, 0.99f, 1.0f};
        case 4: return {0.51765f, 0.88627f, 0.43530f, 1.0f};
        case 5: return {0.32941f, 0.79608f, 0.99608f, 1.0f};
        default: return {0.99216f, 0.31373f, 0.49412f, 1.0f};
    }
}

void GameScene::setBoard(const int types[10][10]) {
    // Whatever the last move still had to do (clearing steps, the fall and
    // the compaction after it) belongs to the old board: it is dropped, and
    // input that the move switched off comes back on.
    bool interrupted = false;
    for (int tag : {kClearingTag, kSettlingTag})
        while (getActionByTag(tag)) {
            stopActionByTag(tag);
            interrupted = true;
        }
    if (paintPanel) {  // its star is one of the tiles about to go
        closePaintPanel();
        isPaint = false;
        paintCancel();
        if (usesClock()) startUpdateTime();
        interrupted = true;
    }
    paintStar = nullptr;
    if (interrupted) gameEnable(true);
    // A move cut short is not taken: the play goes on from before it.
    if (isMoving) state = stateBefore;
    isMoving = false;
    clearing_ = false;
    releaseSelected();
    dispelIndex = -1;
    for (ChessSprite* s : starVector) {
        s->removeFromParent();
        s->release();
    }
    starVector.clear();
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 10; ++c) boardStars[r][c] = nullptr;
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 10; ++c)
            if (types[r][c] >= 1 && types[r][c] <= 5) {
                if (ChessSprite* s = addStar(types[r][c], r, c)) s->setVisible(true);
            }
    state.board = coreBoard();
    boardChanged();
}

void GameScene::showAllStars() {
    for (ChessSprite* s : starVector) s->setVisible(true);
}

// --- input and clock ----------------------------------------------------------
void GameScene::gameEnable(bool on) {
    if (touchListener) touchListener->setEnabled(on);
    if (gameMenu) gameMenu->setEnabled(on);
    boardChanged();  // the undo button and the hint follow
}

bool GameScene::usesClock() const {
    const ModeRow* mode = currentMode();
    return mode && mode->clock;
}

void GameScene::sceneEnable(bool on) {
    GameScene* scene = currentGameScene;
    if (!scene) return;
    scene->gameEnable(on);
    if (scene->usesClock()) {
        if (on)
            scene->startUpdateTime();
        else
            scene->stopUpdateTime();
    }
}

void GameScene::startUpdateTime() {
    schedule("updateTime", [this](float dt) { updateTime(dt); }, 1.0f);
}

void GameScene::stopUpdateTime() { unschedule("updateTime"); }

void GameScene::updateCoins(int n) {
    GameModel* model = GameModel::shareModel();
    if (n >= 0)
        core::takeCoins(*model, n);  // counted as spent
    else
        core::creditCoins(*model, core::saturatingSub(0, n));
    if (GameScene* scene = currentGameScene) scene->showCoins();
    model->commitSave();
    if (GameScene* scene = currentGameScene; scene && n < 0) scene->rewardLanded();
}

void GameScene::showCoins() {
    const int coins = GameModel::shareModel()->coins;
    state.coins = coins;
    if (coinsLabel) coinsLabel->setString(std::to_string(coins));
}

ModeHud* GameScene::addModeHud() {
    const ModeRow* mode = currentMode();
    hud_ = mode && mode->newHud ? mode->newHud() : nullptr;
    if (hud_) addChild(hud_);
    return hud_;
}

void GameScene::showHud() {
    if (hud_) hud_->show(displayState());
}

int GameScene::coinCount() const { return GameModel::shareModel()->coins; }

// --- helpers ------------------------------------------------------------------------
bool GameScene::containsStar(const std::vector<ChessSprite*>& list, ChessSprite* s) const {
    return std::find(list.begin(), list.end(), s) != list.end();
}

void GameScene::releaseSelected() {
    for (ChessSprite* s : selectedStars) s->release();
    selectedStars.clear();
}

void GameScene::removeStar(ChessSprite* s) {
    // A cell never keeps a tile that is about to go.
    if (s->row >= 0 && s->col >= 0 && boardStars[s->row][s->col] == s) boardStars[s->row][s->col] = nullptr;
    auto it = std::find(starVector.begin(), starVector.end(), s);
    if (it != starVector.end()) {
        starVector.erase(it);
        s->release();
    }
    s->removeFromParent();
}

void GameScene::setTip(TextId id) { setTipText(text(id)); }

void GameScene::setTipText(const std::string& line) {
    if (tipLabel) tipLabel->setString(line);
}

void GameScene::clearTip() {
    if (tipLabel) tipLabel->setString("");
}
