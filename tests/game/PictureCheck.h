// Checks on a screenshot's picture itself: that it is the frame's size and
// not blank, and that a text is drawn where its label stands.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>

#include "engine/core/Geometry.h"
#include "engine/platform/Image.h"

namespace picture {

// Different colours (4 bits a channel) in a sample of the box of `img`
// (pixels, top-left origin), one pixel every `step` in each direction.
inline size_t colourVariety(const engine::Image& img, int x0, int y0, int x1, int y1, int step) {
    std::set<uint32_t> colours;
    for (int y = std::max(0, y0); y < std::min(img.height, y1); y += step)
        for (int x = std::max(0, x0); x < std::min(img.width, x1); x += step) {
            const uint8_t* p = img.pixel(x, y);
            colours.insert(uint32_t(p[0] >> 4) << 8 | uint32_t(p[1] >> 4) << 4 | uint32_t(p[2] >> 4));
        }
    return colours.size();
}

// A screenshot of a `frame`-sized window whose design width is 1000 units.
struct Shot {
    engine::Image img;
    std::string error;
    float scale = 1;

    bool load(const std::string& path, const engine::Size& frame) {
        if (!engine::Image::loadPng(path, img, error)) return false;
        scale = frame.width / 1000.0f;
        return img.width == int(frame.width) && img.height == int(frame.height);
    }
    // Not blank nor one colour.
    bool isVaried() const { return colourVariety(img, 0, 0, img.width, img.height, 37) > 20; }
    // Whether the box (design units, bottom-left origin) looks different in
    // `other`, a shot of the same screen with something in it hidden: more
    // than a few pixels change clearly.
    bool differsIn(const Shot& other, const engine::Rect& box) const {
        if (other.img.width != img.width || other.img.height != img.height) return true;
        const int x0 = std::max(0, int(box.minX() * scale)), x1 = std::min(img.width, int(box.maxX() * scale));
        const int y0 = std::max(0, img.height - int(box.maxY() * scale));
        const int y1 = std::min(img.height, img.height - int(box.minY() * scale));
        int changed = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const uint8_t* a = img.pixel(x, y);
                const uint8_t* b = other.img.pixel(x, y);
                int d = 0;
                for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(int(a[c]) - int(b[c])));
                if (d > 40) ++changed;
            }
        return changed > 20;
    }
};

}  // namespace picture
