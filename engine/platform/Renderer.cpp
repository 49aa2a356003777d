#include "engine/platform/Renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "engine/platform/Log.h"
#include "engine/platform/SdlRenderer.h"
#include "engine/platform/StillPictures.h"
#include "engine/platform/Texture.h"

namespace engine {

namespace {

class NullRenderer : public Renderer {
public:
    // The scale is kept because designToPixelScale must still answer with it.
    void setViewport(float scale, int w, int h, int, int) override { scale_ = scale; }
    void beginFrame(const Color4B&) override {}
    void drawTriangles(Texture2D* texture, const Vertex2D*, int) override {
        // Asks for the handle as SdlRenderer does, though nothing is drawn with it.
        if (texture) texture->nativeHandle(*this);
    }
    void pushClip(const Rect&) override {}
    void popClip() override {}
    void endFrame() override {}
    // Any non-null pointer will do, since null would mean that the texture could not be made;
    // destroyNativeTexture ignores it.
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
    SdlRenderer(SDL_Renderer* r, SDL_Surface* target, bool present, bool software, bool reuseStillDraws)
        : sdl_(r), target_(target), present_(present), software_(software) {
        if (software && reuseStillDraws)
            still_ = std::make_unique<StillPictures>(StillPictures::Canvas{
                [this](const StillPictures::Opening& o) { clearFrame(o); },
                [this](const StillPictures::Draw& d) {
                    SDL_RenderSetClipRect(sdl_, &d.clip);
                    drawGeometry(d.texture, d.vertices.data(), int(d.vertices.size()));
                    applyClip();
                },
                [this] { return frameSurface(); }});
        SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
        // SDL's software renderer says vsync but never waits unless asked to
        // imitate it; an OpenGL one says so too where the driver has no swap
        // interval to set (a virtual X server).
        SDL_RendererInfo info{};
        if (present && !software && SDL_GetRendererInfo(sdl_, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC))
            vsync_ = std::string(info.name).rfind("opengl", 0) != 0 || SDL_GL_GetSwapInterval() != 0;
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
        // Bars on both sides: 800 pixels with an offX of 150 leave 500. Bars wider than the frame
        // give 0, which clipEmpty treats as nothing to draw.
        viewport_ = {offX_, offY_, std::max(0, gw), std::max(0, gh)};
    }

    void beginFrame(const Color4B& clear) override {
        // Clips left unpopped by the last frame must not reach into this one.
        clips_.clear();
        clear_ = clear;
        if (still_) still_->begin(opening());
        else clearFrame(opening());
        applyClip();
    }

    void drawTriangles(Texture2D* texture, const Vertex2D* v, int count) override {
        // Tested before the texture is touched, so a fully clipped draw does not ask for a native
        // handle.
        if (count < 3 || clipEmpty()) return;
        SDL_Texture* tex = texture ? static_cast<SDL_Texture*>(texture->nativeHandle(*this)) : nullptr;
        // A texture that could not be made draws nothing; going on with null would paint a solid
        // shape instead.
        if (texture && !tex) return;
        buffer_.resize(size_t(count));
        for (int i = 0; i < count; ++i) {
            SDL_Vertex& o = buffer_[size_t(i)];
            o.position.x = v[i].pos.x * scale_ + float(offX_);
            // SDL's y grows downwards: in a frame 1000 high at scale 0.5 without bars, design y
            // 2000 lands on 0 and y 0 on 1000.
            o.position.y = float(frameH_) - (v[i].pos.y * scale_ + float(offY_));
            o.color = {v[i].color.r, v[i].color.g, v[i].color.b, v[i].color.a};
            o.tex_coord.x = v[i].uv.x;
            o.tex_coord.y = v[i].uv.y;
        }
        // An incomplete last triangle is dropped: 8 vertices become 6.
        count -= count % 3;
        const SDL_Vertex* draw = buffer_.data();
        if (software_ && cutBigTriangles(texture, count)) {  // the software renderer only
            draw = pieces_.data();
            count = int(pieces_.size());
        }
        // Cutting can leave no pieces when all of them lie outside the clip.
        if (count <= 0) return;
        if (!still_) {
            drawGeometry(tex, draw, count);
            return;
        }
        // The vertices are copied because the next call overwrites buffer_ and pieces_. The upload
        // number goes along with the pointer, and 0 stands for a solid draw.
        still_->draw({tex, tex ? uploads_[tex] : 0, clips_.empty() ? viewport_ : clips_.back(),
                      std::vector<SDL_Vertex>(draw, draw + count)});
    }

