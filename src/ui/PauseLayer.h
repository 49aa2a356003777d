// The pause panel over a running game of any mode: the rules, the item
// prices, and the continue, leave, replay and sound buttons.
#pragma once

#include "engine/core/Scene.h"
#include "engine/nodes/Menu.h"

class PauseLayer : public engine::LayerColor {
public:
    static PauseLayer* create();
    bool init() override;
    std::string className() const override { return "PauseLayer"; }

    void menuResumeCallback(engine::Ref* sender);
    void menuBackCallback(engine::Ref* sender);
    void menuReplayCallback(engine::Ref* sender);
    void menuSoundCallback(engine::Ref* sender);

    engine::MenuItemSprite* soundItem = nullptr;

protected:
    PauseLayer() = default;
    bool buildButtons(float w, float p, bool wide);
    bool buildTexts(float w, float h, bool wide);
};
