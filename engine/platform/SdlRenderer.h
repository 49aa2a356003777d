// Platform-internal: the renderer that draws through an SDL_Renderer (the
// window's accelerated one, or a software one over a memory surface).
#pragma once

#include <memory>

#include "engine/platform/Renderer.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace engine {

// Takes ownership of `renderer` (and of `target` when given: the surface a
// software renderer draws into).
std::unique_ptr<Renderer> makeSdlRenderer(SDL_Renderer* renderer, SDL_Surface* target, bool present);

}  // namespace engine
