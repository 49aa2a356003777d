/*
 * Turns rectangles into plain-coloured triangles and hands each shape to the renderer in a single
 * drawTriangles call. The fill maps its corners through a transform first, while the outline takes
 * world coordinates and builds a ring of quads between two rounded contours. Neither keeps state,
 * and both return early when the colour's alpha is zero.
 */
#include "engine/core/DrawRect.h"

#include <algorithm>
#include <cmath>
#include <vector>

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

void strokeRoundedRect(Renderer& renderer, const Rect& r, float radius, float thickness, const Color4B& colour) {
    if (colour.a == 0 || thickness <= 0) return;
    constexpr int kCornerSteps = 6;
    // Half the shorter side caps the radius so that corners don't overlap, and the thickness is
    // its floor so that radius - thickness can't go negative. For a 100 x 40 rect, radius 30 and
    // thickness 4 give 20 outside and 16 inside.
    radius = std::max(thickness, std::min(radius, std::min(r.size.width, r.size.height) / 2));
    const float cx[4] = {r.maxX() - radius, r.minX() + radius, r.minX() + radius, r.maxX() - radius};
    const float cy[4] = {r.maxY() - radius, r.maxY() - radius, r.minY() + radius, r.minY() + radius};
    std::vector<Vec2> outer, inner;
    for (int corner = 0; corner < 4; ++corner)
        for (int s = 0; s <= kCornerSteps; ++s) {
            // Corners run counter-clockwise from the top right, a quarter turn each: corner 1,
            // step 3 gives 135 degrees, up and left of its centre.
            float a = float(M_PI) * 0.5f * (float(corner) + float(s) / kCornerSteps);
            Vec2 dir(std::cos(a), std::sin(a));
            outer.push_back({cx[corner] + dir.x * radius, cy[corner] + dir.y * radius});
            inner.push_back({cx[corner] + dir.x * (radius - thickness), cy[corner] + dir.y * (radius - thickness)});
        }
    std::vector<Vertex2D> v;
    for (size_t i = 0; i < outer.size(); ++i) {
        // The modulo joins the last point to the first and so closes the ring.
        size_t j = (i + 1) % outer.size();
        for (const Vec2& p : {outer[i], outer[j], inner[j], outer[i], inner[j], inner[i]}) v.push_back({p, colour, {0, 0}});
    }
    renderer.drawTriangles(nullptr, v.data(), int(v.size()));
}

}  // namespace engine
