// The results scene that ends a classic, timed or moves game.
#pragma once

#include "engine/core/Scene.h"

class OverScene : public engine::Scene {
public:
    static OverScene* createScene();
    bool init() override;
    std::string className() const override { return "OverScene"; }

protected:
    OverScene() = default;
};
