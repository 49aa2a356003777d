#include "automation/StateDump.h"

#include <string_view>

#include "automation/ControlsDump.h"
#include "automation/Json.h"
#include "automation/Visibility.h"
#include "board/GameScene.h"
#include "engine/core/Director.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Menu.h"
#include "modes/DailySession.h"
#include "engine/testing/Harness.h"
#include "model/GameModel.h"
#include "ui/PopLayer.h"

namespace automation {

namespace {

bool endsWith(std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

void writeArgs(JsonWriter& w, const std::vector<engine::HostArg>& args) {
    w.beginArray();
    for (const auto& a : args) {
        if (std::holds_alternative<int>(a)) w.value(std::get<int>(a));
        else w.value(std::get<std::string>(a));
    }
    w.endArray();
}

// The dialog open in the running scene, if any.
const PopLayer* openPopLayer() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene) return nullptr;
    std::vector<engine::Node*> todo(scene->getChildren().begin(), scene->getChildren().end());
    while (!todo.empty()) {
        engine::Node* n = todo.back();
        todo.pop_back();
        if (auto* pop = dynamic_cast<PopLayer*>(n)) return pop;
        todo.insert(todo.end(), n->getChildren().begin(), n->getChildren().end());
    }
    return nullptr;
}

}  // namespace

void writeModel(JsonWriter& w) {
    GameModel* m = GameModel::shareModel();
    // What the screens are started with is dumped where the model once kept
    // it: the open dialog's kind, whether it offers a retry, and whether the
    // classic game it may start is entered afresh.
    const PopLayer* pop = openPopLayer();
    const bool isRetry = pop && pop->isRetry;
    const bool isNewStart = pop && pop->isNewStart();
    const int popType = pop ? pop->popType : 0;
    w.beginObject();
#define F(name) w.key(#name).value(m->name)
    F(music); F(sound); F(isContinue);
    w.key("isRetry").value(isRetry);
    w.key("isNewStart").value(isNewStart);
    F(isReview);
    F(language); F(gameMode); F(coins); F(playCount); F(stage); F(stageScore);
    F(tempStage); F(tempStageScore); F(lastTargetScore); F(bestMoveScore);
    F(lastMoveScore); F(bestTimeScore); F(lastTimeScore); F(score); F(level);
    F(currLevel); F(levelLimitType); F(levelStars); F(levelUsed); F(totalStars);
#undef F
    w.key("iStar").beginArray();
    for (int v : m->iStar) w.value(v);
    w.endArray();
    w.key("iBoard").beginArray();
    for (int v : m->iBoard) w.value(v);
    w.endArray();
    w.key("isPad").value(m->isPad);
    w.key("padOffset").value(m->padOffset);
    w.key("popType").value(popType);
    w.key("hints").value(m->hints);
    w.key("coinsSpent").value(m->coinsSpent);
    w.endObject();
}

void writeSceneState(engine::Scene* scene, JsonWriter& w) {
    w.beginObject();
    if (auto* g = dynamic_cast<GameScene*>(scene)) {
#define F(name) w.key(#name).value(g->name)
        F(starSize); F(isBomb); F(isPaint); F(isDrop); F(dispelIndex);
        w.key("starScore").value(g->starScore());
        F(dispelCount); F(dispelType);
        w.key("coinCount").value(g->coinCount());
#undef F
        w.key("stars").value(int(g->starVector.size()));
    }
    writeModeState(scene, w);
    w.endObject();
}

std::string dumpState(engine::Harness& h) {
    JsonWriter w;
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    auto* play = dynamic_cast<GameScene*>(scene);

    w.beginObject();
    w.key("t").value(h.time());
    w.key("scene");
    if (scene) w.value(scene->className());
    else w.null();

    // Panels and dialogs: game layers anywhere in the running scene.
    w.key("layers").beginArray();
    if (scene) {
        for (engine::Node* n : h.findAll([](engine::Node* n) {
                 std::string c = n->className();
                 return endsWith(c, "Layer") && c != "Layer" && c != "LayerColor";
             }))
            w.value(n->className());
    }
    w.endArray();

    w.key("model");
    writeModel(w);

    w.key("board");
    if (play) {
        w.beginArray();
        for (int r = 0; r < 10; ++r) {
            w.beginArray();
            for (int c = 0; c < 10; ++c) w.value(play->cell(r, c));
            w.endArray();
        }
        w.endArray();
    } else {
        w.null();
    }

    w.key("scene_state");
    writeSceneState(scene, w);

    w.key("tip");
    if (play && play->tipLabel) w.value(play->tipLabel->getString());
    else w.null();

    w.key("labels").beginArray();
    if (scene) {
        for (engine::Node* n : h.findAll([&](engine::Node* n) {
                 return dynamic_cast<engine::Label*>(n) && isShown(h, n);
             })) {
            auto* l = static_cast<engine::Label*>(n);
            engine::Vec2 c = h.center(l);
            w.beginObject().key("text").value(l->getString()).key("x").value(c.x).key("y").value(c.y)
                .endObject();
        }
    }
    w.endArray();

    w.key("items").beginArray();
    if (scene) {
        for (engine::Node* n : h.findAll([&](engine::Node* n) { return isShownItem(h, n); })) {
            auto* item = static_cast<engine::MenuItem*>(n);
            engine::Vec2 c = h.center(item);
            w.beginObject()
                .key("frame").value(item->normalImageName())
                .key("x").value(c.x).key("y").value(c.y)
                .key("enabled").value(isItemEnabled(item))
                .endObject();
        }
    }
    w.endArray();

    w.key("focus");
    writeFocus(w);
    w.key("highlight");
    writeHighlight(scene, w);
    w.key("hint");
    writeHint(scene, w);
    if (const std::optional<daily::Shown> d = daily::shownOn(scene)) {
        w.key("daily").beginObject().key("date").value(d->date).key("par");
        d->par ? w.value(*d->par) : w.null();
        w.key("percent");
        d->percent ? w.value(*d->percent) : w.null();
        w.key("streak").value(d->streak).endObject();
    }

    w.key("sounds").beginArray();
    for (const auto& s : h.takeSounds()) w.value(s);
    w.endArray();

    w.key("host").beginArray();
    for (const auto& call : h.takeHostCalls()) {
        w.beginObject().key("class").value(call.className).key("method").value(call.method)
            .key("args");
        writeArgs(w, call.args);
        w.endObject();
    }
    w.endArray();

    w.endObject();
    return w.str();
}

}  // namespace automation
