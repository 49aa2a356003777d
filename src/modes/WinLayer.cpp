#include "modes/WinLayer.h"

WinLayer* WinLayer::create() {
    auto* layer = new WinLayer();
    if (!layer->init()) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool WinLayer::init() {
    return initWithColor(engine::Color4B(0, 0, 0, 150));
}
