// The plain members of each screen's scene, for the automation dump.
#include "automation/Json.h"
#include "automation/StateDump.h"
#include "board/GameScene.h"
#include "modes/OverScene.h"
#include "screen/ModeTable.h"
#include "screen/SceneFields.h"
#include "ui/LevelScene.h"
#include "ui/MenuScene.h"

namespace automation {

namespace {

struct JsonFields : SceneFields {
    JsonWriter& w;
    explicit JsonFields(JsonWriter& writer) : w(writer) {}
    void field(const char* name, int value) override { w.key(name).value(value); }
    void field(const char* name, bool value) override { w.key(name).value(value); }
    void field(const char* name, float value) override { w.key(name).value(value); }
};

}  // namespace

void writeModeState(engine::Scene* scene, JsonWriter& w) {
#define F(obj, name) w.key(#name).value(obj->name)
    if (dynamic_cast<GameScene*>(scene)) {
        // The play scene is the mode's own: its row says what it shows.
        if (const ModeRow* mode = currentMode(); mode && mode->dumpState) {
            JsonFields fields(w);
            mode->dumpState(*scene, fields);
        }
    } else if (auto* o = dynamic_cast<OverScene*>(scene)) {
        F(o, coinIndex); F(o, rewardCoins); F(o, coinY);
    } else if (auto* s = dynamic_cast<LevelScene*>(scene)) {
        F(s, starIconY);
    } else if (auto* m = dynamic_cast<MenuScene*>(scene)) {
        F(m, selectMode); F(m, isSetShown);
    }
#undef F
}

}  // namespace automation
