#include "ui/MenuScene.h"

MenuScene* MenuScene::createScene() {
    auto* obj = new MenuScene();
    if (!obj->init()) {
        obj->release();
        return nullptr;
    }
    obj->autorelease();
    return obj;
}

bool MenuScene::init() { return engine::Scene::init(); }
