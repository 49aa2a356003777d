/*
 * Turns sizes and points between window pixels and design units.
 */
#include "engine/platform/Letterbox.h"

#include <algorithm>
#include <cmath>

namespace engine {

Letterbox fitScene(const Size& scene, const Size& drawable) {
    Letterbox lb;
    lb.frameW = int(drawable.width);
    lb.frameH = int(drawable.height);
    if (scene.width <= 0 || scene.height <= 0 || drawable.width <= 0 || drawable.height <= 0) return lb;
    // The tighter side decides: 1000 x 2000 in 800 x 1000 gives min(0.8, 0.5) = 0.5, so offX is
    // (800 - 500) / 2 = 150.
    lb.scale = std::min(drawable.width / scene.width, drawable.height / scene.height);
    lb.offX = int(std::lround((drawable.width - scene.width * lb.scale) / 2));
    lb.offY = int(std::lround((drawable.height - scene.height * lb.scale) / 2));
    return lb;
}

Vec2 windowToScene(const Letterbox& lb, float px, float py) {
    // Window y grows downwards, scene y upwards, hence the subtraction from frameH.
    return {(px - float(lb.offX)) / lb.scale, (float(lb.frameH) - py - float(lb.offY)) / lb.scale};
}

Size gameFrameIn(const Size& d) {
    if (d.width <= 0 || d.height <= 0) return d;
    const float narrowest = 9.0f / 21.0f, widest = 3.0f / 4.0f;
    float ratio = d.width / d.height;
    // Too wide: 1000 x 1000 becomes 750 x 1000.
    if (ratio > widest) return {std::floor(d.height * widest), d.height};
    if (ratio < narrowest) return {d.width, std::floor(d.width / narrowest)};
    return d;
}

}  // namespace engine
