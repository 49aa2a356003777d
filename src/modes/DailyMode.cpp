#include "modes/DailyMode.h"

#include "core/Counters.h"
#include "core/DailyDay.h"
#include "engine/actions/Action.h"
#include "engine/core/Director.h"
#include "model/GameModel.h"
#include "modes/DailyResults.h"
#include "modes/DailySession.h"
#include "modes/StartBanner.h"
#include "screen/ScreenArt.h"
#include "screen/ScreenText.h"

using namespace engine;

namespace {

constexpr int kDailyMode = 5;  // the number GameModel::gameMode holds for this mode

}  // namespace

DailyMode* DailyMode::createScene() { return initAutoreleased(new DailyMode()); }

bool DailyMode::init() {
    GameModel* model = GameModel::shareModel();
    model->gameMode = kDailyMode;  // the shared board code asks which mode runs
    daily::Session& session = daily::Session::current();
    session.start(core::daily::boardDate());
    if (!GameScene::init()) return false;

    // The day's board in place of the one the base dealt.
    int types[10][10];
    session.board().toArray(types);
    setBoard(types);
    state = startState();
    for (ChessSprite* s : starVector) s->setVisible(false);
    // Only the pause button: no items, no undo, no coins on this board.
    if (gameMenu)
        for (Node* item : gameMenu->getChildren())
            if (item != gameMenu->getChildren().front()) {
                item->setVisible(false);
                if (auto* menuItem = dynamic_cast<MenuItem*>(item)) menuItem->setEnabled(false);
            }
    if (coinsLabel) coinsLabel->setVisible(false);

    score = 0;
    leftIndex = -1;
    GameScene::sceneEnable(false);
    const Size size = Director::getInstance()->getVisibleSize();
    gameInfo(size.width, size.height);
    startAction(size.width, size.height);
    schedule("searchPar", [this](float dt) { searchPar(dt); }, 0);
    return true;
}

core::PlayState DailyMode::startState() const {
    return core::classicStart(1, 0, coreBoard(), GameModel::shareModel()->coins);
}

void DailyMode::gameInfo(float w, float h) {
    GameModel* model = GameModel::shareModel();
    const float large = model->isPad ? 62 : 68;
    const float small = model->isPad ? 38 : 45;
    const core::daily::Date date = daily::Session::current().date();

    scoreLabel = centredLabel("0", large);
    if (scoreLabel) {
        scoreLabel->setPosition(0.46f * w, h / 2 + 768 - 2 * model->padOffset);
        addChild(scoreLabel);
    }
    Label* dateLabel = centredLabel(formatEnglish(TextId::DailyHud, date.year, date.month, date.day), small);
    parLabel = centredLabel(englishText(TextId::DailyParSearching), small);
    if (!dateLabel || !parLabel) return;
    dateLabel->setAnchorPoint(Vec2(0, 0.5f));
    dateLabel->setPosition(12, h - 0.75f * dateLabel->getContentSize().height);
    parLabel->setAnchorPoint(Vec2(0, 0.5f));
    parLabel->setPosition(dateLabel->getContentSize().width + 64, h - 0.75f * parLabel->getContentSize().height);
    dateLabel->setString(formatText(TextId::DailyHud, date.year, date.month, date.day));
    parLabel->setString(text(TextId::DailyParSearching));
    addChild(dateLabel);
    addChild(parLabel);
}

void DailyMode::startAction(float w, float h) {
    const core::daily::Date date = daily::Session::current().date();
    slideInStartBanner(this, formatEnglish(TextId::DailyBanner, date.year, date.month, date.day),
                       formatText(TextId::DailyBanner, date.year, date.month, date.day), w, h, 0.5f, [this]() {
                           GameScene::sceneEnable(true);
                           for (ChessSprite* s : starVector) s->setVisible(true);
                       });
}

void DailyMode::searchPar(float) {
    daily::Session& session = daily::Session::current();
    session.searchSome();
    const std::optional<lumora::search::Line> par = session.parLine();
    if (!par) return;
    unschedule("searchPar");
    setLabelText(parLabel, formatText(TextId::DailyParHud, int(par->score)));
}

void DailyMode::commitMove(const core::MoveResult& result) {
    history = UndoHistory{};  // nothing is taken back on this board
    // The result is the day's the moment the board ends, stored with this move.
    if (result.boardEnded) daily::Session::current().finish(state.score);
}

void DailyMode::scoreAction() {
    score = core::saturatingAdd(score, starScore());
    setLabelText(scoreLabel, formatText("%d", score));
}

void DailyMode::isEndGame() {
    if (!shown.boardEnded) return;
    GameScene::sceneEnable(false);
    if (starVector.size() >= 2) sortVector();
    const Size size = Director::getInstance()->getVisibleSize();
    const int bonus = shown.bonus;
    score = core::saturatingAdd(score, bonus);
    overLabel = centredLabel(formatEnglish(TextId::BonusBanner, bonus, int(starVector.size())), 64);
    if (!overLabel) {
        schedule("dispelLeftStar", [this](float dt) { dispelLeftStar(dt); }, 0.06f);
        return;
    }
    overLabel->setLineSpacing(50);
    overLabel->setString(formatText(TextId::BonusBanner, bonus, int(starVector.size())));
    overLabel->setPosition(-overLabel->getContentSize().width, size.height / 2);
    addChild(overLabel);
    overLabel->runAction(Sequence::create({
        MoveTo::create(0.85f, Vec2(size.width / 2, size.height / 2)),
        CallFunc::create([this] {
            setLabelText(scoreLabel, formatText("%d", score));
            schedule("dispelLeftStar", [this](float dt) { dispelLeftStar(dt); }, 0.06f);
        }),
    }));
}

void DailyMode::dispelLeftStar(float) {
    leftIndex += 1;
    if (leftIndex >= int(starVector.size())) {
        unschedule("dispelLeftStar");
        GameModel::shareModel()->playEffect("s_clear.mp3");
        runAction(Sequence::create({DelayTime::create(0.8f), CallFunc::create([] {
                                        fadeToScene(DailyResults::createScene());
                                    })}));
        return;
    }
    GameModel::shareModel()->playEffect("s_dispel.mp3");
    ChessSprite* s = starVector[size_t(leftIndex)];
    createParticle(s->getPosition(), s->type);
    s->removeFromParent();
}
