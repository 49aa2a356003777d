#include "automation/ControlsDump.h"

#include "automation/Json.h"
#include "board/BoardControls.h"
#include "engine/core/Scene.h"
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

namespace {

void writeCells(const core::CellList& cells, JsonWriter& w) {
    if (cells.empty()) {
        w.null();
        return;
    }
    w.beginArray();
    for (uint8_t cell : cells) w.beginArray().value(core::rowOf(cell)).value(core::colOf(cell)).endArray();
    w.endArray();
}

}  // namespace

void writeHighlight(engine::Scene* scene, JsonWriter& w) {
    BoardControls* board = BoardControls::of(scene);
    writeCells(board ? board->highlight() : core::CellList(), w);
}

void writeHint(engine::Scene* scene, JsonWriter& w) {
    BoardControls* board = BoardControls::of(scene);
    writeCells(board ? board->hint() : core::CellList(), w);
}

}  // namespace automation
