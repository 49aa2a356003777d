// The game's keys and controller buttons, beside the focus ring's arrows
// and Enter: Escape never discards progress (a board pauses, the pause panel
// resumes, the level selection goes back to the menu, a dialog ignores it);
// M switches the sound; the controller's B goes back as Escape does and its
// Start pauses and resumes; Ctrl+Z, Backspace and the controller's Y undo
// (Shift+Ctrl+Z and Ctrl+Y redo); H shows the hint; Ctrl+N starts a new game
// of the mode, as the pause panel's replay does. Installed once at launch.
#pragma once

namespace engine {
struct KeyEvent;
class Node;
class Scene;
}

namespace host { class HostOverlay; }

enum class ButtonRole;

namespace controls {

void installKeyControls();

// The key rules on the running scene; true when the key was used.
bool handleKey(const engine::KeyEvent& e);

// The topmost panel or dialog open on the scene (pause panel, pop-up, win
// panel), or null.
engine::Node* openPanel(engine::Scene* scene);

// A tap on the close button of the desktop host's advert or leaderboard.
void tapCloseOf(host::HostOverlay* overlay);

// Presses the visible, enabled button of `role` under `within` as a tap
// would; false when there is none.
bool pressButton(engine::Node* within, ButtonRole role);

}  // namespace controls
