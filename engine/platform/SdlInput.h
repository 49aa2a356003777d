// SDL's keyboard, game controller, wheel and pointer events turned into the
// engine's input (InputDispatcher). The window loop hands every event here
// that it does not handle itself.
#pragma once

#include <functional>

#include "engine/core/Geometry.h"

union SDL_Event;

namespace engine {

// Window pixels (as SDL reports them) to design units.
using ToDesign = std::function<Vec2(int x, int y)>;

// Starts SDL's game controller support and opens the controllers plugged
// in; later ones are opened as they arrive. False (logged once) without it.
bool openGameControllers();
// Closes them again (the end of the window loop).
void closeGameControllers();

// Queues what the event means for the game: a key press, a controller
// button or stick push (d-pad and stick as arrow keys), the mouse wheel,
// the pointer moving with no button held (never for a touch's pointer).
// Returns true when the event was one of these.
bool translateInputEvent(const SDL_Event& e, const ToDesign& toDesign, bool mouseButtonDown);

}  // namespace engine
