/*
 * Reads PNG art, holds its pixels and hands them to renderers, with a cache by name on top. Art
 * goes from decodeArt, which may run on a thread of its own, through takeArt into a texture that
 * TextureCache stores under the name asked for. nativeHandle passes the pixels to a renderer and
 * may let them go afterwards, because path_ allows reading them again. Width and height stay the
 * art's own while the pixels held may be fewer; artScale_ is the ratio.
 */
#include "engine/platform/Texture.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_set>

#include "engine/platform/FileUtils.h"
#include "engine/platform/ImageScale.h"
#include "engine/platform/Log.h"
#include "engine/platform/Renderer.h"

namespace engine {

namespace {
// Textures holding a renderer's handle, so that a renderer destroyed first
// can take its handles back.
std::unordered_set<Texture2D*>& uploaded() {
    static std::unordered_set<Texture2D*> set;
    return set;
}
}  // namespace

// The caller gets an autoreleased texture and must retain it to keep it. path_ stays empty, so the
// pixels could not be read again, and nativeHandle does not let them go.
Texture2D* Texture2D::createWithImage(Image image) {
    auto* t = new Texture2D();
    t->width_ = image.width;
    t->height_ = image.height;
    t->image_ = std::move(image);
    t->autorelease();
    return t;
}

// alpha needs exactly width * height bytes: both expansions to RGBA loop over its size but give
// the image these dimensions.
Texture2D* Texture2D::createWithAlphaMask(int width, int height, std::vector<uint8_t> alpha) {
    auto* t = new Texture2D();
    t->width_ = width;
    t->height_ = height;
    t->alpha_ = std::move(alpha);
    t->autorelease();
    return t;
}

const Image& Texture2D::getImage() const {
    if (image_.empty() && !path_.empty()) {
        std::string error;
        const_cast<Texture2D*>(this)->loadArt(artScale_, error);
    }
    if (image_.empty() && !alpha_.empty()) {
        image_ = Image(width_, height_);
        for (size_t i = 0; i < alpha_.size(); ++i) {
            uint8_t* p = &image_.rgba[i * 4];
            p[0] = p[1] = p[2] = 255;
            p[3] = alpha_[i];
        }
    }
    return image_;
}

void* Texture2D::nativeHandle(Renderer& renderer) {
    if (owner_ == &renderer) return native_;
    if (owner_) owner_->destroyNativeTexture(native_);
    owner_ = &renderer;
    // A renderer that needs no pixels gets image_ as it is, even empty: for it no mask is expanded
    // and no file is read again.
    if (alpha_.empty() || !renderer.needsPixels()) {
        if (image_.empty() && !path_.empty() && renderer.needsPixels()) getImage();  // let go after an upload
        native_ = renderer.createNativeTexture(image_);
        // The window's renderer keeps its own copy: the art's pixels go.
        if (native_ && !path_.empty() && renderer.dropsPixelsAfterUpload()) image_ = Image();
    } else {
        // Expanded into a scratch image that is reused, not kept.
        static thread_local Image scratch;
        scratch.width = width_;
        scratch.height = height_;
        scratch.rgba.resize(alpha_.size() * 4);
        for (size_t i = 0; i < alpha_.size(); ++i) {
            // An alpha of 0x80 gives 0x80ffffff, which lies in memory as ff ff ff 80.
            uint32_t px = 0x00ffffffu | uint32_t(alpha_[i]) << 24;  // r g b a bytes on little-endian
            std::memcpy(&scratch.rgba[i * 4], &px, 4);
        }
        native_ = renderer.createNativeTexture(scratch);
    }
    uploaded().insert(this);
    return native_;
}

void Texture2D::forgetRenderer(Renderer& renderer) {
    for (auto it = uploaded().begin(); it != uploaded().end();) {
        Texture2D* t = *it;
        if (t->owner_ == &renderer) {
            renderer.destroyNativeTexture(t->native_);
            t->owner_ = nullptr;
            t->native_ = nullptr;
            // erase returns the next iterator; the erased one must not be advanced.
            it = uploaded().erase(it);
        } else {
            ++it;
        }
    }
}

Texture2D::~Texture2D() {
    if (owner_) owner_->destroyNativeTexture(native_);
    uploaded().erase(this);
}

TextureCache* TextureCache::getInstance() {
    static TextureCache cache;
    return &cache;
}

Texture2D::Decoded Texture2D::decodeArt(const std::string& path, float scale) {
    Decoded art;
    // Resampled straight from the decoded pixels: a full-size copy would
    // only add to the peak while several files are read at once.
    auto fitted = [scale](int w, int h) {
        if (scale >= 1) return Image::Size2{w, h};
        // Rounding up keeps the held scale from falling below the one asked for: art 101 wide at
        // 0.5 gets 51 pixels, so its scale becomes 51/101, about 0.505, and setArtScale does not
        // find it too small.
        return Image::Size2{std::max(1, int(std::ceil(float(w) * scale))), std::max(1, int(std::ceil(float(h) * scale)))};
    };
    if (!Image::loadPngFitted(path, fitted, art.image, art.width, art.height, art.error)) return art;
    if (art.image.width != art.width) art.scale = float(art.image.width) / float(art.width);
    return art;
}

bool Texture2D::loadArt(float scale, std::string& error) {
    Decoded art = decodeArt(path_, scale);
    // Nothing has been changed yet, so after a failed reading the texture keeps its old pixels and
    // handle.
    if (art.image.empty()) {
        error = art.error;
        return false;
    }
    takeArt(std::move(art));
    return true;
}

void Texture2D::takeArt(Decoded art) {
    width_ = art.width;
    height_ = art.height;
    artScale_ = art.scale;
    image_ = std::move(art.image);
    if (owner_) {  // drawn from the new pixels from the next frame on
        owner_->destroyNativeTexture(native_);
        owner_ = nullptr;
        native_ = nullptr;
        uploaded().erase(this);
    }
}

Texture2D* TextureCache::addImage(const std::string& file) {
    auto it = textures_.find(file);
    if (it != textures_.end()) {
        // A hit counts as a use too: trimUnused drops the lowest serial first.
        it->second.serial = ++serial_;
        return it->second.texture.get();
    }
    std::string path = FileUtils::getInstance()->fullPathForFilename(file);
    if (path.empty()) {
        reportMissingAsset(file, "image \"" + file + "\" not found in " +
                                     FileUtils::getInstance()->getAssetsDirectory());
        return nullptr;
    }
    Ptr<Texture2D> t(new Texture2D());
    t->release();  // the Ptr holds the only reference
    t->path_ = path;
    Texture2D::Decoded art;
    auto read = pending_.find(file);
    if (read != pending_.end()) {
        art = read->second.get();
        pending_.erase(read);
        // Art read at 0.5 is thrown away when 1 is wanted by now, and its empty error then sends
        // it to decodeArt below. Art larger than wanted is kept, and a failed reading keeps its
        // error, so it is not tried twice.
        if (!art.image.empty() && art.scale + 1e-4f < std::min(1.0f, artScale_)) art = {};  // the window grew meanwhile
    }
    if (art.image.empty() && art.error.empty()) art = Texture2D::decodeArt(path, artScale_);
    if (art.image.empty()) {
        reportMissingAsset(file, art.error);
        return nullptr;
    }
    t->takeArt(std::move(art));
    textures_[file] = Entry{t, ++serial_};
    return t.get();
}

void TextureCache::prefetch(const std::vector<std::string>& files) {
    for (const std::string& file : files) {
        if (textures_.count(file) || pending_.count(file)) continue;
        std::string path = FileUtils::getInstance()->fullPathForFilename(file);
        if (path.empty()) continue;  // addImage will say so
        // The thread gets its own copies of the path and scale and runs a static function, so it
        // uses no member of the cache. A later setArtScale does not reach it, which is why
        // addImage compares scales.
        pending_[file] = std::async(std::launch::async, Texture2D::decodeArt, path, artScale_);
    }
}

void TextureCache::removeAll() {
    pending_.clear();  // each waits for its reading to end
    textures_.clear();
}

void TextureCache::setArtScale(float scale) {
    scale = std::clamp(scale, 1.0f / 16, 1.0f);
    const bool sharper = scale > artScale_ + 1e-4f;
    artScale_ = scale;
    if (!sharper) return;  // art held larger than needed stays as it is
    for (auto& [file, entry] : textures_) {
        Texture2D* t = entry.texture.get();
        // The cache's scale may have been below a texture's own: after 1, 0.25 and then 0.5, art
        // still held at 1 needs no reading.
        if (t->artScale_ + 1e-4f >= scale) continue;
        std::string error;
        if (!t->loadArt(scale, error)) reportMissingAsset(file, error);
    }
}

void TextureCache::trimUnused(size_t unusedBytes) {
    std::vector<std::pair<unsigned long, std::string>> unused;  // (last asked for, file)
    size_t bytes = 0;
    for (auto& [file, entry] : textures_) {
        const Texture2D* t = entry.texture.get();
        if (t->referenceCount() != 1) continue;  // a node, a frame or a caller holds it
        unused.emplace_back(entry.serial, file);
        bytes += t->artBytes();
    }
    std::sort(unused.begin(), unused.end());
    for (const auto& [serial, file] : unused) {
        // With images of 6, 5 and 4 MB unused, oldest first, and a limit of 10 MB, only the first
        // goes: the remaining 9 are within the limit.
        if (bytes <= unusedBytes) break;
        bytes -= std::min(bytes, textures_[file].texture->artBytes());
        textures_.erase(file);
    }
}

}  // namespace engine
