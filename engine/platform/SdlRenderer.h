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
// `software`: SDL's software renderer (into `target` or a window's pixels);
// `reuseStillDraws`: there, a frame that begins with the last frame's draws
// starts from a copy of the picture they left (the same pixels, sooner).
std::unique_ptr<Renderer> makeSdlRenderer(SDL_Renderer* renderer, SDL_Surface* target, bool present, bool software,
                                          bool reuseStillDraws = false);

// How many frames, in this process, began from a kept picture (tests).
unsigned long stillPicturesReused();

}  // namespace engine
