#include "modes/LevelMode.h"

LevelMode* LevelMode::createScene() {
    auto* scene = new LevelMode();
    if (!scene->init()) {
        scene->release();
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

bool LevelMode::init() {
    return GameScene::init();
}
