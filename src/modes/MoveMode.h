// The moves mode: 30 moves on a board refilled after every move.
#pragma once

#include "board/GameScene.h"

class MoveMode : public GameScene {
public:
    static MoveMode* createScene();
    bool init() override;
    std::string className() const override { return "MoveMode"; }

protected:
    MoveMode() = default;
};
