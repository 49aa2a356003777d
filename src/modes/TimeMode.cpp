#include "modes/TimeMode.h"

TimeMode* TimeMode::createScene() {
    auto* scene = new TimeMode();
    if (!scene->init()) {
        scene->release();
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

bool TimeMode::init() { return GameScene::init(); }
