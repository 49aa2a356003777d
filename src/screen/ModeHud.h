// A mode's heads-up display over the board: the counters the mode shows
// (score, target, seconds or moves, goals), drawn from the play state and
// holding no count of its own. The board scene makes its mode's one through
// the mode row's factory (ModeRow::newHud).
#pragma once

#include "core/PlayState.h"
#include "engine/core/Node.h"

class ModeHud : public engine::Node {
public:
    // Redraws every counter from `state`.
    virtual void show(const core::PlayState& state) = 0;
};
