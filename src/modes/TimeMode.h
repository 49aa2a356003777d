// The timed mode: 60 seconds on a board refilled after every move.
#pragma once

#include "board/GameScene.h"

class TimeMode : public GameScene {
public:
    static TimeMode* createScene();
    bool init() override;
    std::string className() const override { return "TimeMode"; }

protected:
    TimeMode() = default;
};
