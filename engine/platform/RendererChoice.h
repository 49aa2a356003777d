// Platform-internal: which renderer a window draws with. Where OpenGL would
// only be a software rasteriser (no GPU), SDL's software renderer straight
// into the window is lighter and quicker to start, and draws the pixels of
// the headless screenshots.
#pragma once

namespace engine {

// `renderDriver`: SDL_RENDER_DRIVER (null or empty: not set), which always
// decides; `alwaysSoftware`: LIBGL_ALWAYS_SOFTWARE; `hasRenderNode`: a GPU's
// render node (/dev/dri/renderD*) exists.
bool drawsInSoftware(const char* renderDriver, const char* alwaysSoftware, bool hasRenderNode);

// The same for this process: its environment and this machine (on Linux; a
// GPU is assumed elsewhere).
bool windowDrawsInSoftware();

}  // namespace engine
