// The classic mode: endless stages with rising targets.
#pragma once

#include "board/GameScene.h"

class TargetMode : public GameScene {
public:
    static TargetMode* createScene();
    bool init() override;
    std::string className() const override { return "TargetMode"; }

protected:
    TargetMode() = default;
};
