/*
 * Saves drawing by only noting a frame's first draws while they agree with a kept picture, then
 * copying that picture in and drawing just the rest. A frame runs begin, draw for each item, then
 * end; settle turns the noted draws into pixels, and later draws go straight to the canvas.
 * Comparing with the last frame's list shows where two frames part, and keep copies the surface at
 * that point.
 */
#include "engine/platform/StillPictures.h"

#include <algorithm>
#include <cstring>

namespace engine {

namespace {
unsigned long reused = 0;
constexpr size_t kPictures = 2;
}  // namespace

bool StillPictures::Opening::operator==(const Opening& o) const {
    return r == o.r && g == o.g && b == o.b && SDL_RectEquals(&viewport, &o.viewport) && frameW == o.frameW &&
           frameH == o.frameH;
}

// Vertices are compared byte by byte, so 0.0f and -0.0f count as different, which at worst costs a
// redraw.
bool StillPictures::Draw::operator==(const Draw& o) const {
    return texture == o.texture && upload == o.upload && SDL_RectEquals(&clip, &o.clip) &&
           vertices.size() == o.vertices.size() &&
           std::memcmp(vertices.data(), o.vertices.data(), vertices.size() * sizeof(SDL_Vertex)) == 0;
}

unsigned long StillPictures::reusedCount() { return reused; }

void StillPictures::begin(const Opening& opening) {
    matchesLast_ = opening == opening_;
    opening_ = opening;
    std::swap(lastDraws_, draws_);
    draws_.clear();
    ready_ = -1;
    holding_ = false;
    for (Picture& p : pictures_) {
        p.matching = p.opening == opening_;
        holding_ = holding_ || p.matching;
    }
    // With a candidate picture, clearing waits for settle, because a restored copy overwrites the
    // surface anyway.
    if (!holding_) canvas_.clear(opening_);
}

void StillPictures::draw(Draw d) {
    const size_t i = draws_.size();
    const bool asLast = matchesLast_ && i < lastDraws_.size() && d == lastDraws_[i];
    if (holding_) {
        matchesLast_ = asLast;
        bool any = false;
        for (size_t k = 0; k < pictures_.size(); ++k) {
            Picture& p = pictures_[k];
            if (!p.matching) continue;
            // With pictures of 3 and 5 draws, the third match makes the first one ready while the
            // second stays in play; if the fourth draw differs, settle restores 3 draws and makes
            // the fourth itself.
            p.matching = i < p.draws.size() && d == p.draws[i];
            if (p.matching && p.draws.size() == i + 1) {
                ready_ = int(k);  // complete: deeper than any before it
                p.matching = false;
            }
            any = any || p.matching;
        }
        draws_.push_back(std::move(d));
        if (!any) settle();
        return;
    }
    // The first draw that differs from the last frame's: the picture the
    // draws before it left is worth keeping.
    if (matchesLast_ && !asLast && i > 0) keep();
    matchesLast_ = asLast;
    // This comes after keep, so that the copied pixels and draws_ hold the same draws, without
    // this one.
    canvas_.draw(d);
    draws_.push_back(std::move(d));
}

void StillPictures::settle() {
    if (!holding_) return;
    holding_ = false;
    size_t from = 0;
    if (ready_ >= 0 && restore(pictures_[size_t(ready_)])) {
        from = pictures_[size_t(ready_)].draws.size();
        ++reused;
    } else {
        canvas_.clear(opening_);
    }
    for (size_t i = from; i < draws_.size(); ++i) canvas_.draw(draws_[i]);
}

// A frame may stop while a longer picture still matches; its noted draws would otherwise not
// appear.
void StillPictures::end() { settle(); }

void StillPictures::keep() {
    for (const Picture& p : pictures_)
        if (p.opening == opening_ && p.draws == draws_) return;  // kept already
    SDL_Surface* s = canvas_.surface();
    if (!s || SDL_LockSurface(s) != 0) return;
    Picture p;
    p.opening = opening_;
    p.draws = draws_;
    p.surface = s;
    p.pitch = s->pitch;
    p.h = s->h;
    const auto* px = static_cast<const Uint8*>(s->pixels);
    p.pixels.assign(px, px + size_t(s->pitch) * size_t(s->h));
    SDL_UnlockSurface(s);
    // The shallowest picture changes least often: it stays beside the new one.
    if (pictures_.size() >= kPictures) {
        auto shallowest = std::min_element(pictures_.begin(), pictures_.end(), [](const Picture& a, const Picture& b) {
            return a.draws.size() < b.draws.size();
        });
        // Moved out first because clear would destroy it: with depths 3 and 5 kept, a new 7 leaves
        // 3 and 7.
        Picture kept = std::move(*shallowest);
        pictures_.clear();
        pictures_.push_back(std::move(kept));
    }
    pictures_.push_back(std::move(p));
}

bool StillPictures::restore(const Picture& p) {
    SDL_Surface* s = canvas_.surface();
    if (!s || s != p.surface || s->pitch != p.pitch || s->h != p.h || SDL_LockSurface(s) != 0) return false;
    std::memcpy(s->pixels, p.pixels.data(), p.pixels.size());
    SDL_UnlockSurface(s);
    return true;
}

}  // namespace engine
