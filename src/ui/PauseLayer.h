// The pause panel over a running game.
#pragma once

#include "engine/core/Scene.h"

class PauseLayer : public engine::LayerColor {
public:
    static PauseLayer* create();
    bool init() override;
    std::string className() const override { return "PauseLayer"; }

protected:
    PauseLayer() = default;
};