    void pushClip(const Rect& r) override {
        float x0 = r.minX() * scale_ + float(offX_), x1 = r.maxX() * scale_ + float(offX_);
        // The flip swaps the edges: the rectangle's maxY becomes the top in pixels.
        float y0 = float(frameH_) - (r.maxY() * scale_ + float(offY_));
        float y1 = float(frameH_) - (r.minY() * scale_ + float(offY_));
        SDL_Rect px{int(std::lround(x0)), int(std::lround(y0)), 0, 0};
        // Edges are rounded, not sizes, so neighbours meet without a gap: at scale 0.5, 101 to 202
        // covers pixels 51 to 101, and a clip starting at 202 starts at 101.
        px.w = int(std::lround(x1)) - px.x;
        px.h = int(std::lround(y1)) - px.y;
        SDL_Rect outer = clips_.empty() ? viewport_ : clips_.back();
        SDL_Rect inter{0, 0, 0, 0};
        if (!SDL_IntersectRect(&outer, &px, &inter)) inter = {0, 0, 0, 0};
        // Pushed even when empty, so that popClip has an entry to remove and the outer clip comes
        // back.
        clips_.push_back(inter);
        applyClip();
    }

    void popClip() override {
        if (!clips_.empty()) clips_.pop_back();
        applyClip();
    }

    void endFrame() override {
        if (still_) still_->end();
        if (present_) {
            beforePresent();
            SDL_RenderPresent(sdl_);
        } else {
            SDL_RenderFlush(sdl_);
        }
    }

    bool showAgain() override {
        if (!software_ || !present_) return false;  // a GPU's back buffer is gone after it was shown
        SDL_RenderPresent(sdl_);
        return true;
    }

    void* createNativeTexture(const Image& image) override {
        if (image.empty()) return nullptr;
        SDL_Texture* t = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, image.width,
                                           image.height);
        if (!t) {
            // The failure is logged once, however many textures fail.
            if (firstTime("create-texture")) logMessage(std::string("cannot make a texture: ") + SDL_GetError());
            return nullptr;
        }
        SDL_UpdateTexture(t, nullptr, image.rgba.data(), image.width * 4);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        // Counting starts at 1, which leaves 0 for draws without a texture.
        if (still_) uploads_[t] = ++lastUpload_;
        return t;
    }

    void destroyNativeTexture(void* handle) override {
        if (!handle) return;
        auto* t = static_cast<SDL_Texture*>(handle);
        if (still_) {
            // Settling comes before both the erase and the destroy, while the pointer is still
            // valid.
            still_->settle();  // noted draws may use it
            uploads_.erase(t);
        }
        SDL_DestroyTexture(t);
    }

    bool readPixels(Image& out) override {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(sdl_, &w, &h);
        Image img(w, h);
        if (SDL_RenderReadPixels(sdl_, nullptr, SDL_PIXELFORMAT_RGBA32, img.rgba.data(), w * 4) != 0) return false;
        // Assigned only after a successful read, so a failure leaves the caller's image as it was.
        out = std::move(img);
        return true;
    }

    float designToPixelScale() const override { return scale_; }
    bool dropsPixelsAfterUpload() const override { return present_; }
    bool presentsWaitForDisplay() const override { return vsync_; }

private:
    // Blackens the whole target, which makes the bars, then fills the game's area with the opening
    // colour. The clip is lifted first because it would cut the fill. Values come from the opening
    // passed in, not from the members, since StillPictures calls this too.
    void clearFrame(const StillPictures::Opening& o) {
        SDL_RenderSetClipRect(sdl_, nullptr);
        SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 255);
        SDL_RenderClear(sdl_);
        SDL_SetRenderDrawColor(sdl_, o.r, o.g, o.b, 255);
        SDL_RenderFillRect(sdl_, &o.viewport);
        applyClip();
    }

    void drawGeometry(SDL_Texture* tex, const SDL_Vertex* v, int count) {
        // firstTime is asked only after a failure, so a good draw does not use up the one message.
        if (SDL_RenderGeometry(sdl_, tex, v, count, nullptr, 0) != 0 && firstTime("render-geometry"))
            logMessage(std::string("drawing failed: ") + SDL_GetError());
    }

    StillPictures::Opening opening() const {
        // The clear colour's alpha is left out; clearFrame fills opaque.
        return {Uint8(clear_.r), Uint8(clear_.g), Uint8(clear_.b), viewport_, frameW_, frameH_};
    }

