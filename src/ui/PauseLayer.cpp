#include "ui/PauseLayer.h"

PauseLayer* PauseLayer::create() {
    auto* obj = new PauseLayer();
    if (!obj->init()) {
        obj->release();
        return nullptr;
    }
    obj->autorelease();
    return obj;
}

bool PauseLayer::init() { return initWithColor(engine::Color4B(0, 0, 0, 0)); }
