#include "engine/platform/Renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/platform/Log.h"
#include "engine/platform/SdlRenderer.h"
#include "engine/platform/Texture.h"

namespace engine {

namespace {

class NullRenderer : public Renderer {
public:
    void setViewport(float scale, int w, int h, int, int) override { scale_ = scale; }
    void beginFrame(const Color4B&) override {}
    void drawTriangles(Texture2D* texture, const Vertex2D*, int) override {
        if (texture) texture->nativeHandle(*this);
    }
    void pushClip(const Rect&) override {}
    void popClip() override {}
    void endFrame() override {}
    void* createNativeTexture(const Image&) override { return this; }
    void destroyNativeTexture(void*) override {}
    bool needsPixels() const override { return false; }
    float designToPixelScale() const override { return scale_; }
    ~NullRenderer() override { Texture2D::forgetRenderer(*this); }

private:
    float scale_ = 1;
};

class SdlRenderer : public Renderer {
public:
    SdlRenderer(SDL_Renderer* r, SDL_Surface* target, bool present)
        : sdl_(r), target_(target), present_(present) {
        SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
        SDL_GetRendererOutputSize(sdl_, &frameW_, &frameH_);
        viewport_ = {0, 0, frameW_, frameH_};
    }
    ~SdlRenderer() override {
        Texture2D::forgetRenderer(*this);
        SDL_DestroyRenderer(sdl_);
        if (target_) SDL_FreeSurface(target_);
    }

    void setViewport(float scale, int w, int h, int offX, int offY) override {
        scale_ = scale;
        frameW_ = w;
        frameH_ = h;
        offX_ = offX;
        offY_ = offY;
        // The game's area: everything else is a black bar.
        int gw = frameW_ - 2 * offX_, gh = frameH_ - 2 * offY_;
        viewport_ = {offX_, offY_, std::max(0, gw), std::max(0, gh)};
    }

    void beginFrame(const Color4B& clear) override {
        clips_.clear();
        SDL_RenderSetClipRect(sdl_, nullptr);
        SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 255);
        SDL_RenderClear(sdl_);
        SDL_SetRenderDrawColor(sdl_, clear.r, clear.g, clear.b, 255);
        SDL_RenderFillRect(sdl_, &viewport_);
        applyClip();
    }

    void drawTriangles(Texture2D* texture, const Vertex2D* v, int count) override {
        if (count < 3 || clipEmpty()) return;
        SDL_Texture* tex = texture ? static_cast<SDL_Texture*>(texture->nativeHandle(*this)) : nullptr;
        if (texture && !tex) return;
        buffer_.resize(size_t(count));
        for (int i = 0; i < count; ++i) {
            SDL_Vertex& o = buffer_[size_t(i)];
            o.position.x = v[i].pos.x * scale_ + float(offX_);
            o.position.y = float(frameH_) - (v[i].pos.y * scale_ + float(offY_));
            o.color = {v[i].color.r, v[i].color.g, v[i].color.b, v[i].color.a};
            o.tex_coord.x = v[i].uv.x;
            o.tex_coord.y = v[i].uv.y;
        }
        if (SDL_RenderGeometry(sdl_, tex, buffer_.data(), count - count % 3, nullptr, 0) != 0 &&
            firstTime("render-geometry"))
            logMessage(std::string("drawing failed: ") + SDL_GetError());
    }

    void pushClip(const Rect& r) override {
        float x0 = r.minX() * scale_ + float(offX_), x1 = r.maxX() * scale_ + float(offX_);
        float y0 = float(frameH_) - (r.maxY() * scale_ + float(offY_));
        float y1 = float(frameH_) - (r.minY() * scale_ + float(offY_));
        SDL_Rect px{int(std::lround(x0)), int(std::lround(y0)), 0, 0};
        px.w = int(std::lround(x1)) - px.x;
        px.h = int(std::lround(y1)) - px.y;
        SDL_Rect outer = clips_.empty() ? viewport_ : clips_.back();
        SDL_Rect inter{0, 0, 0, 0};
        if (!SDL_IntersectRect(&outer, &px, &inter)) inter = {0, 0, 0, 0};
        clips_.push_back(inter);
        applyClip();
    }

    void popClip() override {
        if (!clips_.empty()) clips_.pop_back();
        applyClip();
    }

    void endFrame() override {
        if (present_)
            SDL_RenderPresent(sdl_);
        else
            SDL_RenderFlush(sdl_);
    }

    void* createNativeTexture(const Image& image) override {
        if (image.empty()) return nullptr;
        SDL_Texture* t = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, image.width,
                                           image.height);
        if (!t) {
            if (firstTime("create-texture")) logMessage(std::string("cannot make a texture: ") + SDL_GetError());
            return nullptr;
        }
        SDL_UpdateTexture(t, nullptr, image.rgba.data(), image.width * 4);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        return t;
    }

    void destroyNativeTexture(void* handle) override {
        if (handle) SDL_DestroyTexture(static_cast<SDL_Texture*>(handle));
    }

    bool readPixels(Image& out) override {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(sdl_, &w, &h);
        Image img(w, h);
        if (SDL_RenderReadPixels(sdl_, nullptr, SDL_PIXELFORMAT_RGBA32, img.rgba.data(), w * 4) != 0) return false;
        out = std::move(img);
        return true;
    }

    float designToPixelScale() const override { return scale_; }

private:
    bool clipEmpty() const {
        const SDL_Rect& c = clips_.empty() ? viewport_ : clips_.back();
        return c.w <= 0 || c.h <= 0;
    }
    void applyClip() {
        const SDL_Rect& c = clips_.empty() ? viewport_ : clips_.back();
        SDL_RenderSetClipRect(sdl_, &c);
    }

    SDL_Renderer* sdl_;
    SDL_Surface* target_;
    bool present_;
    float scale_ = 1;
    int frameW_ = 0, frameH_ = 0, offX_ = 0, offY_ = 0;
    SDL_Rect viewport_{0, 0, 0, 0};
    std::vector<SDL_Rect> clips_;
    std::vector<SDL_Vertex> buffer_;
};

}  // namespace

std::unique_ptr<Renderer> makeNullRenderer() { return std::make_unique<NullRenderer>(); }

std::unique_ptr<Renderer> makeSdlRenderer(SDL_Renderer* renderer, SDL_Surface* target, bool present) {
    return std::make_unique<SdlRenderer>(renderer, target, present);
}

std::unique_ptr<Renderer> makeOffscreenRenderer(int frameWidth, int frameHeight) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, frameWidth, frameHeight, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        logMessage(std::string("cannot make an offscreen frame: ") + SDL_GetError());
        return makeNullRenderer();
    }
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
    if (!r) {
        logMessage(std::string("cannot make the offscreen renderer: ") + SDL_GetError());
        SDL_FreeSurface(surface);
        return makeNullRenderer();
    }
    auto out = makeSdlRenderer(r, surface, false);
    out->setViewport(float(frameWidth) / 1000.0f, frameWidth, frameHeight);
    return out;
}

}  // namespace engine
