// One engine frame (timers, actions, drawing into the null renderer) of a
// busy scene: 300 sprites with running actions and 100 live particles.
#include <benchmark/benchmark.h>

#include "engine/actions/Action.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/nodes/Particles.h"
#include "engine/nodes/Sprite.h"
#include "engine/platform/Renderer.h"
#include "engine/platform/Texture.h"

namespace {

using namespace engine;

// Building the scene and letting the bursts emit happen before the timed loop, so each measured
// iteration is one tick of 1/60 s.
void BM_EngineFrame300Sprites100Particles(benchmark::State& state) {
    Director::reset();
    auto renderer = makeNullRenderer();
    Director* director = Director::getInstance();
    director->setRenderer(renderer.get());

    Texture2D* texture = Texture2D::createWithImage(Image(256, 256));
    SpriteFrame* frame = SpriteFrame::create(texture, {0, 0, 96, 96}, false, {}, {96, 96});
    Scene* scene = Scene::create();
    director->runWithScene(scene);
    for (int i = 0; i < 300; ++i) {
        Sprite* s = Sprite::createWithSpriteFrame(frame);
        // Ten sprites to a row, 100 apart, in 30 rows 60 apart: i = 299 lands at x = 950, y =
        // 1790.
        s->setPosition(float(i % 10) * 100 + 50, float(i / 10) * 60 + 50);
        s->setScale(0.8f);
        // The two moves cancel out, so a sprite is back where it began after each 0.4 s round and
        // the load does not drift, however many frames are run.
        s->runAction(RepeatForever::create(Sequence::create(
            {MoveBy::create(0.2f, {0, -96}), MoveBy::create(0.2f, {0, 96}), CallFunc::create([] {})})));
        // Every third sprite, 100 of the 300, carries this second action as well.
        if (i % 3 == 0) s->runAction(RepeatForever::create(RotateBy::create(1.0f, 360)));
        scene->addChild(s);
    }
    // Ten bursts of ten particles give the 100 that the check before the timed loop expects.
    for (int i = 0; i < 10; ++i) {
        ParticleExplosion* p = ParticleExplosion::createWithTotalParticles(10);
        p->setSpriteFrame(frame);
        p->setLife(1e6f);  // every particle stays alive while measuring
        p->setLifeVar(0);
        p->setGravity({0, -640});
        p->setSpeed(580);
        p->setPosition(float(i) * 100 + 50, 1000);
        scene->addChild(p, 1);
    }
    for (int i = 0; i < 12; ++i) director->tick(1.0f / 60);  // the bursts emit over 0.1 s
    int alive = 0;
    for (Node* n : scene->getChildren())
        if (auto* p = dynamic_cast<ParticleExplosion*>(n)) alive += p->getParticleCount();
    // Once an error is set the timed loop runs no iterations, so a wrong load yields no figure.
    if (alive != 100) state.SkipWithError("the bursts did not emit 100 particles");

    for (auto _ : state) director->tick(1.0f / 60);

    state.counters["particles"] = alive;
    // Done while the local renderer, handed to the director as a raw pointer, is still alive.
    Director::reset();
}
BENCHMARK(BM_EngineFrame300Sprites100Particles)->Unit(benchmark::kMicrosecond);

}  // namespace
