// Scenes and layers. A scene fills the visible area; a colour layer paints
// it with one colour at some opacity.
#pragma once

#include <utility>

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

// Finishes a freshly made object: runs its `init()` and returns it
// autoreleased, or releases it and returns null when init fails. For static
// create functions of classes whose constructor is not public:
// `return initAutoreleased(new MenuScene());`.
template <class T>
T* initAutoreleased(T* obj) {
    if (!obj->init()) {
        obj->release();
        return nullptr;
    }
    obj->autorelease();
    return obj;
}

// Creates a T (which must have a default constructor reachable here and an
// `init()` returning bool), autoreleased, or null when init fails.
template <class T, class... Args>
T* createAndInit(Args&&... args) {
    return initAutoreleased(new T(std::forward<Args>(args)...));
}

}  // namespace engine
