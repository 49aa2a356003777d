// The plain members of each mode's scene, for the automation dump.
#include "automation/Json.h"
#include "automation/StateDump.h"
#include "modes/MoveMode.h"
#include "modes/TimeMode.h"

namespace automation {

void writeModeState(engine::Scene* scene, JsonWriter& w) {
#define F(obj, name) w.key(#name).value(obj->name)
    if (auto* t = dynamic_cast<TimeMode*>(scene)) {
        F(t, time); F(t, score);
    } else if (auto* m = dynamic_cast<MoveMode*>(scene)) {
        F(m, moves); F(m, score);
    }
#undef F
}

}  // namespace automation
