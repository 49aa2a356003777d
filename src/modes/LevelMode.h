// Adventure play: one of the 120 levels with its goal and limit.
#pragma once

#include "board/GameScene.h"

class LevelMode : public GameScene {
public:
    static LevelMode* createScene();
    bool init() override;
    std::string className() const override { return "LevelMode"; }

protected:
    LevelMode() = default;
};
