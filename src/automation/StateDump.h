// The `dump` answer of the automation mode: one line of JSON describing
// the running game (time, scene, open panels, model, board, scene state,
// visible labels and items, sounds and host calls since the last dump).
#pragma once

#include <string>

namespace engine { class Harness; class Scene; }

namespace automation {

class JsonWriter;

std::string dumpState(engine::Harness& h);

// The running scene's own plain members by name (an object), or {}.
void writeSceneState(engine::Scene* scene, JsonWriter& w);
// Every GameModel field by name (an object).
void writeModel(JsonWriter& w);
// The mode's own members, added to the object being written.
void writeModeState(engine::Scene* scene, JsonWriter& w);

}  // namespace automation
