// Shared bits of the engine tests: a fixture that runs a fresh scene and
// resets the Director afterwards, a renderer that records what was drawn,
// and nodes that report their own destruction.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/input/Touch.h"
#include "engine/platform/Renderer.h"

namespace enginetest {

using namespace engine;

// Records every draw call; draws nothing.
class RecordingRenderer : public Renderer {
public:
    struct Call {
        Texture2D* texture;
        std::vector<Vertex2D> vertices;
    };
    std::vector<Call> calls;
    std::vector<Rect> clips;  // every pushClip
    int openClips = 0;

    void setViewport(float, int, int, int, int) override {}
    void beginFrame(const Color4B&) override { calls.clear(); }
    void drawTriangles(Texture2D* t, const Vertex2D* v, int count) override {
        calls.push_back({t, std::vector<Vertex2D>(v, v + count)});
    }
    void pushClip(const Rect& r) override {
        clips.push_back(r);
        ++openClips;
    }
    void popClip() override { --openClips; }
    void endFrame() override {}
    void* createNativeTexture(const Image&) override { return nullptr; }
    void destroyNativeTexture(void*) override {}
    float designToPixelScale() const override { return 1; }
};

// A node that sets a flag when it is destroyed.
class Probe : public Node {
public:
    static Probe* create(bool* destroyed) {
        auto* p = new Probe(destroyed);
        p->autorelease();
        return p;
    }
    ~Probe() override {
        if (destroyed_) *destroyed_ = true;
    }

private:
    explicit Probe(bool* destroyed) : destroyed_(destroyed) {}
    bool* destroyed_;
};

// A scene that sets a flag when it is destroyed.
class ProbeScene : public Scene {
public:
    static ProbeScene* create(bool* destroyed = nullptr) {
        auto* s = new ProbeScene(destroyed);
        s->init();
        s->autorelease();
        return s;
    }
    ~ProbeScene() override {
        if (destroyed_) *destroyed_ = true;
    }

private:
    explicit ProbeScene(bool* destroyed) : destroyed_(destroyed) {}
    bool* destroyed_;
};

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director::reset();
        scene = ProbeScene::create();
        Director::getInstance()->runWithScene(scene);
    }
    void TearDown() override { Director::reset(); }

    // Ticks `seconds` of virtual time in frames of `frame` (the last one shorter).
    void advance(double seconds, float frame) {
        double end = director()->getTotalTime() + seconds;
        while (director()->getTotalTime() + 1e-9 < end)
            director()->tick(float(std::min<double>(frame, end - director()->getTotalTime())));
    }
    static Director* director() { return Director::getInstance(); }
    static TouchDispatcher* touches() { return Director::getInstance()->getTouchDispatcher(); }

    Scene* scene = nullptr;
};

}  // namespace enginetest
