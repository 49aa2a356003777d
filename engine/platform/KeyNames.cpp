// Key names through SDL's own table, which needs no window or init.
#include <SDL.h>

#include "engine/input/Keyboard.h"

namespace engine {

// Both functions below hand codes to and from SDL without a table, so a differing number must stop
// the build.
static_assert(key::Backspace == SDLK_BACKSPACE && key::Tab == SDLK_TAB && key::Return == SDLK_RETURN &&
              key::Escape == SDLK_ESCAPE && key::Space == SDLK_SPACE && key::Right == SDLK_RIGHT &&
              key::Left == SDLK_LEFT && key::Down == SDLK_DOWN && key::Up == SDLK_UP &&
              key::KeypadEnter == SDLK_KP_ENTER && key::F11 == SDLK_F11 && key::letter('Z') == SDLK_z,
              "the engine's key codes are SDL's");

KeyCode keyFromName(const std::string& name) {
    if (name.empty()) return key::Unknown;
    // SDL answers SDLK_UNKNOWN for a name it does not know.
    return KeyCode(SDL_GetKeyFromName(name.c_str()));
}

std::string keyName(KeyCode code) {
    // Codes from key::PadA up get an empty name without asking SDL.
    if (code == key::Unknown || code >= key::PadA) return "";
    return SDL_GetKeyName(SDL_Keycode(code));
}

}  // namespace engine
