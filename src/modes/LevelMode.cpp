#include "modes/LevelMode.h"

#include <algorithm>

#include "core/Counters.h"
#include "core/PlayState.h"
#include "core/Progress.h"
#include "engine/actions/Action.h"
#include "engine/core/Director.h"
#include "host/AdUser.h"
#include "model/GameModel.h"
#include "modes/LevelData.h"
#include "modes/WinLayer.h"
#include "screen/ButtonRole.h"
#include "screen/ScreenArt.h"
#include "screen/ScreenText.h"
#include "screen/Settings.h"

using namespace engine;

namespace {

const Color3B kGreen(1, 253, 126);

// Where each goal type's items stand (which slots it reads and whether it
// has a score are the rules'): dx of each slot from the screen centre, and
// dxs of the score label from the tip label (types with a score and colours).
struct GoalLayout {
    float dx[5];  // index = slot
    float dxs;
};

const GoalLayout kGoals[8] = {
    {{0, -78, 0, 0, 0}, 0},
    {{0, 0, 0, 0, 0}, 0},
    {{0, 0, -212, 48, 0}, 0},
    {{0, 0, -332, -86, 0}, 176},
    {{0, -284, -24, 226, 0}, 0},
    {{0, 0, -412, -186, 40}, 274},
    {{0, -392, -166, 60, 286}, 0},
    {{0, 0, -228, 0, 0}, 86},
};

const int* const kIDs[5] = {nullptr, kID1, kID2, kID3, kID4};

void play(const char* file) { GameModel::shareModel()->playEffect(file); }

}  // namespace

LevelMode* LevelMode::createScene() { return initAutoreleased(new LevelMode()); }

bool LevelMode::init() {
    if (!GameScene::init()) return false;
    GameModel* model = GameModel::shareModel();
    model->levelLimitType = kType[levelIndex()];
    model->levelUsed = 0;

    // The limit item takes the bomb's place; adventure levels have no bomb.
    if (auto* item = dynamic_cast<MenuItemSprite*>(bombItem)) {
        const bool seconds = kType[levelIndex()] != 0;
        const char* normal = seconds ? "btn_addTime_n.png" : "btn_addMove_n.png";
        const char* pressed = seconds ? "btn_addTime_c.png" : "btn_addMove_c.png";
        setItemFrames(item, normal, pressed);
        if (seconds)
            item->setCallback([this](Ref* sender) { menuAddTimeCallback(sender); });
        else
            item->setCallback([this](Ref* sender) { menuAddMoveCallback(sender); });
        item->setScale(0.64f);
        setRole(item, ButtonRole::Limit);
    }

    GameScene::sceneEnable(false);
    const Size visible = Director::getInstance()->getVisibleSize();
    gameInfo(visible);
    initTarget(kTarget[levelIndex()], visible);
    startAction(visible);
    return true;
}

// --- build steps ----------------------------------------------------------------

AdventureHud* AdventureHud::create(int level) {
    auto* hud = new AdventureHud();
    hud->autorelease();
    GameModel* model = GameModel::shareModel();
    const Size visible = Director::getInstance()->getVisibleSize();
    const float H = visible.height;
    const float cornerSize = model->isPad ? 38 : 45;

    Label* stage = centredLabel(formatEnglish(TextId::StageHud, level + 1), cornerSize);
    if (stage) {
        stage->setAnchorPoint(Vec2(0, 0.5f));
        stage->setPosition(12, H - 0.75f * stage->getContentSize().height);
        hud->addChild(stage);
    }
    // Measured on the English text, before the Chinese replaces it.
    const float stageWidth = stage ? stage->getContentSize().width : 0;
    setLabelText(stage, formatText(TextId::StageHud, level + 1));

    hud->limitLabel = centredLabel(" ", cornerSize);
    if (hud->limitLabel) {
        hud->limitLabel->setAnchorPoint(Vec2(0, 0.5f));
        hud->limitLabel->setPosition(stageWidth + 64, H - 0.75f * hud->limitLabel->getContentSize().height);
        hud->addChild(hud->limitLabel);
    }

    const int type = kTarget[level];
    if (type < 0 || type > 7) return hud;
    const GoalLayout& goal = kGoals[type];
    const float fontSize = model->isPad ? 56 : 60;
    const float y = visible.height * 0.5f + 596 - 1.5f * model->padOffset;
    for (int slot = 1; slot <= 4; ++slot) {
        if (!core::goalReadsSlot(type, slot)) continue;
        Sprite* star = Sprite::createWithSpriteFrameName(formatText("star%d.png", kIDs[slot][level]));
        if (!star) continue;
        star->setPosition(visible.width * 0.5f + goal.dx[slot], y);
        star->setScale(model->isPad ? 0.6f : 0.75f);
        hud->addChild(star);
        Label* label = centredLabel(" ", fontSize);
        if (label) {
            label->setAnchorPoint(Vec2(0, 0.5f));
            const Size s = star->getContentSize();
            label->setPosition(s.width + 16, s.height * 0.5f);
            star->addChild(label);
        }
        hud->needLabel[slot] = label;
    }
    if (core::goalHasScore(type)) {
        Label* label = centredLabel(" ", fontSize);
        if (label) {
            label->setScale(model->isPad ? 0.7f : 0.85f);
            const float tipX = visible.width * 0.45f - 12;  // where the tip line once stood
            if (type == 1) {
                label->setPosition(tipX, y);
            } else {
                label->setAnchorPoint(Vec2(0, 0.5f));
                label->setPosition(tipX + goal.dxs, y);
            }
            hud->addChild(label);
        }
        hud->needLabel[1] = label;
    }
    return hud;
}