    SDL_Surface* frameSurface() {
        // SDL queues draws, so without the flush the surface could lack the latest ones.
        SDL_RenderFlush(sdl_);
        if (target_) return target_;
        SDL_Window* w = SDL_RenderGetWindow(sdl_);
        return w ? SDL_GetWindowSurface(w) : nullptr;
    }

    // SDL 2.26's software triangle filler interpolates texture coordinates as
    // sums of "texel x twice the triangle's area" in 32-bit integers, on a
    // half-pixel grid. Past 2^31 they wrap: a big textured triangle tears or
    // reads outside its texture (a 1000-texel image drawn at 740 pixels
    // already crashes). So on the software path each triangle is cut into
    // n x n smaller copies of itself until that product is safely small. n is
    // the same for the whole call, so an edge two triangles share (a quad's
    // diagonal) gets the same points on both sides: no seam, no line blended
    // twice. Tint, opacity, rotation, atlas frames and clipping stay exactly
    // as for one triangle. The window's GPU renderer draws what it is given.
    // True when it cut; the pieces are then in pieces_.
    bool cutBigTriangles(const Texture2D* texture, int count) {
        constexpr double kSafeProduct = double(1 << 30);  // half the 32-bit range
        // A triangle gives up to n x n pieces, 65536 at this cap.
        constexpr int kMaxCuts = 256;  // a sprite zoomed far past the frame; pieces outside cost little
        const double texW = texture ? texture->getPixelsWide() : 0, texH = texture ? texture->getPixelsHigh() : 0;
        int n = 1;
        for (int t = 0; t + 2 < count; t += 3) {
            const SDL_Vertex* v = &buffer_[size_t(t)];
            // The cross product's sign depends on the winding, so only its size is used.
            double twiceArea = std::fabs(double(v[1].position.x - v[0].position.x) * (v[2].position.y - v[0].position.y) -
                                         double(v[2].position.x - v[0].position.x) * (v[1].position.y - v[0].position.y));
            double largest = 0;  // texels; solid triangles are never cut
            // Coordinates count from the texture's origin, not from the frame's corner: a small
            // frame at the far end of a 2000-texel atlas counts as nearly 2000.
            for (int k = 0; k < 3; ++k)
                largest = std::max({largest, std::fabs(v[k].tex_coord.x) * texW, std::fabs(v[k].tex_coord.y) * texH});
            double product = twiceArea * 4 * (largest + 1);  // 4: the half-pixel grid squares the area
            // Cutting each side by n divides the area by n squared, hence the root. 1000 texels at
            // 740 x 740 pixels: 547600 x 4 x 1001 is about 2.19 billion, 2.04 times the limit; the
            // root 1.43 rounds up to n = 2.
            if (product > kSafeProduct)
                n = std::max(n, std::min(kMaxCuts, int(std::ceil(std::sqrt(product / kSafeProduct)))));
        }
        if (n == 1) return false;
        pieces_.clear();
        const SDL_Rect& clip = clips_.empty() ? viewport_ : clips_.back();
        for (int t = 0; t + 2 < count; t += 3) {
            const SDL_Vertex* v = &buffer_[size_t(t)];
            // Corner (i, j) of the grid: v0 + (v1 - v0) i/n + (v2 - v0) j/n.
            auto at = [&](int i, int j) {
                float fi = float(i) / float(n), fj = float(j) / float(n);
                auto mix = [&](float a, float b, float c) { return a + (b - a) * fi + (c - a) * fj; };
                auto mixByte = [&](Uint8 a, Uint8 b, Uint8 c) {
                    // Rounded and clamped before narrowing, as a value just outside 0 to 255 would
                    // wrap to the other end.
                    return Uint8(std::clamp(std::lround(mix(float(a), float(b), float(c))), 0L, 255L));
                };
                SDL_Vertex o;
                o.position = {mix(v[0].position.x, v[1].position.x, v[2].position.x),
                              mix(v[0].position.y, v[1].position.y, v[2].position.y)};
                o.color = {mixByte(v[0].color.r, v[1].color.r, v[2].color.r),
                           mixByte(v[0].color.g, v[1].color.g, v[2].color.g),
                           mixByte(v[0].color.b, v[1].color.b, v[2].color.b),
                           mixByte(v[0].color.a, v[1].color.a, v[2].color.a)};
                // Kept inside the corners' range: rounding must not step outside 0..1.
                auto mixUv = [&](float a, float b, float c) {
                    return std::clamp(mix(a, b, c), std::min({a, b, c}), std::max({a, b, c}));
                };
                o.tex_coord = {mixUv(v[0].tex_coord.x, v[1].tex_coord.x, v[2].tex_coord.x),
                               mixUv(v[0].tex_coord.y, v[1].tex_coord.y, v[2].tex_coord.y)};
                return o;
            };
            auto add = [&](const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c) {
                // Pieces wholly outside the clip would be dropped by SDL anyway.
                float x0 = std::min({a.position.x, b.position.x, c.position.x});
                float x1 = std::max({a.position.x, b.position.x, c.position.x});
                float y0 = std::min({a.position.y, b.position.y, c.position.y});
                float y1 = std::max({a.position.y, b.position.y, c.position.y});
                // Strict comparisons keep a piece that only touches the clip's edge.
                if (x1 < float(clip.x) || x0 > float(clip.x + clip.w) || y1 < float(clip.y) ||
                    y0 > float(clip.y + clip.h))
                    return;
                pieces_.insert(pieces_.end(), {a, b, c});
            };
            // Row j holds n - j upright pieces, and a flipped one fills each gap between two
            // neighbours. For n = 2 that is 3 upright and 1 flipped, 4 in all.
            for (int j = 0; j < n; ++j)
                for (int i = 0; i + j < n; ++i) {
                    SDL_Vertex p = at(i, j), q = at(i + 1, j), r = at(i, j + 1);
                    add(p, q, r);
                    if (i + j + 1 < n) add(q, at(i + 1, j + 1), r);
                }
        }
        return true;
    }

