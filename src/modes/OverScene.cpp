#include "modes/OverScene.h"

OverScene* OverScene::createScene() {
    auto* obj = new OverScene();
    if (!obj->init()) {
        obj->release();
        return nullptr;
    }
    obj->autorelease();
    return obj;
}

bool OverScene::init() { return engine::Scene::init(); }
