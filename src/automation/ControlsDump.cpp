#include "automation/ControlsDump.h"

#include "automation/Json.h"
#include "engine/input/FocusRing.h"

namespace automation {

void writeFocus(JsonWriter& w) {
    const engine::FocusTarget* t = engine::FocusRing::getInstance()->current();
    if (!t) {
        w.null();
    } else if (t->row >= 0) {
        w.beginArray().value(t->row).value(t->col).endArray();
    } else {
        w.beginObject()
            .key("frame").value(t->name)
            .key("x").value(t->box.midX())
            .key("y").value(t->box.midY())
            .endObject();
    }
}

void writeHighlight(engine::Scene*, JsonWriter& w) { w.null(); }

}  // namespace automation
