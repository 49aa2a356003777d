/*
 * Turns SDL events into key, wheel and pointer entries queued on InputDispatcher, and looks after
 * the controllers it has opened. translateInputEvent sorts the events: keyboard keys, pad buttons
 * and stick pushes end in press, while wheel and pointer positions first pass through toDesign.
 * Opened pads and the last stick directions are kept between events in two function-local static
 * maps, which closeGameControllers empties. A true result means the event is used up, even where
 * nothing was queued.
 */
#include "engine/platform/SdlInput.h"

#include <SDL.h>

#include <map>

#include "engine/input/InputDispatcher.h"
#include "engine/platform/Log.h"

namespace engine {

namespace {

constexpr Sint16 kStickPush = 16000;     // a stick pushed this far is an arrow press
constexpr Sint16 kStickRelease = 8000;   // and must come back this far before the next

std::map<SDL_JoystickID, SDL_GameController*>& controllers() {
    static std::map<SDL_JoystickID, SDL_GameController*> open;
    return open;
}

// Where each open controller's left stick points: -1, 0 or 1 per axis.
std::map<std::pair<SDL_JoystickID, int>, int>& stickState() {
    static std::map<std::pair<SDL_JoystickID, int>, int> state;
    return state;
}

void openController(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
    if (!pad) {
        logMessage(std::string("a game controller could not be opened: ") + SDL_GetError());
        return;
    }
    // Keyed by instance id, which stays the same while the device is connected; the index passed
    // in can shift as other devices come and go.
    controllers()[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
}

void closeController(SDL_JoystickID id) {
    auto it = controllers().find(id);
    // A joystick that was never opened as a game controller has no entry and is ignored.
    if (it == controllers().end()) return;
    SDL_GameControllerClose(it->second);
    controllers().erase(it);
}

// Pad buttons and stick pushes leave the defaults, so they carry no modifiers and never count as
// repeats; keyboard events pass their own.
void press(KeyCode code, bool ctrl = false, bool shift = false, bool repeat = false) {
    KeyEvent e;
    e.code = code;
    e.ctrl = ctrl;
    e.shift = shift;
    e.repeat = repeat;
    InputDispatcher::getInstance()->queueKey(e);
}

KeyCode padButton(Uint8 button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return key::Up;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return key::Down;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return key::Left;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return key::Right;
    case SDL_CONTROLLER_BUTTON_A: return key::PadA;
    case SDL_CONTROLLER_BUTTON_B: return key::PadB;
    case SDL_CONTROLLER_BUTTON_X: return key::PadX;
    case SDL_CONTROLLER_BUTTON_Y: return key::PadY;
    case SDL_CONTROLLER_BUTTON_START: return key::PadStart;
    case SDL_CONTROLLER_BUTTON_BACK: return key::PadBack;
    default: return key::Unknown;
    }
}

void stickMoved(const SDL_ControllerAxisEvent& a) {
    if (a.axis != SDL_CONTROLLER_AXIS_LEFTX && a.axis != SDL_CONTROLLER_AXIS_LEFTY) return;
    int& state = stickState()[{a.which, a.axis}];
    // Between the two limits the old direction stands, so a jittering stick gives one press: 17000
    // sets 1 and presses, 9000 keeps 1, 7000 sets 0, and only then does 17000 press again. A swing
    // straight from 17000 to -17000 goes from 1 to -1 and presses the opposite arrow.
    int now = a.value >= kStickPush ? 1 : a.value <= -kStickPush ? -1 : state;
    if (a.value > -kStickRelease && a.value < kStickRelease) now = 0;
    if (now == state) return;
    state = now;
    if (now == 0) return;
    if (a.axis == SDL_CONTROLLER_AXIS_LEFTX) press(now > 0 ? key::Right : key::Left);
    else press(now > 0 ? key::Down : key::Up);  // the stick's y grows downwards
}

}  // namespace

bool openGameControllers() {
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER) && SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        logMessage(std::string("no game controller support: ") + SDL_GetError());
        return false;
    }
    for (int i = 0; i < SDL_NumJoysticks(); ++i) openController(i);
    return true;
}

void closeGameControllers() {
    // The pads are closed before the map is cleared, since it holds the pointers needed to close
    // them.
    for (auto& [id, pad] : controllers()) SDL_GameControllerClose(pad);
    controllers().clear();
    stickState().clear();
}

bool translateInputEvent(const SDL_Event& e, const ToDesign& toDesign, bool mouseButtonDown) {
    InputDispatcher* input = InputDispatcher::getInstance();
    switch (e.type) {
    case SDL_KEYDOWN: {
        if (e.key.keysym.sym == SDLK_F11) return true;  // the window's own: full screen
        const Uint16 mod = e.key.keysym.mod;
        press(KeyCode(e.key.keysym.sym), (mod & KMOD_CTRL) != 0, (mod & KMOD_SHIFT) != 0, e.key.repeat != 0);
        return true;
    }
    case SDL_CONTROLLERDEVICEADDED:
        if (!controllers().count(e.cdevice.which)) openController(e.cdevice.which);
        return true;
    case SDL_CONTROLLERDEVICEREMOVED:
        closeController(e.cdevice.which);
        return true;
    case SDL_CONTROLLERBUTTONDOWN:
        if (KeyCode k = padButton(e.cbutton.button)) press(k);
        return true;
    case SDL_CONTROLLERAXISMOTION:
        stickMoved(e.caxis);
        return true;
    case SDL_MOUSEWHEEL: {
        // Purely sideways scrolling has y == 0 and is swallowed with nothing queued.
        if (e.wheel.which == SDL_TOUCH_MOUSEID || e.wheel.y == 0) return true;
        int x = 0, y = 0;
        SDL_GetMouseState(&x, &y);
        // A flipped wheel reports its sign reversed, so it is turned back: y = 2 flipped becomes
        // -2 notches.
        float notches = float(e.wheel.y) * (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f);
        input->queueWheel(toDesign(x, y), notches);
        return true;
    }
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) return true;  // a touch: no hover
        if (!mouseButtonDown) input->queuePointer(toDesign(e.motion.x, e.motion.y));
        return true;
    case SDL_FINGERDOWN:
        input->queuePointerGone();
        return true;
    case SDL_WINDOWEVENT:
        // Other window events return false, so the caller can still act on them.
        if (e.window.event != SDL_WINDOWEVENT_LEAVE) return false;
        input->queuePointerGone();
        return true;
    default:
        return false;
    }
}

}  // namespace engine
