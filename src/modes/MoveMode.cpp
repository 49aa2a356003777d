#include "modes/MoveMode.h"

MoveMode* MoveMode::createScene() {
    auto* scene = new MoveMode();
    if (!scene->init()) {
        scene->release();
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

bool MoveMode::init() { return GameScene::init(); }
