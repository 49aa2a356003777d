// A one-shot particle explosion: a short burst of textured particles that
// fly out, fall with gravity, change colour and size over their life, and
// remove the emitter when the last one has died (when auto-remove is on).
#pragma once

#include <string>
#include <vector>

#include "engine/core/Node.h"

namespace engine {

class SpriteFrame;

class ParticleExplosion : public Node {
public:
    // The preset: about 0.1 s of emission, all directions, life 5 s +/- 2.
    static ParticleExplosion* createWithTotalParticles(int count);

    void setSpriteFrame(SpriteFrame* frame);   // the particle image
    void setStartColor(const Color4F& c) { startColor_ = c; }
    void setStartColorVar(const Color4F& c) { startColorVar_ = c; }
    void setEndColor(const Color4F& c) { endColor_ = c; }
    void setEndColorVar(const Color4F& c) { endColorVar_ = c; }
    void setStartSize(float s) { startSize_ = s; }
    void setStartSizeVar(float s) { startSizeVar_ = s; }
    void setEndSize(float s) { endSize_ = s; }
    void setEndSizeVar(float s) { endSizeVar_ = s; }
    void setGravity(const Vec2& g) { gravity_ = g; }
    void setSpeed(float s) { speed_ = s; }
    void setSpeedVar(float s) { speedVar_ = s; }
    void setLife(float l) { life_ = l; }
    void setLifeVar(float l) { lifeVar_ = l; }
    void setDuration(float d) { duration_ = d; }
    void setAngle(float a) { angle_ = a; }
    void setAngleVar(float a) { angleVar_ = a; }
    void setAutoRemoveOnFinish(bool on) { autoRemove_ = on; }
    int getTotalParticles() const { return total_; }
    int getParticleCount() const;   // alive now
    bool isFinished() const;        // emitted all and every one has died

    void onEnter() override;
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld, float opacity,
              const Color3B& color) override;
    std::string className() const override { return "ParticleExplosion"; }

protected:
    ParticleExplosion();
    void update(float dt);  // scheduled while running

    struct Particle {
        Vec2 pos, dir;
        Color4F color, deltaColor;
        float size, deltaSize, life;
    };
    int total_ = 0;
    int emitted_ = 0;
    float elapsed_ = 0;
    std::vector<Particle> particles_;
    Ptr<SpriteFrame> frame_;
    Color4F startColor_, startColorVar_, endColor_, endColorVar_;
    float startSize_ = 30, startSizeVar_ = 0, endSize_ = 30, endSizeVar_ = 0;
    Vec2 gravity_;
    float speed_ = 70, speedVar_ = 40, life_ = 5, lifeVar_ = 2;
    float duration_ = 0.1f, angle_ = 90, angleVar_ = 360;
    bool autoRemove_ = false;
};

}  // namespace engine
