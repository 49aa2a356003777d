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
    if (auto* t = dynamic_cast<TargetMode*>(scene)) {
        F(t, score); F(t, stage); F(t, target); F(t, leftIndex); F(t, startDelay); F(t, isReached);
    } else if (auto* t = dynamic_cast<TimeMode*>(scene)) {
        F(t, time); F(t, score);
    } else if (auto* m = dynamic_cast<MoveMode*>(scene)) {
        F(m, moves); F(m, score);
    } else if (auto* l = dynamic_cast<LevelMode*>(scene)) {
        F(l, levelIndex); F(l, time); F(l, moves); F(l, score); F(l, starNum);
        F(l, need1); F(l, need2); F(l, need3); F(l, need4); F(l, isReached);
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
