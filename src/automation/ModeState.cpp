// The plain members of each screen's scene, for the automation dump.
#include "automation/Json.h"
#include "automation/StateDump.h"
#include "modes/LevelMode.h"
#include "modes/MoveMode.h"
#include "modes/OverScene.h"
#include "modes/TargetMode.h"
#include "modes/TimeMode.h"
#include "ui/LevelScene.h"
#include "ui/MenuScene.h"

namespace automation {

void writeModeState(engine::Scene* scene, JsonWriter& w) {
#define F(obj, name) w.key(#name).value(obj->name)
#define G(obj, name) w.key(#name).value(obj->name())  // read from the play state
    if (auto* t = dynamic_cast<TargetMode*>(scene)) {
        G(t, score); G(t, stage); G(t, target); F(t, leftIndex); F(t, startDelay); F(t, isReached);
    } else if (auto* t = dynamic_cast<TimeMode*>(scene)) {
        G(t, time); G(t, score);
    } else if (auto* m = dynamic_cast<MoveMode*>(scene)) {
        G(m, moves); G(m, score);
    } else if (auto* l = dynamic_cast<LevelMode*>(scene)) {
        G(l, levelIndex); G(l, time); G(l, moves); G(l, score); F(l, starNum);
        G(l, need1); G(l, need2); G(l, need3); G(l, need4); G(l, isReached);
    } else if (auto* o = dynamic_cast<OverScene*>(scene)) {
        F(o, coinIndex); F(o, rewardCoins); F(o, coinY);
    } else if (auto* s = dynamic_cast<LevelScene*>(scene)) {
        F(s, starIconY);
    } else if (auto* m = dynamic_cast<MenuScene*>(scene)) {
        F(m, selectMode); F(m, isSetShown);
    }
#undef G
#undef F
}

}  // namespace automation
