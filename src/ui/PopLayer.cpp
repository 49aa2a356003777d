#include "ui/PopLayer.h"

#include <string>

#include "board/GameScene.h"
#include "core/Progress.h"
#include "engine/core/Director.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/Sprite.h"
#include "host/AdUser.h"
#include "model/GameModel.h"
#include "modes/TargetMode.h"
#include "screen/Router.h"
#include "screen/ModeTable.h"
#include "screen/ScreenArt.h"
#include "screen/ScreenText.h"
#include "screen/Settings.h"
#include "screen/StorePages.h"
#include "screen/ButtonRole.h"

using namespace engine;

namespace {

// The two answers in one menu on the panel: the tick at `tickX` of its width,
// the close mirrored about the middle, both at height `y` and scale `scale`.
void addAnswerButtons(Sprite* panel, MenuItem* tick, MenuItem* close, float tickX, float y, float scale) {
    // Positions are in the panel's own unscaled size, so the panel's scale carries the buttons
    // with it. A tickX of 0.68 puts the tick at 68% of the width and the close at 32%.
    const float w = panel->getContentSize().width;
    tick->setPosition(tickX * w, y);
    tick->setScale(scale);
    close->setPosition((1 - tickX) * w, y);
    close->setScale(scale);
    Menu* menu = Menu::create({tick, close});
    menu->setPosition(0, 0);
    panel->addChild(menu);
}

}  // namespace

PopLayer* PopLayer::create(int popType, bool isRetry) { return initAutoreleased(new PopLayer(popType, isRetry)); }

bool PopLayer::init() {
    if (!initWithColor(kDialogDim)) return false;
    if (popType == kNewGame) return buildNewGame();
    return popType == kRating ? buildRating() : buildQuestion();
}

bool PopLayer::buildQuestion() {
    GameModel* model = GameModel::shareModel();
    Sprite* panel = Sprite::create("bg_pop.png");
    auto* tick = MenuItemSprite::createWithFrames("btn_tick_n.png", "btn_tick_c.png",
                                                  [this](Ref* s) { menuTickCallback(s); });
    auto* close = MenuItemSprite::createWithFrames("btn_close_n.png", "btn_close_c.png",
                                                   [this](Ref* s) { menuCloseCallback(s); });
    Label* question = centredLabel(englishText(TextId::QuestionMeasure), 48);
    if (!panel || !tick || !close || !question) return false;
    setRole(tick, ButtonRole::Yes);
    setRole(close, ButtonRole::No);

    addDialogPanel(this, panel);
    const Size ps = panel->getContentSize();

    addAnswerButtons(panel, tick, close, 0.68f, 124, 0.65f);

    // Placed by the height of "CONTINUE GAME" whatever the final text.
    question->setPosition(ps.width / 2, ps.height / 2 + question->getContentSize().height + 32);
    if (isRetry)
        question->setString(formatText(TextId::AskRetry, model->tempStage, core::kRetryPrice));
    else
        question->setString(formatText(TextId::AskContinue, model->stage));
    panel->addChild(question);
    return true;
}

bool PopLayer::buildRating() {
    GameModel* model = GameModel::shareModel();
    const float fontSize = model->isPad ? 64 : 70;
    Sprite* panel = Sprite::create("bg_win.png");
    Label* title = centredLabel(text(TextId::RatingTitle), fontSize);
    Label* message = centredLabel(text(TextId::RatingMessage), fontSize);
    auto* tick = MenuItemSprite::createWithFrames("btn_tick_n.png", "btn_tick_c.png",
                                                  [this](Ref* s) { menuNowCallback(s); });
    auto* close = MenuItemSprite::createWithFrames("btn_close_n.png", "btn_close_c.png",
                                                   [this](Ref* s) { menuLaterCallback(s); });
    if (!panel || !title || !message || !tick || !close) return false;
    setRole(tick, ButtonRole::Yes);
    setRole(close, ButtonRole::No);

    addDialogPanel(this, panel, 200);
    const Size ps = panel->getContentSize();

    title->setPosition(ps.width / 2, ps.height - 2 * title->getContentSize().height - 16);
    panel->addChild(title);
    message->setLineSpacing(32);
    message->setScale(0.7f);
    message->setPosition(ps.width / 2, ps.height / 2);
    panel->addChild(message);

    addAnswerButtons(panel, tick, close, 0.7f, 146, 0.7f);
    return true;
}

void PopLayer::menuTickCallback(Ref*) {
    playClick();
    GameModel* model = GameModel::shareModel();
    if (!isRetry) {  // continue the saved game
        fadeToScene(TargetMode::createScene(isNewStart()));
        return;
    }
    if (core::retryFailedStage(*model)) {  // a paid retry of the missed stage
        isRetry = false;
        model->commitSave();
        if (TargetMode* scene = TargetMode::createScene()) Director::getInstance()->replaceScene(scene);
        return;
    }
    // Too few coins: offer a rewarded advert and stay open for another tap.
    AdUser::sharedUser()->showRewardedAd();
}

