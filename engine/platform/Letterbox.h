// How a scene is placed in a window of another shape: its aspect ratio kept,
// bars at the sides or at the top and bottom, never stretched. Pure
// functions, so the window's geometry is tested without a window.
#pragma once

#include "engine/core/Geometry.h"

namespace engine {

struct Letterbox {
    float scale = 1;                  // design units to pixels
    int offX = 0, offY = 0;           // width of the side bars, height of the top (= bottom) bars
    int frameW = 0, frameH = 0;       // the whole drawable, pixels
};

// The scene (design units) fitted into the drawable (pixels).
Letterbox fitScene(const Size& scene, const Size& drawable);
// A point of the window (pixels from the top left) in the scene's design units.
Vec2 windowToScene(const Letterbox& box, float pixelX, float pixelY);
// The frame the next scene is built for: the drawable narrowed to the
// shapes the game is laid out for, from a tall phone (9 : 21) to a tablet (3 : 4).
Size gameFrameIn(const Size& drawable);

}  // namespace engine
