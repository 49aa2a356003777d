// The pop-up dialogs: continue or retry, and the rating request.
#pragma once

#include "engine/core/Scene.h"

class PopLayer : public engine::LayerColor {
public:
    static PopLayer* create();
    bool init() override;
    std::string className() const override { return "PopLayer"; }

protected:
    PopLayer() = default;
};