void PopLayer::menuCloseCallback(Ref*) {
    playClick();
    GameModel* model = GameModel::shareModel();
    if (isRetry) {  // the results of the game that just ended
        isRetry = false;
        fadeToScene(router().results());
        return;
    }
    // Declining to continue starts a new classic game at stage 1.
    model->isContinue = false;
    model->stage = 1;
    model->stageScore = 0;
    fadeToScene(TargetMode::createScene(isNewStart()));
}

bool PopLayer::buildNewGame() {
    Sprite* panel = Sprite::create("bg_pop.png");
    auto* tick = MenuItemSprite::createWithFrames("btn_tick_n.png", "btn_tick_c.png",
                                                  [this](Ref* s) { menuNewGameCallback(s); });
    auto* close = MenuItemSprite::createWithFrames("btn_close_n.png", "btn_close_c.png",
                                                   [this](Ref* s) { menuKeepGameCallback(s); });
    Label* question = centredLabel(text(TextId::AskNewGame), 48);
    if (!panel || !tick || !close || !question) return false;
    setRole(tick, ButtonRole::Yes);
    setRole(close, ButtonRole::No);
    addDialogPanel(this, panel);
    const Size ps = panel->getContentSize();
    addAnswerButtons(panel, tick, close, 0.68f, 124, 0.65f);
    // The two lines in the middle of the room above the buttons.
    const float buttonsTop = 124 + 0.65f * tick->getContentSize().height / 2;
    question->setLineSpacing(12);
    question->setPosition(ps.width / 2, (buttonsTop + ps.height) / 2);
    panel->addChild(question);
    return true;
}

namespace {

constexpr const char* kClockKey = "updateTime";  // the play scene's one-second timer

// The play scene being shown, or null.
GameScene* playScene() {
    auto* scene = dynamic_cast<GameScene*>(Director::getInstance()->getRunningScene());
    return scene && scene == currentGameScene ? scene : nullptr;
}

// The menu of the pause panel open over `scene`, or null.
Menu* pausePanelMenu(Scene* scene) {
    for (Node* n : scene->getChildren())
        if (n->className() == "PauseLayer")
            for (Node* c : n->getChildren())
                if (auto* menu = dynamic_cast<Menu*>(c)) return menu;
    return nullptr;
}

}  // namespace

void PopLayer::askNewGame() {
    GameScene* scene = playScene();
    const ModeRow* mode = currentMode();
    if (!scene || !mode) return;
    if (scene->state.score <= 0) {  // nothing to lose
        startNewGame();
        return;
    }
    // A move being shown would switch the board's input back on under the
    // question when it settles: the question waits for a settled board.
    Menu* pauseMenu = pausePanelMenu(scene);
    if (!pauseMenu && (!scene->touchListener || !scene->touchListener->isEnabled())) return;
    PopLayer* pop = create(kNewGame);
    if (!pop) return;
    // What lies below takes no touch while the question is open.
    if (pauseMenu) {
        pauseMenu->setEnabled(false);
    } else {
        scene->gameEnable(false);
        pop->stoppedClock_ = scene->isScheduled(kClockKey);
        if (pop->stoppedClock_) scene->stopUpdateTime();
    }
    scene->addChild(pop, 20);
}

void PopLayer::startNewGame() {
    const ModeRow* mode = currentMode();
    GameScene* scene = playScene();
    if (!mode) return;
    // A classic game given up counts as one that ended: its score is ranked.
    // (The daily board, scored as classic, ranks only the day's first result.)
    if (scene && mode->rules == core::Mode::Classic && mode->resumable && scene->state.score > 0)
        AdUser::sharedUser()->upLoadScore(scene->state.score, mode->leaderboard);
    fadeToScene(mode->newGame());
}

void PopLayer::menuNewGameCallback(Ref*) {
    playClick();
    startNewGame();
}

void PopLayer::menuKeepGameCallback(Ref*) {
    playClick();
    GameScene* scene = playScene();
    if (scene) {
        if (Menu* pauseMenu = pausePanelMenu(scene)) {
            pauseMenu->setEnabled(true);
        } else {
            scene->gameEnable(true);
            if (stoppedClock_) scene->startUpdateTime();
        }
    }
    removeFromParent();
}

void PopLayer::closeRating() {
    // The parent is needed to find the menu, so this comes before removeFromParent, which cuts
    // that link. A parent without a Menu of that name is left as it is.
    if (Node* parent = getParent()) {
        if (auto* menu = dynamic_cast<Menu*>(parent->getChildByName("mainMenu"))) menu->setEnabled(true);
    }
    removeFromParent();
}

void PopLayer::menuNowCallback(Ref*) {
    playClick();
    GameModel::shareModel()->isReview = true;
    GameModel::shareModel()->commitSave();
    AdUser::sharedUser()->openURL(storePages().store.c_str());
    closeRating();
}

void PopLayer::menuLaterCallback(Ref*) {
    playClick();
    closeRating();
}
