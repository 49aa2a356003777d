// Key names and chords as the automation and the game read them.
#include <gtest/gtest.h>

#include "engine/input/Keyboard.h"

using namespace engine;

// Modifiers come first, in either order, and case is ignored throughout. What follows them must be
// a key name, so "ctrl+" fails with nothing left to name, while in "ctrl++" the second plus is the
// key itself.
TEST(KeyChord, SdlNamesWithCtrlAndShiftInAnyOrderAndCase) {
    struct Case { const char* text; KeyCode code; bool ctrl, shift; };
    const Case cases[] = {
        {"Left", key::Left, false, false},          {"left", key::Left, false, false},
        {"RETURN", key::Return, false, false},      {"Escape", key::Escape, false, false},
        {"ctrl+z", key::letter('z'), true, false},  {"Shift+Ctrl+Z", key::letter('z'), true, true},
        {"ctrl+shift+y", key::letter('y'), true, true}, {"Keypad Enter", key::KeypadEnter, false, false},
        {"Backspace", key::Backspace, false, false}, {"shift+Tab", key::Tab, false, true},
        {"ctrl++", key::letter('+'), true, false},
    };
    for (const Case& c : cases) {
        // A fresh event for each chord, so that a ctrl or shift set by one case cannot pass for
        // the next one's result.
        KeyEvent e;
        ASSERT_TRUE(parseKeyChord(c.text, e)) << c.text;
        EXPECT_EQ(e.code, c.code) << c.text;
        EXPECT_EQ(e.ctrl, c.ctrl) << c.text;
        EXPECT_EQ(e.shift, c.shift) << c.text;
    }
    for (const char* bad : {"", "ctrl+", "NoSuchKey", "shift+ctrl+", "ctrl+NoSuchKey"}) {
        KeyEvent e;
        EXPECT_FALSE(parseKeyChord(bad, e)) << bad;
    }
    EXPECT_EQ(keyName(key::Return), "Return");
    // Names come back in one fixed form whatever was typed: the letter made from 'z' reads "Z".
    EXPECT_EQ(keyName(key::letter('z')), "Z");
}
