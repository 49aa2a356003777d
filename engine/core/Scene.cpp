/*
 * Creates scenes and layers in two steps, construction and then a virtual init, and hands them out
 * autoreleased or as null when init fails. The default init methods take their size from the
 * Director. LayerColor keeps its colour and alpha as the node's own colour and opacity, and draw()
 * paints with the displayed values it is passed.
 */
#include "engine/core/Scene.h"

#include "engine/core/Director.h"
#include "engine/core/DrawRect.h"

namespace engine {

namespace {
template <class T>
T* initialised(T* obj) {
    if (!obj->init()) {
        // The new object still has its first reference alone, so this release deletes it unless
        // init() retained it elsewhere.
        obj->release();
        return nullptr;
    }
    obj->autorelease();
    return obj;
}
}  // namespace

Scene* Scene::create() { return initialised(new Scene()); }

bool Scene::init() {
    setContentSize(Director::getInstance()->beginSceneBuild());
    return true;
}

Layer* Layer::create() { return initialised(new Layer()); }

bool Layer::init() {
    setContentSize(Director::getInstance()->getVisibleSize());
    return true;
}

LayerColor* LayerColor::create(const Color4B& color) {
    LayerColor* layer = new LayerColor();
    if (!layer->initWithColor(color)) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    LayerColor* layer = create(color);
    // Must follow create(), because Layer::init() has set the full visible size by then.
    if (layer) layer->setContentSize({width, height});
    return layer;
}

bool LayerColor::initWithColor(const Color4B& color) {
    if (!Layer::init()) return false;
    setColor({color.r, color.g, color.b});
    setOpacity(color.a);
    return true;
}

void LayerColor::draw(Renderer& renderer, const AffineTransform& nodeToWorld, float opacity,
                      const Color3B& color) {
    const Size& s = getContentSize();
    // Adding 0.5 rounds to the nearest step instead of cutting off: opacity 0.5 gives 128.
    fillRect(renderer, nodeToWorld, {0, 0, s.width, s.height},
             {color.r, color.g, color.b, uint8_t(opacity * 255 + 0.5f)});
}

}  // namespace engine
