// The main menu.
#pragma once

#include "engine/core/Scene.h"

class MenuScene : public engine::Scene {
public:
    static MenuScene* createScene();
    bool init() override;
    std::string className() const override { return "MenuScene"; }

protected:
    MenuScene() = default;
};
