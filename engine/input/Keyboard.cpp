/*
 * Parses a key chord written as text by peeling modifier prefixes off the front and looking up the
 * rest as a key name.
 */
#include "engine/input/Keyboard.h"

#include <cctype>

namespace engine {

namespace {

// The prefix must be given in lower case, since only the text is lowered.
bool startsWithNoCase(const std::string& s, size_t at, const char* prefix) {
    for (size_t i = 0; prefix[i]; ++i)
        if (at + i >= s.size() || std::tolower(static_cast<unsigned char>(s[at + i])) != prefix[i]) return false;
    return true;
}

}  // namespace

bool parseKeyChord(const std::string& text, KeyEvent& out) {
    KeyEvent e;
    size_t at = 0;
    // "ctrl+" / "shift+" prefixes; a lone "+" after them is the key itself.
    for (bool more = true; more;) {
        more = false;
        // The length test leaves at least one character for the key: "ctrl++" gives ctrl with "+".
        if (startsWithNoCase(text, at, "ctrl+") && at + 5 < text.size()) {
            e.ctrl = more = true;
            at += 5;
        } else if (startsWithNoCase(text, at, "shift+") && at + 6 < text.size()) {
            e.shift = more = true;
            at += 6;
        }
    }
    e.code = keyFromName(text.substr(at));
    if (e.code == key::Unknown) return false;
    // Written only on success, so a failed parse leaves the caller's event as it was.
    out = e;
    return true;
}

}  // namespace engine
