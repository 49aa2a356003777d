// The keyboard's focus: a ring over one of the things a player could tap
// (the buttons of the screen, or what the game adds, such as board cells or
// level tiles). Arrow keys move it to the nearest target in that direction,
// Tab and Shift+Tab step through the targets in screen order (top to bottom,
// left to right), Enter, Space and the A button tap what it is on.
//
// It shows from the first key press on, so a screen looks as it always did
// until a key is used. On a new screen it starts on the screen's main target;
// when what it is on goes away (a dialog opens over it) it moves to the
// dialog's main target, and comes back when the dialog closes. While nothing
// can be tapped (a move being played) it stays where it was.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/input/Keyboard.h"

namespace engine {

class Node;
class Renderer;
class Scene;

struct FocusTarget {
    Ptr<Node> node;
    Rect box;                 // in the scene's space
    std::string name;         // a button's normal frame ("btn_play_1_n.png")
    int row = -1, col = -1;   // a grid cell (the board), else -1
    int start = 0;            // the highest is where a screen's focus starts
    bool round = true;        // a round ring (buttons, stars), else a rounded square
    std::function<void()> activate;  // empty: a tap at the box's centre
    std::function<void()> reveal;    // scrolls the target into view, if needed
    bool sameAs(const FocusTarget& o) const;
};

class FocusRing {
public:
    static FocusRing* getInstance();

    // What can be focused on the running scene. The default takes the
    // shown, enabled items of enabled menus (menuItemTargets).
    using Provider = std::function<std::vector<FocusTarget>(Scene* running)>;
    void setProvider(Provider provider) { provider_ = std::move(provider); }
    static std::vector<FocusTarget> menuItemTargets(Scene* running);

    // Arrows, Tab, Enter, Space, keypad Enter and the A button; true when
    // used. `justShown`: this key showed the ring, so an arrow only shows
    // where the focus is.
    bool handleKey(const KeyEvent& e, bool justShown);
    // Any key shows the ring (the dispatcher calls this for every key).
    void show() { shown_ = true; }
    bool isShown() const { return shown_; }
    // The target the ring is on now (checked against the running scene), or
    // null while the ring is not shown or nothing can be focused.
    const FocusTarget* current();
    // Moves the ring onto the first target that `pick` accepts, shown or not
    // (the game puts it back on a cell after a move). False when none does.
    bool focusWhere(const std::function<bool(const FocusTarget&)>& pick);

    // Director use: the ring over the drawn scene.
    void draw(Renderer& renderer);
    // Hidden again, on nothing (Director::reset).
    void reset();

private:
    FocusRing() = default;
    void refresh();
    void moveTo(const FocusTarget& t);
    bool step(int dx, int dy);
    bool stepInOrder(int by);
    void activate(const FocusTarget& t);

    Provider provider_;
    std::vector<FocusTarget> targets_;
    std::optional<FocusTarget> focus_;
    std::optional<FocusTarget> fallback_;  // where to come back to when a dialog closes
    const Scene* scene_ = nullptr;         // the scene the focus belongs to (compared only)
    bool shown_ = false;
};

}  // namespace engine
