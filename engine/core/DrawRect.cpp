#include "engine/core/DrawRect.h"

#include "engine/platform/Renderer.h"

namespace engine {

void fillRect(Renderer& renderer, const AffineTransform& t, const Rect& r, const Color4B& color) {
    if (color.a == 0) return;
    Vec2 bl = t.apply({r.minX(), r.minY()}), br = t.apply({r.maxX(), r.minY()});
    Vec2 tl = t.apply({r.minX(), r.maxY()}), tr = t.apply({r.maxX(), r.maxY()});
    Vertex2D v[6] = {{bl, color, {0, 1}}, {br, color, {1, 1}}, {tr, color, {1, 0}},
                     {bl, color, {0, 1}}, {tr, color, {1, 0}}, {tl, color, {0, 0}}};
    renderer.drawTriangles(nullptr, v, 6);
}

}  // namespace engine
