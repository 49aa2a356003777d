#include "modes/TargetMode.h"

#include <cstdint>
#include <string>

#include "core/Counters.h"
#include "core/Progress.h"
#include "engine/actions/Action.h"
#include "engine/core/Director.h"
#include "host/AdUser.h"
#include "model/GameModel.h"
#include "modes/StartBanner.h"
#include "screen/Router.h"
#include "screen/ScreenText.h"
#include "screen/Settings.h"

using namespace engine;

namespace {

const Color3B kReachedGreen(1, 253, 126);

}  // namespace

TargetMode* TargetMode::createScene(bool isNewStart) { return initAutoreleased(new TargetMode(isNewStart)); }

int TargetMode::targetOfStage(int s) { return core::targetOfStage(s); }

int TargetMode::bonusForLeft(int n) { return core::bonusForLeft(n); }

bool TargetMode::init() {
    GameModel* model = GameModel::shareModel();
    // A classic game that starts afresh at stage 1 owes nothing to an earlier
    // one: an old tempStageScore would let a retry start with a stale score.
    if (isNewStart && !model->isContinue && model->stage <= 1) model->tempStageScore = 0;

    if (!GameScene::init()) return false;

    startDelay = isNewStart ? 0.5f : 0;
    isReached = false;
    leftIndex = -1;
    GameScene::sceneEnable(false);

    const Size size = Director::getInstance()->getVisibleSize();
    gameInfo(size.width, size.height);
    startAction(size.width, size.height);
    return true;
}

ClassicHud* ClassicHud::create(int stage, int target) {
    auto* hud = new ClassicHud();
    hud->autorelease();
    GameModel* model = GameModel::shareModel();
    const Size visible = Director::getInstance()->getVisibleSize();
    const float w = visible.width, h = visible.height;
    const float large = model->isPad ? 62 : 68;
    const float small = model->isPad ? 38 : 45;

    hud->scoreLabel = centredLabel(" ", large);
    if (hud->scoreLabel) {
        hud->scoreLabel->setPosition(0.46f * w, h / 2 + 768 - 2 * model->padOffset);
        hud->addChild(hud->scoreLabel);
    }

    Label* stageLabel = centredLabel(formatEnglish(TextId::StageHud, stage), small);
    Label* targetLabel = centredLabel(formatEnglish(TextId::TargetHud, target), small);
    if (!stageLabel || !targetLabel) return hud;
    stageLabel->setAnchorPoint(Vec2(0, 0.5f));
    stageLabel->setPosition(12, h - 0.75f * stageLabel->getContentSize().height);
    targetLabel->setAnchorPoint(Vec2(0, 0.5f));
    targetLabel->setPosition(stageLabel->getContentSize().width + 64,
                             h - 0.75f * targetLabel->getContentSize().height);
    stageLabel->setString(formatText(TextId::StageHud, stage));
    targetLabel->setString(formatText(TextId::TargetHud, target));
    hud->addChild(stageLabel);
    hud->addChild(targetLabel);
    return hud;
}

void ClassicHud::show(const core::PlayState& state) {
    if (!scoreLabel) return;
    scoreLabel->setString(formatText("%d", state.score));
    const Color3B c = state.reached ? kReachedGreen : Color3B(255, 255, 255);
    scoreLabel->setTextColor(Color4B(c.r, c.g, c.b, 255));
}

ModeHud* newClassicHud() {
    const GameModel* model = GameModel::shareModel();
    return ClassicHud::create(model->stage, core::targetOfStage(model->stage));
}

void TargetMode::gameInfo(float, float) {
    if (auto* hud = dynamic_cast<ClassicHud*>(addModeHud())) scoreLabel = hud->scoreLabel;
    showHud();
}

void TargetMode::startAction(float w, float h) {
    slideInStartBanner(this, formatEnglish(TextId::ClassicBanner, stage(), target()),
                       formatText(TextId::ClassicBanner, stage(), target()), w, h, startDelay, [this]() {
                           GameScene::sceneEnable(true);
                           for (ChessSprite* s : starVector) s->setVisible(true);
                       });
}

void TargetMode::continueGame() {
    const int* saved = GameModel::shareModel()->get_board();
    for (int row = 0; row < 10; ++row)
        for (int col = 0; col < 10; ++col)
            if (int v = saved[row * 10 + col]) addStar(v, row, col);
}

void TargetMode::saveGame() {
    // An ended board is not continued: the commit stored what follows it.
    if (state.over) return;
    GameModel* model = GameModel::shareModel();
    for (int row = 0; row < 10; ++row)
        for (int col = 0; col < 10; ++col) model->save_board(state.board.at(row, col), col, row);
}

