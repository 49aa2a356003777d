// Scenes and layers. A scene fills the visible area; a colour layer paints
// it with one colour at some opacity.
#pragma once

#include "engine/core/Node.h"

namespace engine {

class Scene : public Node {
public:
    static Scene* create();  // autoreleased, content size = visible size
    // Subclasses build themselves here; return false when building fails.
    virtual bool init();
    std::string className() const override { return "Scene"; }

protected:
    Scene() = default;
};

class Layer : public Node {
public:
    static Layer* create();
    virtual bool init();
    std::string className() const override { return "Layer"; }

protected:
    Layer() = default;
};

class LayerColor : public Layer {
public:
    static LayerColor* create(const Color4B& color);  // full visible size
    static LayerColor* create(const Color4B& color, float width, float height);
    virtual bool initWithColor(const Color4B& color);
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld, float opacity,
              const Color3B& color) override;
    std::string className() const override { return "LayerColor"; }

protected:
    LayerColor() = default;
};

// Creates a T (which must have a default constructor reachable here and an
// `init()` returning bool), autoreleased, or null when init fails. Game classes
// use it in their static createScene / create functions.
template <class T, class... Args>
T* createAndInit(Args&&... args) {
    T* obj = new T(std::forward<Args>(args)...);
    if (!obj->init()) {
        obj->release();
        return nullptr;
    }
    obj->autorelease();
    return obj;
}

}  // namespace engine
