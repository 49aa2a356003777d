// What the keyboard's focus can rest on, screen by screen: the buttons, the
// tiles of the level selection, and where the focus starts: the main menu's
// Play, the highest unlocked level, the pause panel's continue, the win
// panel's next (replay after a loss), the results' replay, and on a dialog
// the answer that spends and discards nothing (continue the saved game;
// close on the retry and rating dialogs).
#pragma once

#include <vector>

#include "engine/input/FocusRing.h"

namespace controls {

std::vector<engine::FocusTarget> focusTargets(engine::Scene* running);

}  // namespace controls
