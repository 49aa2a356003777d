// The one-shot explosion: a short burst that falls, fades to its end
// colour, and removes itself once its last particle has died.
#include "EngineFixture.h"
#include "engine/nodes/Particles.h"

namespace enginetest {
namespace {

using ParticlesTest = EngineTest;

ParticleExplosion* burst(int count) {
    auto* p = ParticleExplosion::createWithTotalParticles(count);
    p->setStartColor({1, 0, 0, 1});
    p->setStartColorVar({0, 0, 0, 0});
    p->setEndColor({1, 0, 0, 0});
    p->setEndColorVar({0, 0, 0, 0});
    p->setStartSize(40);
    p->setEndSize(40);
    p->setGravity({0, -640});
    p->setSpeed(580);
    p->setSpeedVar(50);
    p->setLife(2);
    p->setLifeVar(0);
    p->setAutoRemoveOnFinish(true);
    p->setPosition(500, 500);
    return p;
}

TEST_F(ParticlesTest, BurstEmitsAllQuicklyThenRemovesItselfWhenTheLastDies) {
    bool gone = false;
    Probe* holder = Probe::create(&gone);
    scene->addChild(holder);
    ParticleExplosion* p = burst(12);
    Ptr<ParticleExplosion> watch(p);
    holder->addChild(p, 1);
    advance(0.2, 1.0f / 60);
    EXPECT_EQ(p->getParticleCount(), 12);
    EXPECT_FALSE(p->isFinished());
    advance(1.7, 1.0f / 60);
    EXPECT_EQ(p->getParticleCount(), 12);
    advance(0.2, 1.0f / 60);
    EXPECT_EQ(p->getParticleCount(), 0);
    EXPECT_TRUE(p->isFinished());
    EXPECT_EQ(p->getParent(), nullptr);
    EXPECT_FALSE(gone);  // only the emitter leaves
}

TEST_F(ParticlesTest, ParticlesFallAndFadeTowardsTheirEndColour) {
    RecordingRenderer renderer;
    director()->setRenderer(&renderer);
    ParticleExplosion* p = burst(12);
    p->setSpeed(0);
    p->setSpeedVar(0);
    scene->addChild(p);
    advance(1.0, 1.0f / 60);
    ASSERT_EQ(renderer.calls.size(), 1u);  // one batch for the whole burst
    const auto& v = renderer.calls[0].vertices;
    ASSERT_EQ(v.size(), 12u * 6);
    // Still: only gravity moves them, 1/2 g t^2 = 320 units after 1 s.
    float centreY = (v[0].pos.y + v[2].pos.y) / 2;
    EXPECT_NEAR(centreY, 500 - 320, 15);
    EXPECT_NEAR(v[2].pos.x - v[0].pos.x, 40, 1e-3);
    EXPECT_EQ(v[0].color.r, 255);
    EXPECT_EQ(v[0].color.g, 0);
    EXPECT_NEAR(v[0].color.a, 128, 8);  // half its life: half way to transparent
}

}  // namespace
}  // namespace enginetest
