#include "modes/RefillModes.h"

#include "board/GameScene.h"
#include "core/Counters.h"
#include "core/Progress.h"
#include "core/Rewards.h"
#include "engine/actions/Action.h"
#include "engine/core/Director.h"
#include "model/GameModel.h"
#include "screen/Router.h"
#include "screen/ScreenText.h"

using namespace engine;

namespace {

// A white label centred on its anchor, added to `parent`; null without the font.
Label* addLabel(Node& parent, const std::string& text, float size, const std::string& name) {
    Label* label = centredLabel(text, size);
    if (!label) return nullptr;
    label->setName(name);
    parent.addChild(label);
    return label;
}

// Top-left corner labels: anchored at their left edge, 0.75 of their height
// below the top.
void placeCornerLabel(Label* label, float x, float height) {
    if (!label) return;
    label->setAnchorPoint(Vec2(0, 0.5f));
    label->setPosition(x, height - 0.75f * label->getContentSize().height);
}

}  // namespace

QuickHud* QuickHud::create(TextId counter, int count, int best, const char* counterName) {
    auto* hud = new QuickHud();
    hud->autorelease();
    hud->counter_ = counter;
    GameModel* model = GameModel::shareModel();
    const Size visible = Director::getInstance()->getVisibleSize();
    const float width = visible.width, height = visible.height;
    const float large = model->isPad ? 62 : 68;
    const float small = model->isPad ? 38 : 45;

    hud->scoreLabel = addLabel(*hud, "0", large, "scoreLabel");
    if (hud->scoreLabel)
        hud->scoreLabel->setPosition(0.46f * width, height / 2 + 768 - 2 * model->padOffset);

    hud->counterLabel = addLabel(*hud, formatEnglish(counter, count), small, counterName);
    placeCornerLabel(hud->counterLabel, 12, height);

    hud->bestLabel = addLabel(*hud, formatEnglish(TextId::BestHud, best), small, "bestLabel");
    const float counterWidth = hud->counterLabel ? hud->counterLabel->getContentSize().width : 0;
    placeCornerLabel(hud->bestLabel, counterWidth + 72, height);

    setLabelText(hud->counterLabel, formatText(counter, count));
    setLabelText(hud->bestLabel, formatText(TextId::BestHud, best));
    return hud;
}

void QuickHud::show(const core::PlayState& state) {
    setLabelText(scoreLabel, std::to_string(state.score));
    setLabelText(counterLabel, formatText(counter_, state.limit.left));
}

ModeHud* newTimedHud() {
    return QuickHud::create(TextId::TimeHud, core::kTimedSeconds, GameModel::shareModel()->bestTimeScore,
                            "timeLabel");
}

ModeHud* newMovesHud() {
    return QuickHud::create(TextId::MovesHud, core::kMovesGameMoves, GameModel::shareModel()->bestMoveScore,
                            "movesLabel");
}

void runStartBanner(GameScene& scene, float width, float height, TextId text, int limit) {
    const float size = GameModel::shareModel()->isPad ? 54 : 60;
    Label* banner = addLabel(scene, formatEnglish(text, limit), size, "startBanner");
    GameScene* self = &scene;
    auto openBoard = [self, banner] {
        GameScene::sceneEnable(true);
        for (ChessSprite* star : self->starVector) star->setVisible(true);
        if (banner) banner->removeFromParent();  // last: this call-back belongs to it
    };
    if (!banner) {  // no font: open the board after the same wait
        scene.runAction(Sequence::create({DelayTime::create(1.75f), CallFunc::create(openBoard)}));
        return;
    }
    banner->setLineSpacing(50);
    // Off the left edge by the width of the text it shows, in either language.
    banner->setString(formatText(text, limit));
    banner->setPosition(-banner->getContentSize().width, height / 2);
    banner->runAction(Sequence::create({
        DelayTime::create(0.5f),
        CallFunc::create([] { GameModel::shareModel()->playEffect("s_ready.mp3"); }),
        MoveTo::create(0.25f, Vec2(width / 2, height / 2)),
        DelayTime::create(1.0f),
        CallFunc::create(openBoard),
    }));
}

void continueOrEnd(GameScene& scene, bool gameOver, std::function<void()> end) {
    if (!gameOver) {
        scene.gameEnable(true);
        return;
    }
    // Input is still off from the move; it stays off through the last wait.
    scene.runAction(Sequence::create({DelayTime::create(0.5f), CallFunc::create(std::move(end))}));
}

void recordQuickGame(const ModeRow& mode, int score) {
    GameModel* model = GameModel::shareModel();
    // for the results to say so
    model->lastIsNewBest = core::recordFinishedGame(*model, mode.scores, score, rewardOf(mode, score));
}

void showQuickResults() {
    engine::Scene* results = router().results();
    if (!results) return;  // the reason was reported where building failed
    Director::getInstance()->replaceSceneWithFade(results, 0.5f);
}
