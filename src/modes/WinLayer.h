// The adventure's win and lose panel.
#pragma once

#include "engine/core/Scene.h"

class WinLayer : public engine::LayerColor {
public:
    static WinLayer* create();
    bool init() override;
    std::string className() const override { return "WinLayer"; }

protected:
    WinLayer() = default;
};
