#include "modes/TargetMode.h"

#include "engine/core/Scene.h"

TargetMode* TargetMode::createScene() {
    auto* obj = new TargetMode();
    if (!obj->init()) {
        obj->release();
        return nullptr;
    }
    obj->autorelease();
    return obj;
}

bool TargetMode::init() { return GameScene::init(); }
