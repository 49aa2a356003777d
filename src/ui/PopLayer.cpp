#include "ui/PopLayer.h"

PopLayer* PopLayer::create() {
    auto* obj = new PopLayer();
    if (!obj->init()) {
        obj->release();
        return nullptr;
    }
    obj->autorelease();
    return obj;
}

bool PopLayer::init() { return initWithColor(engine::Color4B(0, 0, 0, 150)); }
