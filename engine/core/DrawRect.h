// Solid rectangles and outlines through the Renderer: colour layers, the
// fade, the focus ring.
#pragma once

#include "engine/core/Geometry.h"

namespace engine {

class Renderer;

// Fills `rect` (in node space) after mapping it by `nodeToWorld`.
void fillRect(Renderer& renderer, const AffineTransform& nodeToWorld, const Rect& rect, const Color4B& color);

// An outline of `thickness` just inside `rect` (in world space), with
// corners rounded to `radius`: the focus ring, the group highlight.
void strokeRoundedRect(Renderer& renderer, const Rect& rect, float radius, float thickness, const Color4B& color);

}  // namespace engine
