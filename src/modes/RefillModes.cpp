#include "modes/RefillModes.h"

#include "board/GameScene.h"
#include "engine/actions/Action.h"
#include "engine/core/Director.h"
#include "model/GameModel.h"
#include "modes/OverScene.h"

using namespace engine;

const char* const kGameFont = "fonts/华康海报体W12.ttf";

namespace {

bool isChinese() { return GameModel::shareModel()->language == 2; }

// A white label centred on its anchor, added to the scene; null without the font.
Label* addLabel(GameScene& scene, const std::string& text, float size, const std::string& name) {
    Label* label = Label::createWithTTF(text, kGameFont, size, TextHAlignment::CENTER);
    if (!label) return nullptr;
    label->setName(name);
    scene.addChild(label);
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

void setLabelText(Label* label, const std::string& text) {
    if (label) label->setString(text);
}

QuickHud buildQuickHud(GameScene& scene, float width, float height, const BilingualText& counter,
                       const BilingualText& best) {
    GameModel* model = GameModel::shareModel();
    const float large = model->isPad ? 62 : 68;
    const float small = model->isPad ? 38 : 45;

    QuickHud hud;
    hud.scoreLabel = addLabel(scene, "0", large, "scoreLabel");
    if (hud.scoreLabel)
        hud.scoreLabel->setPosition(0.46f * width, height / 2 + 768 - 2 * model->padOffset);

    hud.counterLabel = addLabel(scene, counter.english, small, "counterLabel");
    placeCornerLabel(hud.counterLabel, 12, height);

    hud.bestLabel = addLabel(scene, best.english, small, "bestLabel");
    const float counterWidth = hud.counterLabel ? hud.counterLabel->getContentSize().width : 0;
    placeCornerLabel(hud.bestLabel, counterWidth + 72, height);

    if (isChinese()) {
        setLabelText(hud.counterLabel, counter.chinese);
        setLabelText(hud.bestLabel, best.chinese);
    }
    return hud;
}

void runStartBanner(GameScene& scene, float width, float height, const BilingualText& text) {
    const float size = GameModel::shareModel()->isPad ? 54 : 60;
    Label* banner = addLabel(scene, text.english, size, "startBanner");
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
    banner->setPosition(-banner->getContentSize().width, height / 2);
    if (isChinese()) banner->setString(text.chinese);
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

void recordQuickScore(int score, int& best, int& last) {
    if (score > best) best = score;
    last = score;
}

void showQuickResults() {
    OverScene* results = OverScene::createScene();
    if (!results) return;  // the reason was reported where building failed
    Director::getInstance()->replaceSceneWithFade(results, 0.5f);
}
