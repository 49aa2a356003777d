#include "controls/KeyControls.h"

#include <string>

#include "board/BoardControls.h"
#include "board/GameScene.h"
#include "controls/FocusTargets.h"
#include "engine/core/Director.h"
#include "engine/input/FocusRing.h"
#include "engine/input/InputDispatcher.h"
#include "engine/input/Keyboard.h"
#include "engine/input/Touch.h"
#include "engine/nodes/Menu.h"
#include "host/HostOverlay.h"
#include "model/GameModel.h"
#include "screen/ButtonRole.h"
#include "screen/GameText.h"
#include "screen/ModeTable.h"
#include "screen/ScreenArt.h"
#include "screen/Toast.h"
#include "ui/PopLayer.h"

using namespace engine;

namespace controls {

namespace {

bool isClass(const Node* n, const char* name) { return n && n->className() == name; }

bool visibleWithAncestors(const Node* n) {
    for (; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

MenuItem* findButton(Node* n, ButtonRole role) {
    if (!n) return nullptr;
    if (auto* item = dynamic_cast<MenuItem*>(n)) {
        auto* menu = dynamic_cast<Menu*>(item->getParent());
        if (menu && menu->isEnabled() && item->isEnabled() && roleOf(*item) == role && visibleWithAncestors(item))
            return item;
        return nullptr;  // not inside items
    }
    for (Node* child : n->getChildren())
        if (MenuItem* found = findButton(child, role)) return found;
    return nullptr;
}

// Escape, and the controller's B: back without losing anything.
void goBack(Scene* scene) {
    Node* panel = openPanel(scene);
    if (auto* advert = dynamic_cast<host::HostOverlay*>(panel)) {
        // An advert or the leaderboards close as their button does, once it
        // reacts; a rewarded advert closed early would forfeit its coins.
        if (advert->kind() != host::HostOverlay::Kind::Rewarded && advert->isCloseEnabled()) tapCloseOf(advert);
        return;
    }
    if (isClass(panel, "PauseLayer")) {
        pressButton(panel, ButtonRole::Resume);
        return;
    }
    if (panel) return;  // a dialog waits for its answer
    if (isClass(scene, "LevelScene")) pressButton(scene, ButtonRole::Back);
    else pressButton(scene, ButtonRole::Pause);  // a board pauses (only play scenes have it)
}

// The controller's Start: pause and resume.

void pauseOrResume(Scene* scene) {
    Node* panel = openPanel(scene);
    if (isClass(panel, "PauseLayer")) pressButton(panel, ButtonRole::Resume);
    else if (!panel) pressButton(scene, ButtonRole::Pause);
}

// M: the sound button on the screen if there is one (even on the folded
// settings panel), so its picture follows; else the setting alone. A toast
// says what it is now.
void switchSoundButton(Scene* scene) {
    GameModel* model = GameModel::shareModel();
    constexpr ButtonRole sound = ButtonRole::Sound;
    Node* panel = openPanel(scene);
    if (isClass(panel, "PauseLayer") && pressButton(panel, sound)) return;
    if (!panel && pressButton(scene, sound)) return;
    if (isClass(scene, "MenuScene") && pressButton(scene, sound)) return;  // under the rating request
    model->sound = !model->sound;
    model->commitSave();
}

void switchSound(Scene* scene) {
    switchSoundButton(scene);
    showToast(text(GameModel::shareModel()->sound ? TextId::SoundOn : TextId::SoundOff));
}

// The board with nothing open over it, or null.
GameScene* freeBoard(Scene* scene) {
    auto* play = dynamic_cast<GameScene*>(scene);
    return play && !openPanel(scene) ? play : nullptr;
}

// Ctrl+N: a new game of the mode being played, as the pause panel's replay.
void newGame(Scene* scene) {
    Node* panel = openPanel(scene);
    if (!dynamic_cast<GameScene*>(scene) || (panel && !isClass(panel, "PauseLayer"))) return;
    playClick();
    PopLayer::askNewGame();
}

}  // namespace

Node* openPanel(Scene* scene) {
    if (!scene) return nullptr;
    const auto& children = scene->getChildren();
    for (auto it = children.rbegin(); it != children.rend(); ++it)  // the host's overlays lie above all
        if (isClass(*it, "HostOverlay")) return *it;
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (isClass(*it, "PauseLayer") || isClass(*it, "PopLayer") || isClass(*it, "WinLayer")) return *it;
    return nullptr;
}

void tapCloseOf(host::HostOverlay* overlay) {
    const Rect r = overlay->closeRect();
    const Vec2 c = overlay->convertToWorldSpace(Vec2(r.midX(), r.midY()));
    TouchDispatcher* touches = Director::getInstance()->getTouchDispatcher();
    touches->queueTouchBegan(7002, c);
    touches->queueTouchEnded(7002, c);
}

bool pressButton(Node* within, ButtonRole role) {
    MenuItem* item = findButton(within, role);
    if (!item) return false;
    item->activate();
    return true;
}

bool handleKey(const KeyEvent& e) {
    Scene* scene = Director::getInstance()->getRunningScene();
    if (!scene) return false;
    const bool plain = !e.ctrl && !e.shift;
    switch (e.code) {
    case key::Escape:
    case key::PadB:
        if (!e.repeat) goBack(scene);
        return true;
    case key::PadStart:
        if (!e.repeat) pauseOrResume(scene);
        return true;
    case key::Backspace:
    case key::PadY:
        if (GameScene* play = freeBoard(scene); play && !e.repeat) pressButton(play, ButtonRole::Undo);
        return true;
    case key::letter('z'):
        if (!e.ctrl) return false;
        if (GameScene* play = freeBoard(scene); play && !e.repeat) {
            if (e.shift) play->redoMove();
            else pressButton(play, ButtonRole::Undo);
        }
        return true;
    case key::letter('y'):
        if (!e.ctrl) return false;
        if (GameScene* play = freeBoard(scene)) play->redoMove();
        return true;
    case key::letter('n'):
        if (!e.ctrl) return false;
        if (!e.repeat) newGame(scene);
        return true;
    case key::letter('h'):
        if (!plain) return false;
        if (BoardControls* board = BoardControls::of(scene); board && !openPanel(scene)) board->showHintNow();
        return true;
    case key::letter('m'):
        if (!plain) return false;
        if (!e.repeat) switchSound(scene);
        return true;
    default:
        return false;
    }
}

void installKeyControls() {
    InputDispatcher::getInstance()->setKeyHandler(handleKey);
    FocusRing::getInstance()->setProvider(focusTargets);
}

}  // namespace controls
