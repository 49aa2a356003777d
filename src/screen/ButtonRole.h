// What a button is for, whatever picture it shows: the keys and the focus
// find buttons by it. Each screen gives its buttons their role.
#pragma once

#include "engine/nodes/Menu.h"

enum class ButtonRole {
    None,
    Pause,   // the board's pause
    Undo,
    Bomb,
    Paint,
    Limit,   // the adventure's +moves or +seconds in the bomb's place
    Store,
    Play,    // the main menu's play
    Back,    // leaves the screen (exit, back)
    Resume,  // the pause panel's continue
    Replay,
    Next,    // the won level's next
    Sound,
    Yes,     // a question's tick
    No,      // a dialog's close
};

// Gives `item` its role; a null item (a missing frame) is left alone.
inline void setRole(engine::MenuItem* item, ButtonRole role) {
    if (item) item->setRole(int(role));
}

inline ButtonRole roleOf(const engine::MenuItem& item) { return ButtonRole(item.role()); }
