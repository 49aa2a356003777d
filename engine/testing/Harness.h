// The headless harness: the real engine on a virtual clock, an offscreen
// software renderer for screenshots, silent audio that records every sound,
// a host that records every call, and a seeded random source. Tests and the
// game's automation mode drive the game through it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/platform/Application.h"
#include "engine/platform/Device.h"
#include "engine/input/Keyboard.h"
#include "engine/platform/HostCalls.h"

namespace engine {

class Node;
class Label;
class MenuItem;
class Renderer;

struct HarnessOptions {
    Size frame{1080, 1920};
    LanguageType language = LanguageType::ENGLISH;
    uint64_t seed = 7;        // 0: the system's random source
    std::string assetsDir{};  // "": the built asset folder
    std::string dataDir{};    // "": a fresh temporary folder, removed afterwards
    // Screenshots on: the offscreen renderer draws the scene when a
    // screenshot is taken (frames in between are not drawn). Off: every
    // frame is drawn to the null renderer, and screenshot() fails.
    bool screenshots = true;
    bool recordHost = true;   // install the recording host (else keep the one set)
};

class Harness {
public:
    using AppFactory = std::function<std::unique_ptr<Application>()>;
    Harness(HarnessOptions options, AppFactory makeApp);
    ~Harness();  // tears the engine down: director, caches, store, host

    // Launches the application (its applicationDidFinishLaunching).
    bool start();
    Application* app() const { return app_.get(); }

    // Virtual time: advance in frames of `frame` seconds (the last one shorter).
    void advance(float seconds, float frame = 1.0f / 60);
    void step(float dt);  // exactly one frame
    double time() const;

    // Touches in design units; each is delivered on the next frame.
    void tap(const Vec2& p);  // down and up, one frame apart
    void press(const Vec2& p);
    void move(const Vec2& p);
    void release(const Vec2& p);

    // Keys: pressed and released within one frame that advances no time.
    void key(const KeyEvent& e);
    bool key(const std::string& chord);  // "ctrl+z", "Left"; false for no such key
    // The mouse pointer over a point (no button), or away; the wheel at a point.
    // Each is delivered in a frame that advances no time.
    void hover(const Vec2& p);
    void unhover();
    void wheel(const Vec2& p, float notches);

    // Look-ups in the running scene (depth first, draw order).
    Node* find(const std::string& name) const;
    Node* findIf(const std::function<bool(Node*)>& pred) const;
    std::vector<Node*> findAll(const std::function<bool(Node*)>& pred) const;
    // Visible (with all ancestors), enabled item in a visible, enabled menu.
    MenuItem* findItem(const std::string& normalFrame) const;
    Label* findLabel(const std::string& text) const;  // visible, whole text
    // Centre of the node's bounding box in the scene's space.
    Vec2 center(const Node* node) const;
    // Centre of the child at `index` (in draw order) of the named node.
    Vec2 center(const std::string& name, int index) const;
    // Taps the item or label; false when there is none.
    bool tapItem(const std::string& normalFrame);
    bool tapLabel(const std::string& text);

    // The lifecycle, as the platform would send it.
    void background();
    void foreground();

    bool screenshot(const std::string& pngPath);
    std::vector<std::string> takeSounds();
    std::vector<HostCall> takeHostCalls();
    const std::string& dataDir() const { return dataDir_; }
    const HarnessOptions& options() const { return options_; }

private:
    HarnessOptions options_;
    AppFactory makeApp_;
    std::unique_ptr<Application> app_;
    std::unique_ptr<Renderer> renderer_;
    std::string dataDir_;
    bool ownsDataDir_ = false;
    bool started_ = false;
};

// The asset folder made by the build (set at compile time).
std::string builtAssetsDirectory();

}  // namespace engine
