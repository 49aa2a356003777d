// The game's entry into the engine, told of the app's lifecycle.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/platform/PresentPacer.h"

union SDL_Event;
struct SDL_WindowEvent;
struct SDL_MouseButtonEvent;
struct SDL_MouseMotionEvent;
struct SDL_KeyboardEvent;

namespace engine {

struct GLContextAttrs {
    int redBits = 8, greenBits = 8, blueBits = 8, alphaBits = 8, depthBits = 24, stencilBits = 8;
    int multisamplingCount = 0;
};

class Application {
public:
    virtual ~Application();
    virtual void initGLContextAttrs() {}
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
    // The art files the first scene draws (textures of atlases included): a
    // window starts reading them while its GL context is being made.
    virtual std::vector<std::string> firstSceneArt() const { return {}; }
    // Art a screen reached from the first one reads while it is built: a
    // window reads it on other threads once its first frame is on screen,
    // so opening that screen does not wait for it.
    virtual std::vector<std::string> nextScenesArt() const { return {}; }
    static Application* getInstance() { return instance_; }
    void setGLContextAttrs(const GLContextAttrs& a) { attrs_ = a; }
    const GLContextAttrs& getGLContextAttrs() const { return attrs_; }

protected:
    Application();

private:
    static Application* instance_;
    GLContextAttrs attrs_;
};

// How this process runs, from the command line.
struct RunOptions {
    bool headless = false;
    Size frameSize;                // pixels; 0 x 0: a phone shape that fits the screen
    std::string assetsDir;         // "" : beside the executable
    std::string dataDir;           // "" : the user's data folder
    std::string windowTitle;  // "": the application's title (AppIdentity)
};

// Set before the application launches; GLView::create reads it.
void setRunOptions(const RunOptions& options);
const RunOptions& getRunOptions();

class Scene;
class WindowView;

// The game in a real window, one frame at a time, for whatever loop hosts
// it: the desktop's blocking loop (runWindowed) or a browser's frame
// callback. Minimise and restore send the app to the background and back.
class WindowLoop {
public:
    explicit WindowLoop(Application& app) : app_(app) {}
    // Opens the window (or takes the one installed) and launches the app.
    // False when the game cannot start (the reason is logged).
    bool start();
    // One frame: the pending events, then the elapsed time ticked and the
    // picture drawn when anything on it changed. False once the game should
    // end (the window closed, a quit asked for).
    bool step();
    // Blocks until the next step has work: an event, or the next timer due;
    // returns at once while anything moves on screen.
    void waitForWork();
    // How long the loop may sleep before its next step has work without an
    // event: the rest of the frame while anything moves on screen, infinity
    // when only an event can bring work.
    double secondsUntilWork() const;
    // Frames that follow a moving one are shown a frame interval apart, where
    // the renderer's presents do not wait for the display (vsync) to pace them.
    void pacePresents();
    // As on a phone, the app goes to the background (and saves) before it
    // ends. Returns the process exit status.
    int finish();
    // The loop ends at its next step (safe from a signal handler).
    static void requestQuit();

private:
    // One small translation for each kind of event.
    void handleEvent(const SDL_Event& e);
    void handleWindowEvent(const SDL_WindowEvent& e);
    void handleMouseButton(const SDL_MouseButtonEvent& e);
    void handleMouseMotion(const SDL_MouseMotionEvent& e);
    void handleKey(const SDL_KeyboardEvent& e);
    void goBackground();
    void goForeground();
    void catchUp();
    void frame();                // the time since the last tick, up to kStall
    void frame(double seconds);
    // A stall (a dragged window, a debugger) is not played back at once.
    static constexpr double kStall = 0.25;
    double secondsSinceTick() const;
    // Whether a frame now has anything to do without an event.
    bool hasWork(double sinceTick) const;
    // Something on screen moves every frame (not only ambient motion).
    bool movesEveryFrame() const;
    static constexpr double kTimerSlack = 0.001;  // a timer this close is due

    Application& app_;
    WindowView* view_ = nullptr;
    bool started_ = false, background_ = false, quit_ = false, mouseDown_ = false;
    void logFrame();
    void fitArtToWindow();
    void fitArtTo(const Size& drawable);
    static void setArtScale(float pixelsPerUnit);
    bool hidden_ = false;  // the window waits for its first frame
    void trimArtAfterSceneChange();
    // Art no scene uses kept for the next screens: a bound, not a cache of all.
    static constexpr size_t kUnusedArtBytes = 8u << 20;
    const Scene* lastScene_ = nullptr;

    uint64_t last_ = 0;  // performance counter at the last tick
    std::FILE* frameLog_ = nullptr;  // <APP>_FRAME_LOG: one line a frame drawn
    bool movingAfterLast_ = false;   // the last frame drawn left something moving
    PresentPacer pacer_;
    double pacedSeconds_ = 0;        // of the last frame: waited before it was shown
};

// The desktop frame loop: a WindowLoop stepped until the window closes or
// a quit signal comes (SIGHUP, SIGINT, SIGQUIT, SIGTERM; see Signals.h).
// Returns the process exit status.
int runWindowed(Application& app);

}  // namespace engine