void AdventureHud::show(const core::PlayState& state) {
    const bool seconds = state.limit.kind == core::LimitKind::Seconds;
    setLabelText(limitLabel, formatText(seconds ? TextId::TimeHud : TextId::MovesHud, state.limit.left));
    const Color4B green(kGreen.r, kGreen.g, kGreen.b, 255), white(255, 255, 255, 255);
    const int type = state.goal.type;
    for (int slot = 1; slot <= 4; ++slot) {
        Label* label = needLabel[slot];
        if (!label) continue;
        const int need = state.goal.need[slot];
        if (slot == 1 && core::goalHasScore(type)) {
            label->setString(formatText("%d/%d", state.score, need));
            label->setTextColor(state.score >= need ? green : white);
        } else {
            label->setString(formatText("%d", need));
            label->setTextColor(need == 0 ? green : white);
        }
    }
}

ModeHud* newAdventureHud() {
    int level = GameModel::shareModel()->currLevel;
    if (level < 0 || level >= kLevelCount) level = 0;  // a damaged save
    return AdventureHud::create(level);
}

void LevelMode::gameInfo(const Size& visible) {
    if (auto* hud = dynamic_cast<AdventureHud*>(addModeHud())) {
        limitLabel = hud->limitLabel;
        needLabel1 = hud->needLabel[1];
        needLabel2 = hud->needLabel[2];
        needLabel3 = hud->needLabel[3];
        needLabel4 = hud->needLabel[4];
    }
    if (tipLabel) {
        const float H = visible.height;
        tipLabel->setPosition(visible.width * 0.45f - 12, H * 0.5f + 748 - 2 * GameModel::shareModel()->padOffset);
        tipLabel->setScale(0.95f);
        placeGoalLine();
    }
    showHud();
}

void LevelMode::initTarget(int type, const Size&) {
    if (type >= 0 && type <= 7) showGoalTitle();
}

void LevelMode::startAction(const Size& visible) {
    const float W = visible.width, H = visible.height;
    Label* banner = centredLabel(englishText(TextId::LevelBannerMeasure), GameModel::shareModel()->isPad ? 54 : 60);
    if (!banner) {
        // Without a font the level still has to start.
        showAllStars();
        GameScene::sceneEnable(true);
        return;
    }
    banner->setLineSpacing(50);
    addChild(banner);

    const bool seconds = kType[levelIndex()] != 0;
    if (seconds)
        banner->setString(formatText(TextId::LevelBannerSeconds, levelIndex() + 1, time()));
    else
        banner->setString(formatText(TextId::LevelBannerMoves, levelIndex() + 1, moves()));
    // Off the left edge by the width of the text it shows, in either language.
    banner->setPosition(-banner->getContentSize().width, H * 0.5f);

    banner->runAction(Sequence::create({
        DelayTime::create(0.5f),
        CallFunc::create([] { play("s_ready.mp3"); }),
        MoveTo::create(0.25f, Vec2(W * 0.5f, H * 0.5f)),
        DelayTime::create(1.0f),
        CallFunc::create([this, banner] {
            banner->removeFromParent();
            showAllStars();
            GameScene::sceneEnable(true);
        }),
    }));
}

// --- progress ---------------------------------------------------------------------

core::PlayState LevelMode::startState() const {
    int level = GameModel::shareModel()->currLevel;
    if (level < 0 || level >= kLevelCount) level = 0;  // a damaged save
    return core::adventureStart(level, coreBoard(), GameModel::shareModel()->coins);
}

void LevelMode::hintGoal(core::Goal& goal) const { goal = shownState().goal; }

int LevelMode::time() const { return state.limit.kind == core::LimitKind::Seconds ? state.limit.left : 0; }

int LevelMode::moves() const {
    const core::PlayState& s = shownState();
    return s.limit.kind == core::LimitKind::Moves ? s.limit.left : 0;
}

void LevelMode::levelTarget() {
    const int type = kTarget[levelIndex()];
    if (type < 0 || type > 7) return;
    showGoalTitle();
    showHud();  // the goal as the move left it
    if (shown.goalReached) play("s_cheer.mp3");
}

void LevelMode::updateMoves() {
    if (kType[levelIndex()] != 0) return;
    if (shown.limitBefore <= 3) play("s_beep.mp3");
    if (shown.limitBefore < 1) return;
    showMoves();
}

void LevelMode::updateTime(float) {
    const core::MoveResult tick = takeMove(core::Move::tick());
    if (!tick.applied) return;
    showTime();
    if (time() <= 5) play("s_beep.mp3");
}