void TargetMode::commitMove(const core::MoveResult& result) {
    GameModel* model = GameModel::shareModel();
    model->stageScore = state.score;
    if (result.outcome == core::Outcome::StagePassed) {
        // The next stage is dealt and stored now, so that it is the one a
        // relaunch continues.
        core::recordStagePassed(*model, state, core::nextStage(state, gameStars()));
    } else if (result.outcome == core::Outcome::StageFailed) {
        // The classic game is over: a new one would start from scratch, and
        // the retry offer keeps the failed stage.
        core::recordStageFailed(*model, state);
    }
}

core::PlayState TargetMode::displayState() const {
    core::PlayState d = GameScene::displayState();
    d.score = score();
    d.reached = isReached;
    return d;
}

int TargetMode::score() const {
    // The play state holds the bonus from the move on; the display, from its landing.
    const int owed = shown.boardEnded && !bonusLanded_ && !isClearing() ? shown.bonus : 0;
    return shownScore() - owed;
}

void TargetMode::landBonus() {
    bonusLanded_ = true;
    showHud();
    markReached();
}

void TargetMode::markReached() {
    if (score() < target() || isReached) return;
    isReached = true;
    showHud();
    GameModel::shareModel()->playEffect("s_cheer.mp3");
}

void TargetMode::scoreAction() {
    markReached();
    showHud();
}

void TargetMode::isEndGame() {
    if (!shown.boardEnded) return;
    GameScene::sceneEnable(false);
    if (starVector.size() >= 2) sortVector();
    overAction();
}

void TargetMode::clearGame() {
    GameModel* model = GameModel::shareModel();
    model->isContinue = false;
    for (int row = 0; row < 10; ++row)
        for (int col = 0; col < 10; ++col) model->save_board(0, col, row);
}

void TargetMode::overAction() {
    const Size size = Director::getInstance()->getVisibleSize();
    const float w = size.width, h = size.height;
    const int n = int(starVector.size());
    const int bonus = shown.bonus;

    overLabel = centredLabel(formatEnglish(TextId::BonusBanner, bonus, n), 64);
    if (!overLabel) {  // no font: the board still ends
        schedule("dispelLeftStar", [this](float dt) { dispelLeftStar(dt); }, 0.06f);
        bonusLanded_ = true;
        return;
    }
    overLabel->setLineSpacing(50);
    overLabel->setString(formatText(TextId::BonusBanner, bonus, n));
    overLabel->setPosition(-overLabel->getContentSize().width, h / 2);
    addChild(overLabel);

    overLabel->runAction(Sequence::create({
        MoveTo::create(0.85f, Vec2(w / 2, h / 2)),
        CallFunc::create([this, bonus]() {
            schedule("dispelLeftStar", [this](float dt) { dispelLeftStar(dt); }, 0.06f);
            if (bonus < 1) return;
            Label* measure = centredLabel(text(TextId::BonusMeasure), 64);
            Label* number = centredLabel(formatText("%d", bonus), 64);
            if (!measure || !number) return;
            number->setPosition(overLabel->getPositionX() + measure->getContentSize().width / 2,
                                overLabel->getPositionY() + number->getContentSize().height - 6);
            addChild(number);
            const Vec2 to = scoreLabel ? scoreLabel->getPosition() : number->getPosition();
            number->runAction(Sequence::create({
                MoveTo::create(0.65f, to),
                CallFunc::create([this, number, bonus]() {
                    number->removeFromParent();
                    landBonus();
                }),
            }));
        }),
    }));
}

void TargetMode::dispelLeftStar(float) {
    leftIndex += 1;
    if (leftIndex == int(starVector.size())) {
        unschedule("dispelLeftStar");
        runAction(Sequence::create({
            DelayTime::create(0.5f),
            CallFunc::create([] { GameModel::shareModel()->playEffect("s_clear.mp3"); }),
        }));
        deleteOverLabel();
        return;
    }
    GameModel::shareModel()->playEffect("s_dispel.mp3");
    ChessSprite* s = starVector[leftIndex];
    createParticle(s->getPosition(), s->type);
    s->removeFromParent();
}

void TargetMode::deleteOverLabel() {
    if (!overLabel) {
        toNextStage();
        return;
    }
    const float w = Director::getInstance()->getVisibleSize().width;
    overLabel->runAction(Sequence::create({
        MoveTo::create(0.85f, Vec2(w + overLabel->getContentSize().width, overLabel->getPositionY())),
        CallFunc::create([this]() {
            overLabel->removeFromParent();
            overLabel = nullptr;
            toNextStage();
        }),
    }));
}

void TargetMode::toNextStage() {
    // The model took the pass or the failure when the move was made.
    if (shown.outcome == core::Outcome::StagePassed) {
        if (TargetMode* next = TargetMode::createScene()) Director::getInstance()->replaceScene(next);
        if (stage() % 3 == 0) AdUser::sharedUser()->showIntersAd();
        return;
    }
    if (engine::Layer* question = router().retryQuestion()) addChild(question);
}
