#include "ui/LevelScene.h"

LevelScene* LevelScene::createScene() {
    auto* scene = new LevelScene();
    if (!scene->init()) {
        scene->release();
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

bool LevelScene::init() {
    return Scene::init();
}