// --- refill and decision ------------------------------------------------------

// The refill has been shown: the core decides, and an end is made half a
// second later, the clock running on until then.
void LevelMode::leftStar() {
    showRefills();
    takeMove(core::Move::settle());
    showOutcome();
}

void LevelMode::showOutcome() {
    if (state.levelEnd == core::LevelEnd::None) {
        gameEnable(true);
        return;
    }
    runAction(Sequence::create({DelayTime::create(0.5f), CallFunc::create([this] {
                                    if (!state.over) takeMove(core::Move::conclude());
                                    if (state.levelEnd == core::LevelEnd::Won)
                                        completeGame();
                                    else
                                        loseGame();
                                })}));
}

void LevelMode::commitMove(const core::MoveResult& result) {
    GameModel* model = GameModel::shareModel();
    model->levelUsed = state.used;
    if (result.outcome == core::Outcome::LevelWon) {
        recordWin(result.rating);
        starNum = result.rating;
    } else if (result.outcome == core::Outcome::LevelLost) {
        core::recordLevelLoss(*model);
    }
}

// --- end of the level -----------------------------------------------------------

void LevelMode::recordWin(int rating) { core::recordLevelWin(*GameModel::shareModel(), levelIndex(), rating); }

int LevelMode::rateLevel(int limit, int movesLeft, int timeLeft) { return core::rateLevel(limit, movesLeft, timeLeft); }

// The model took the result when the move was made; the panel shows it.
void LevelMode::completeGame() {
    setLabelText(tipLabel, text(TextId::StageClear));
    AdUser::sharedUser()->upLoadScore(GameModel::shareModel()->totalStars, settings::kBoardAdventure);
    GameScene::sceneEnable(false);
    if (WinLayer* panel = WinLayer::create()) addChild(panel, 100);
}

void LevelMode::loseGame() {
    play("s_clear.mp3");
    starNum = 0;
    GameScene::sceneEnable(false);
    if (WinLayer* panel = WinLayer::create(state.levelEnd == core::LevelEnd::NoGroups)) addChild(panel, 100);
}

// --- the limit item -------------------------------------------------------------

// The limit item: one coin pays for it; without coins a rewarded advert is
// offered instead and nothing is added.
bool LevelMode::buyLimit(const core::Move& move) {
    play("s_button.mp3");
    if (takeMove(move).applied) return true;
    AdUser::sharedUser()->showRewardedAd();
    return false;
}

void LevelMode::menuAddMoveCallback(Ref*) {
    if (!buyLimit(core::Move::addMoves())) return;
    setLabelText(tipLabel, formatText(TextId::AddingMoves, core::kAddedMoves, core::kLimitItemCost));
    showMoves();
}

void LevelMode::menuAddTimeCallback(Ref*) {
    if (!buyLimit(core::Move::addSeconds())) return;
    setLabelText(tipLabel, formatText(TextId::AddingSeconds, core::kAddedSeconds, core::kLimitItemCost));
    showTime();
}

void LevelMode::paintCancel() { showGoalTitle(); }

// --- helpers ----------------------------------------------------------------------

std::string LevelMode::goalTitle(int type) {
    static const TextId kTitles[8] = {
        TextId::GoalCollect, TextId::GoalScore,        TextId::GoalCollect, TextId::GoalCollectScore,
        TextId::GoalCollect, TextId::GoalCollectScore, TextId::GoalCollect, TextId::GoalCollectScore,
    };
    if (type < 0 || type > 7) return "";
    return text(kTitles[type]);
}

void LevelMode::placeGoalLine() {
    // One size for the goal line on every level: centred between the pause
    // and the undo buttons, at the size at which the longest goal of the
    // game's language keeps clear of both.
    if (!undoItem || !gameMenu) return;
    constexpr float kGap = 32;
    float left = 0;
    for (Node* n : gameMenu->getChildren())
        if (auto* item = dynamic_cast<MenuItem*>(n); item && roleOf(*item) == ButtonRole::Pause)
            left = item->getBoundingBox().maxX();
    const float from = left + kGap, to = undoItem->getBoundingBox().minX() - kGap;
    if (to <= from) return;
    tipLabel->setPositionX((from + to) / 2);
    float widest = 0;
    for (TextId id : {TextId::GoalCollect, TextId::GoalScore, TextId::GoalCollectScore}) {
        tipLabel->setString(text(id));
        widest = std::max(widest, tipLabel->getContentSize().width);
    }
    tipLabel->setString(" ");
    if (widest > 0) tipLabel->setScale(std::min(tipLabel->getScale(), (to - from) / widest));
}

void LevelMode::showGoalTitle() {
    if (tipLabel) tipLabel->setString(goalTitle(kTarget[levelIndex()]));
}

void LevelMode::showMoves() { showHud(); }

void LevelMode::showTime() { showHud(); }

Label** LevelMode::slotLabel(int slot) {
    switch (slot) {
        case 1: return &needLabel1;
        case 2: return &needLabel2;
        case 3: return &needLabel3;
        default: return &needLabel4;
    }
}
