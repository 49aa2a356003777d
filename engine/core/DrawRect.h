// Solid rectangles through the Renderer: colour layers and the fade.
#pragma once

#include "engine/core/Geometry.h"

namespace engine {

class Renderer;

// Fills `rect` (in node space) after mapping it by `nodeToWorld`.
void fillRect(Renderer& renderer, const AffineTransform& nodeToWorld, const Rect& rect, const Color4B& color);

}  // namespace engine
