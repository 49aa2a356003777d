/*
 * Simulates and draws a burst of particles. Entering the scene schedules update, which emits the
 * particles that are due, moves and ages the living ones, and ends its own schedule once all have
 * been emitted and have died. Positions are kept in the emitter's own space, and draw turns them
 * into one batch of triangles through the node's transform. All emitters share one random sequence
 * and one vertex buffer.
 */
#include "engine/nodes/Particles.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/nodes/Sprite.h"
#include "engine/platform/Renderer.h"
#include "engine/platform/Texture.h"

namespace engine {

namespace {

// Particles only need to look random; a fixed sequence keeps screenshots
// repeatable.
uint32_t g_seed = 0x9E3779B9u;

float random01() {
    // A xorshift step: a state that is not zero never becomes zero, so the sequence cannot get
    // stuck. The low 24 bits fit a float exactly, and the result runs from 0 to 1 with both ends
    // included.
    g_seed ^= g_seed << 13;
    g_seed ^= g_seed >> 17;
    g_seed ^= g_seed << 5;
    return float(g_seed & 0xFFFFFF) / float(0xFFFFFF);
}

float spread() { return random01() * 2 - 1; }  // -1 .. 1

float clamp01(float v) { return std::min(1.0f, std::max(0.0f, v)); }

Color4F varied(const Color4F& c, const Color4F& var) {
    // Each channel varies on its own and is then clamped: red 0.7 with variance 0.5 ranges over
    // 0.2 to 1.2 and ends within 0.2 to 1.
    return {clamp01(c.r + var.r * spread()), clamp01(c.g + var.g * spread()), clamp01(c.b + var.b * spread()),
            clamp01(c.a + var.a * spread())};
}

std::vector<Vertex2D>& scratchVertices() {
    // Kept between draws so that its capacity is reused; the contents last only until the next
    // emitter draws.
    static std::vector<Vertex2D> vertices;
    return vertices;
}

}  // namespace

ParticleExplosion::ParticleExplosion()
    : startColor_(0.7f, 0.1f, 0.2f, 1), startColorVar_(0.5f, 0.5f, 0.5f, 0), endColor_(0.5f, 0.5f, 0.5f, 0),
      endColorVar_(0.5f, 0.5f, 0.5f, 0) {}

ParticleExplosion* ParticleExplosion::createWithTotalParticles(int count) {
    auto* p = new ParticleExplosion();
    p->total_ = std::max(0, count);
    p->particles_.reserve(size_t(p->total_));
    p->autorelease();
    return p;
}

void ParticleExplosion::setSpriteFrame(SpriteFrame* frame) { frame_ = frame; }

int ParticleExplosion::getParticleCount() const { return int(particles_.size()); }

// Both tests are needed: before the first update no particle is alive either, but emitted_ is
// still 0.
bool ParticleExplosion::isFinished() const { return emitted_ >= total_ && particles_.empty(); }

void ParticleExplosion::onEnter() {
    Node::onEnter();
    // emitted_ is not reset here, so entering again continues the burst and does not start a new
    // one.
    schedule("particles", [this](float dt) { update(dt); }, 0);
}

void ParticleExplosion::update(float dt) {
    elapsed_ += dt;
    // Emission spreads the burst evenly over its short duration.
    int due = duration_ <= 0 ? total_ : std::min(total_, int(std::ceil(total_ * std::min(1.0f, elapsed_ / duration_))));
    // The count due is rounded up: with 10 particles over 0.1 s, 0.025 s gives 2.5, so 3 are out
    // by then.
    for (; emitted_ < due; ++emitted_) {
        Particle p;
        p.pos = {0, 0};
        float angle = (angle_ + angleVar_ * spread()) * 3.14159265f / 180;
        float speed = std::max(0.0f, speed_ + speedVar_ * spread());
        // dir is a velocity in units per second, not a unit vector; gravity is added to it below.
        p.dir = Vec2(std::cos(angle), std::sin(angle)) * speed;
        // The lower limit keeps the divisions by life below away from zero. The deltas are rates
        // per second: alpha going from 1 to 0 over 5 s changes by -0.2 each second.
        p.life = std::max(0.05f, life_ + lifeVar_ * spread());
        p.color = varied(startColor_, startColorVar_);
        Color4F end = varied(endColor_, endColorVar_);
        p.deltaColor = {(end.r - p.color.r) / p.life, (end.g - p.color.g) / p.life, (end.b - p.color.b) / p.life,
                        (end.a - p.color.a) / p.life};
        p.size = std::max(0.0f, startSize_ + startSizeVar_ * spread());
        float endSize = std::max(0.0f, endSize_ + endSizeVar_ * spread());
        p.deltaSize = (endSize - p.size) / p.life;
        particles_.push_back(p);  // moves below with the rest
    }
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.life -= dt;
        if (p.life <= 0) {
            // The last particle fills the gap, which avoids shifting the rest. The index stays put
            // so that the moved particle is still updated in this step.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        p.dir += gravity_ * dt;
        p.pos += p.dir * dt;
        p.color = {clamp01(p.color.r + p.deltaColor.r * dt), clamp01(p.color.g + p.deltaColor.g * dt),
                   clamp01(p.color.b + p.deltaColor.b * dt), clamp01(p.color.a + p.deltaColor.a * dt)};
        p.size = std::max(0.0f, p.size + p.deltaSize * dt);
        ++i;
    }
    if (isFinished()) {
        unschedule("particles");
        // This may drop the last reference to the emitter, so no member may be touched after it.
        if (autoRemove_) removeFromParent();
    }
}

void ParticleExplosion::draw(Renderer& renderer, const AffineTransform& nodeToWorld, float opacity,
                             const Color3B& color) {
    if (particles_.empty()) return;
    Texture2D* texture = frame_ ? frame_->getTexture() : nullptr;
    // Texture corners of the frame: bottom-left, bottom-right, top-left, top-right.
    Vec2 uv[4] = {{0, 1}, {1, 1}, {0, 0}, {1, 0}};
    float aspect = 1;
    if (texture && texture->getPixelsWide() > 0 && texture->getPixelsHigh() > 0) {
        float w = float(texture->getPixelsWide()), h = float(texture->getPixelsHigh());
        const Rect& r = frame_->getRect();
        float l = r.minX() / w, rt = r.maxX() / w, t = r.minY() / h, b = r.maxY() / h;
        if (frame_->isRotated()) {  // stored turned a quarter clockwise
            // The upright image's bottom-left corner lies at the top-left of the stored rectangle,
            // and its top edge runs down the right side.
            uv[0] = {l, t}, uv[1] = {l, b}, uv[2] = {rt, t}, uv[3] = {rt, b};
        } else {
            uv[0] = {l, b}, uv[1] = {rt, b}, uv[2] = {l, t}, uv[3] = {rt, t};
        }
        const Size& o = frame_->getOriginalSize();
        // A particle's size is its width, and the height follows the frame: a 40 x 20 original
        // gives 0.5, so size 30 draws as 30 x 15.
        if (o.width > 0) aspect = o.height / o.width;
    }
    auto& v = scratchVertices();
    v.clear();
    float tintR = color.r / 255.0f, tintG = color.g / 255.0f, tintB = color.b / 255.0f;
    for (const Particle& p : particles_) {
        float hw = p.size / 2, hh = p.size * aspect / 2;
        Color4B c(uint8_t(p.color.r * tintR * 255 + 0.5f), uint8_t(p.color.g * tintG * 255 + 0.5f),
                  uint8_t(p.color.b * tintB * 255 + 0.5f), uint8_t(p.color.a * opacity * 255 + 0.5f));
        Vertex2D bl{nodeToWorld.apply({p.pos.x - hw, p.pos.y - hh}), c, uv[0]};
        Vertex2D br{nodeToWorld.apply({p.pos.x + hw, p.pos.y - hh}), c, uv[1]};
        Vertex2D tl{nodeToWorld.apply({p.pos.x - hw, p.pos.y + hh}), c, uv[2]};
        Vertex2D tr{nodeToWorld.apply({p.pos.x + hw, p.pos.y + hh}), c, uv[3]};
        // Two triangles per particle share the diagonal from bottom-left to top-right.
        v.insert(v.end(), {bl, br, tr, bl, tr, tl});
    }
    renderer.drawTriangles(texture, v.data(), int(v.size()));
}

}  // namespace engine
