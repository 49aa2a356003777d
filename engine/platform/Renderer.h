// What the scene graph draws through. Positions are design units; the
// renderer maps them to pixels (y up, origin bottom left of the frame).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Geometry.h"
#include "engine/platform/Image.h"

namespace engine {

class Texture2D;

struct Vertex2D {
    Vec2 pos;      // design units
    Color4B color; // multiplied with the texture (straight alpha)
    Vec2 uv;       // 0..1 in the texture
};

class Renderer {
public:
    virtual ~Renderer() = default;
    // Design units to pixels: pixel = design * scale (+ letterbox offset).
    virtual void setViewport(float designToPixelScale, int frameWidth, int frameHeight,
                             int offsetX = 0, int offsetY = 0) = 0;
    virtual void beginFrame(const Color4B& clear) = 0;
    // Triangles (3 vertices each) of one texture, or solid colour when null.
    virtual void drawTriangles(Texture2D* texture, const Vertex2D* vertices, int count) = 0;
    // Clip to a design-space rectangle; nested clips intersect.
    virtual void pushClip(const Rect& designRect) = 0;
    virtual void popClip() = 0;
    virtual void endFrame() = 0;
    // Renderer use by Texture2D.
    virtual void* createNativeTexture(const Image& image) = 0;
    virtual void destroyNativeTexture(void* handle) = 0;
    // False for a renderer that never looks at texture pixels (null).
    virtual bool needsPixels() const { return true; }
    // True for one that keeps its own copy of what it uploads (a window's
    // GPU renderer): art files then let their pixels go.
    virtual bool dropsPixelsAfterUpload() const { return false; }
    // Shows the last frame drawn once more (a window just shown, whose
    // pixels are still there in software); false when it must be drawn again.
    virtual bool showAgain() { return false; }
    // The last frame as an image (offscreen renderers); false elsewhere.
    virtual bool readPixels(Image& out) { (void)out; return false; }
    virtual float designToPixelScale() const = 0;
    // True when showing a frame waits for the display's next refresh (vsync).
    virtual bool presentsWaitForDisplay() const { return false; }
    // Called by a window's renderer just before it shows a frame: where the
    // loop paces its frames when the display does not.
    void setBeforePresent(std::function<void()> wait) { beforePresent_ = std::move(wait); }

protected:
    void beforePresent() {
        if (beforePresent_) beforePresent_();
    }

private:
    std::function<void()> beforePresent_;
};

// Draws nothing; for benchmarks of the engine's own work.
std::unique_ptr<Renderer> makeNullRenderer();
// Draws into memory with SDL's software renderer; needs no display. With
// `reuseStillDraws`, as a window drawn in software does: a frame that begins
// with the last frame's draws starts from a copy of the picture they left.
std::unique_ptr<Renderer> makeOffscreenRenderer(int frameWidth, int frameHeight, bool reuseStillDraws = false);

}  // namespace engine