    bool clipEmpty() const {
        const SDL_Rect& c = clips_.empty() ? viewport_ : clips_.back();
        return c.w <= 0 || c.h <= 0;
    }
    // Without a pushed clip the viewport is the clip, which keeps draws off the bars.
    void applyClip() {
        const SDL_Rect& c = clips_.empty() ? viewport_ : clips_.back();
        SDL_RenderSetClipRect(sdl_, &c);
    }

    SDL_Renderer* sdl_;
    SDL_Surface* target_;
    bool present_;
    bool software_;
    bool vsync_ = false;
    Color4B clear_{0, 0, 0, 255};
    std::unique_ptr<StillPictures> still_;  // on the software path when asked for
    // SDL may give a new texture the address of a destroyed one; the number tells the two apart.
    std::unordered_map<SDL_Texture*, unsigned long> uploads_;
    unsigned long lastUpload_ = 0;
    float scale_ = 1;
    int frameW_ = 0, frameH_ = 0, offX_ = 0, offY_ = 0;
    SDL_Rect viewport_{0, 0, 0, 0};
    // Each entry is already intersected with those beneath it, so the last one alone is the clip
    // in force, in pixels.
    std::vector<SDL_Rect> clips_;
    // Kept between calls so that its memory is reused.
    std::vector<SDL_Vertex> buffer_;
    std::vector<SDL_Vertex> pieces_;  // buffer_ cut for the software renderer
};

}  // namespace

unsigned long stillPicturesReused() { return StillPictures::reusedCount(); }

std::unique_ptr<Renderer> makeNullRenderer() { return std::make_unique<NullRenderer>(); }

std::unique_ptr<Renderer> makeSdlRenderer(SDL_Renderer* renderer, SDL_Surface* target, bool present, bool software,
                                          bool reuseStillDraws) {
    return std::make_unique<SdlRenderer>(renderer, target, present, software, reuseStillDraws);
}

std::unique_ptr<Renderer> makeOffscreenRenderer(int frameWidth, int frameHeight, bool reuseStillDraws) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, frameWidth, frameHeight, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        logMessage(std::string("cannot make an offscreen frame: ") + SDL_GetError());
        // Callers get a usable object even on failure; its readPixels returns false.
        return makeNullRenderer();
    }
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
    if (!r) {
        logMessage(std::string("cannot make the offscreen renderer: ") + SDL_GetError());
        // No SdlRenderer owns the surface yet, so it is freed here.
        SDL_FreeSurface(surface);
        return makeNullRenderer();
    }
    auto out = makeSdlRenderer(r, surface, false, true, reuseStillDraws);
    // The frame's width stands for 1000 design units: 500 pixels give a scale of 0.5.
    out->setViewport(float(frameWidth) / 1000.0f, frameWidth, frameHeight);
    return out;
}

}  // namespace engine
