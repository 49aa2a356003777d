/*
 * Picks software or GPU drawing from environment settings first and the machine's devices second.
 */
#include "engine/platform/RendererChoice.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace engine {

bool drawsInSoftware(const char* renderDriver, const char* alwaysSoftware, bool hasRenderNode) {
    // A named driver settles it: "opengl" gives false even without a GPU.
    if (renderDriver && *renderDriver) return std::strcmp(renderDriver, "software") == 0;
    // Empty and "0" both count as not set.
    if (alwaysSoftware && *alwaysSoftware && std::strcmp(alwaysSoftware, "0") != 0) return true;
    return !hasRenderNode;
}

bool windowDrawsInSoftware() {
#if defined(__linux__) && !defined(__ANDROID__)
    bool node = false;
    std::error_code ec;
    // With ec, a missing folder gives no entries instead of throwing, so node stays false.
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec))
        if (entry.path().filename().string().rfind("renderD", 0) == 0) node = true;
    return drawsInSoftware(std::getenv("SDL_RENDER_DRIVER"), std::getenv("LIBGL_ALWAYS_SOFTWARE"), node);
#else
    const char* driver = std::getenv("SDL_RENDER_DRIVER");
    return driver && std::strcmp(driver, "software") == 0;
#endif
}

}  // namespace engine
