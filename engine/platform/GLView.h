// The surface the game is shown on: a real window or a headless frame of a
// given pixel size. Made by the platform layer; the game only asks for it.
#pragma once

#include <string>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

namespace engine {

class GLView : public Ref {
public:
    // A view for the way this process runs (window or headless), sized by
    // the run options. Null only when no view can be made (message logged).
    static GLView* create(const std::string& title);
    virtual Size getFrameSize() const = 0;  // pixels
    virtual const std::string& getTitle() const = 0;
    virtual bool isHeadless() const = 0;
    virtual bool isFullscreen() const { return false; }
    virtual void setFullscreen(bool on) { (void)on; }

protected:
    GLView() = default;
};

}  // namespace engine
