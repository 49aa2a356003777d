// The play scene's helpers for players at a desk: the highlight of the
// group under the mouse pointer (never for touches), and the hint: after
// eight seconds without a move on a board that can move, the group the hint
// search recommends pulses gently until the next tap (H shows it at once).
// One node over the stars of each play scene.
#pragma once

#include <cstdint>

#include "core/Board.h"
#include "engine/core/Node.h"

class GameScene;
namespace engine { class EventListenerTouchOneByOne; }

class BoardControls : public engine::Node {
public:
    static constexpr float kHintDelay = 8;  // seconds without a move

    static BoardControls* create(GameScene* scene);
    // The controls of the play scene being shown, or null.
    static BoardControls* of(engine::Node* scene);

    // The cells of the group under the mouse pointer, or empty.
    core::CellList highlight() const;
    // The cells of the hint being shown, or empty.
    const core::CellList& hint() const { return hint_; }
    // H: the hint now, as soon as the search has answered.
    void showHintNow();

    void onEnter() override;
    void onExit() override;
    void draw(engine::Renderer& renderer, const engine::AffineTransform& nodeToWorld, float opacity,
              const engine::Color3B& color) override;
    std::string className() const override { return "BoardControls"; }
    ~BoardControls() override;

private:
    explicit BoardControls(GameScene* scene) : scene_(scene) {}
    void update(float dt);
    // The board waits for a move: input on, no item armed, a group left.
    bool playable() const;
    void startHint(const core::CellList& cells);
    void stopHint();

    GameScene* scene_;  // the parent
    engine::EventListenerTouchOneByOne* listener_ = nullptr;  // retained
    core::Board seen_;        // the board as last seen
    bool seenOnce_ = false;
    float idle_ = 0;          // seconds the board has waited for a move
    uint64_t ticket_ = 0;     // the search asked for `seen_`, 0: none
    bool answered_ = false;
    core::CellList answer_;
    bool wanted_ = false;     // the hint is due (or asked for) and waits for the answer
    core::CellList hint_;     // shown, pulsing
};
