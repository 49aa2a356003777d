// The level selection of the adventure mode.
#pragma once

#include "engine/core/Scene.h"

class LevelScene : public engine::Scene {
public:
    static LevelScene* createScene();
    bool init() override;
    std::string className() const override { return "LevelScene"; }

protected:
    LevelScene() = default;
};
