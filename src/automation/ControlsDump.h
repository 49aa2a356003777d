// The dump's fields for keyboard and mouse play: `focus` (null; the focused
// cell as [row, col], row 0 at the bottom as in the dump's board; or the
// focused button as {"frame", "x", "y"}) and `highlight` (the cells of the
// group under the mouse pointer, or null), and `hint`.
#pragma once

namespace engine { class Scene; }

namespace automation {

class JsonWriter;

void writeFocus(JsonWriter& w);
void writeHighlight(engine::Scene* scene, JsonWriter& w);
// `hint`: the cells of the hint being shown, or null.
void writeHint(engine::Scene* scene, JsonWriter& w);

}  // namespace automation
