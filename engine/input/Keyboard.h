// Keys and game-controller buttons as the engine hands them to the game.
// Key codes carry SDL's key code values (a letter is its lower-case ASCII
// code), so a key read from the window needs no table; the controller's
// buttons get codes of their own outside SDL's range.
#pragma once

#include <cstdint>
#include <string>

namespace engine {

using KeyCode = std::int32_t;

namespace key {
constexpr KeyCode Unknown = 0;
constexpr KeyCode Backspace = 8;
constexpr KeyCode Tab = 9;
constexpr KeyCode Return = 13;
constexpr KeyCode Escape = 27;
constexpr KeyCode Space = 32;
constexpr KeyCode Right = 0x4000004F;
constexpr KeyCode Left = 0x40000050;
constexpr KeyCode Down = 0x40000051;
constexpr KeyCode Up = 0x40000052;
constexpr KeyCode KeypadEnter = 0x40000058;
constexpr KeyCode F11 = 0x40000044;
constexpr KeyCode letter(char c) { return KeyCode(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); }

// The game controller's buttons (the d-pad arrives as the arrow keys).
constexpr KeyCode PadA = 0x50000001;
constexpr KeyCode PadB = 0x50000002;
constexpr KeyCode PadX = 0x50000003;
constexpr KeyCode PadY = 0x50000004;
constexpr KeyCode PadStart = 0x50000005;
constexpr KeyCode PadBack = 0x50000006;
}  // namespace key

struct KeyEvent {
    KeyCode code = key::Unknown;
    bool ctrl = false;
    bool shift = false;
    bool repeat = false;  // held down: the system's repeat
};

// SDL's name of a key ("Return", "Left", "Z"), matched without regard to
// case; key::Unknown when there is no such key. Works without a window.
KeyCode keyFromName(const std::string& name);
// The name SDL shows for a key ("Return", "Left", "Z"), or "" if unknown.
std::string keyName(KeyCode code);

// A key with optional "ctrl+" and "shift+" prefixes in any order and case
// ("ctrl+z", "Shift+Ctrl+Z", "Left"). False when the key has no name.
bool parseKeyChord(const std::string& text, KeyEvent& out);

}  // namespace engine
