// The game's entry into the engine, told of the app's lifecycle.
#pragma once

#include <string>

#include "engine/core/Geometry.h"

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
    std::string windowTitle = "Lumora";
};

// Set before the application launches; GLView::create reads it.
void setRunOptions(const RunOptions& options);
const RunOptions& getRunOptions();

// The desktop frame loop in a real window: launches the app, feeds input
// and real elapsed time until the window closes or a quit signal comes
// (SIGHUP, SIGINT, SIGQUIT, SIGTERM; see Signals.h); minimise
// and restore send the app to the background and back; quitting sends it to
// the background first. Returns the process exit status.
int runWindowed(Application& app);

}  // namespace engine
