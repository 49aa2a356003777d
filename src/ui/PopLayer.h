// The pop-up dialogs over a dimmed screen, chosen by GameModel::popType when
// the dialog is built: 1 the classic mode's continue or retry question, 2 the
// rating request of the main menu.
#pragma once

#include "engine/core/Scene.h"

namespace engine {
class Ref;
}

class PopLayer : public engine::LayerColor {
public:
    static PopLayer* create();
    bool init() override;
    std::string className() const override { return "PopLayer"; }

    // Continue or retry.
    void menuTickCallback(engine::Ref* sender);
    void menuCloseCallback(engine::Ref* sender);
    // Rating request.
    void menuNowCallback(engine::Ref* sender);
    void menuLaterCallback(engine::Ref* sender);

protected:
    PopLayer() = default;
    bool buildQuestion();
    bool buildRating();
    void closeRating();
};
