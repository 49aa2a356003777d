// SDL's events as the game receives them: keys with their modifiers, the
// controller's buttons and stick as arrows and pad buttons, the mouse wheel
// and the hovering pointer (never a touch's pointer).
#include <SDL.h>

#include <vector>

#include "EngineFixture.h"
#include "engine/input/InputDispatcher.h"
#include "engine/nodes/ScrollView.h"
#include "engine/platform/SdlInput.h"

using namespace enginetest;

namespace {

class SdlInput : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        InputDispatcher::getInstance()->setKeyHandler([this](const KeyEvent& e) {
            keys.push_back(e);
            return true;
        });
    }
    void TearDown() override {
        InputDispatcher::getInstance()->setKeyHandler(nullptr);
        EngineTest::TearDown();
    }
    void send(const SDL_Event& e, bool mouseDown = false) {
        translateInputEvent(e, [](int x, int y) { return Vec2(float(x), float(1000 - y)); }, mouseDown);
        InputDispatcher::getInstance()->dispatchQueued(true);
    }
    SDL_Event key(SDL_Keycode sym, Uint16 mod = KMOD_NONE, bool repeat = false) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = sym;
        e.key.keysym.mod = mod;
        e.key.repeat = repeat;
        return e;
    }
    SDL_Event button(Uint8 b) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERBUTTONDOWN;
        e.cbutton.button = b;
        return e;
    }
    SDL_Event stick(Uint8 axis, Sint16 value) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.which = 7;
        e.caxis.axis = axis;
        e.caxis.value = value;
        return e;
    }
    std::vector<KeyEvent> keys;
};

}  // namespace

TEST_F(SdlInput, KeysKeepTheirModifiersAndRepeats) {
    send(key(SDLK_z, KMOD_LCTRL | KMOD_RSHIFT));
    send(key(SDLK_LEFT, KMOD_NONE, true));
    send(key(SDLK_F11));  // the window's full-screen switch is not the game's
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0].code, key::letter('z'));
    EXPECT_TRUE(keys[0].ctrl);
    EXPECT_TRUE(keys[0].shift);
    EXPECT_EQ(keys[1].code, key::Left);
    EXPECT_TRUE(keys[1].repeat);
    EXPECT_FALSE(keys[1].ctrl);
}

TEST_F(SdlInput, TheControllersButtonsAndDpad) {
    const struct { Uint8 button; KeyCode code; } table[] = {
        {SDL_CONTROLLER_BUTTON_DPAD_UP, key::Up},     {SDL_CONTROLLER_BUTTON_DPAD_DOWN, key::Down},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, key::Left}, {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, key::Right},
        {SDL_CONTROLLER_BUTTON_A, key::PadA},         {SDL_CONTROLLER_BUTTON_B, key::PadB},
        {SDL_CONTROLLER_BUTTON_Y, key::PadY},         {SDL_CONTROLLER_BUTTON_START, key::PadStart},
    };
    for (const auto& row : table) send(button(row.button));
    ASSERT_EQ(keys.size(), std::size(table));
    for (size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(keys[i].code, table[i].code) << i;
}

TEST_F(SdlInput, TheStickPressesAnArrowOncePerPushAndMustComeBackFirst) {
    send(stick(SDL_CONTROLLER_AXIS_LEFTX, 10000));   // not far enough
    send(stick(SDL_CONTROLLER_AXIS_LEFTX, 20000));   // pushed right
    send(stick(SDL_CONTROLLER_AXIS_LEFTX, 32000));   // held: no second press
    send(stick(SDL_CONTROLLER_AXIS_LEFTX, 12000));   // easing off, still held
    send(stick(SDL_CONTROLLER_AXIS_LEFTX, 2000));    // back in the middle
    send(stick(SDL_CONTROLLER_AXIS_LEFTX, 20000));   // pushed again
    send(stick(SDL_CONTROLLER_AXIS_LEFTY, -30000));  // up (the stick's y grows downwards)
    send(stick(SDL_CONTROLLER_AXIS_RIGHTX, 30000));  // the right stick moves nothing
    ASSERT_EQ(keys.size(), 3u);
    EXPECT_EQ(keys[0].code, key::Right);
    EXPECT_EQ(keys[1].code, key::Right);
    EXPECT_EQ(keys[2].code, key::Up);
}

TEST_F(SdlInput, ThePointerHoversOnlyForTheMouseWithNoButtonHeld) {
    InputDispatcher* input = InputDispatcher::getInstance();
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 120;
    motion.motion.y = 300;
    send(motion);
    ASSERT_TRUE(input->hasPointer());
    EXPECT_EQ(input->pointer(), Vec2(120, 700));
    motion.motion.x = 400;
    send(motion, true);  // a drag is a touch's move, not a hover
    EXPECT_EQ(input->pointer(), Vec2(120, 700));
    motion.motion.which = SDL_TOUCH_MOUSEID;  // the pointer a touch makes
    send(motion);
    EXPECT_EQ(input->pointer(), Vec2(120, 700));
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    send(finger);
    EXPECT_FALSE(input->hasPointer());
}

TEST_F(SdlInput, TheWheelScrollsTheViewUnderThePointer) {
    Node* content = Node::create();
    content->setContentSize(Size(100, 2000));
    ScrollView* view = ScrollView::create(Size(100, 500), content);
    view->setPosition(0, 0);
    scene->addChild(view);
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 1;  // away from the player
    send(wheel);  // SDL's pointer is at (0, 0) here: y 1000 in the test's mapping, above the view
    EXPECT_EQ(view->getContentOffset().y, 0);
    view->setContentSize(Size(100, 1200));
    send(wheel);
    EXPECT_LT(view->getContentOffset().y, 0);
}
