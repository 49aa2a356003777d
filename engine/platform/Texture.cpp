#include "engine/platform/Texture.h"

#include <cstring>
#include <unordered_set>

#include "engine/platform/FileUtils.h"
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

Texture2D* Texture2D::createWithImage(Image image) {
    auto* t = new Texture2D();
    t->width_ = image.width;
    t->height_ = image.height;
    t->image_ = std::move(image);
    t->autorelease();
    return t;
}

Texture2D* Texture2D::createWithAlphaMask(int width, int height, std::vector<uint8_t> alpha) {
    auto* t = new Texture2D();
    t->width_ = width;
    t->height_ = height;
    t->alpha_ = std::move(alpha);
    t->autorelease();
    return t;
}

const Image& Texture2D::getImage() const {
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
    if (alpha_.empty() || !renderer.needsPixels()) {
        native_ = renderer.createNativeTexture(image_);
    } else {
        // Expanded into a scratch image that is reused, not kept.
        static thread_local Image scratch;
        scratch.width = width_;
        scratch.height = height_;
        scratch.rgba.resize(alpha_.size() * 4);
        for (size_t i = 0; i < alpha_.size(); ++i) {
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

Texture2D* TextureCache::addImage(const std::string& file) {
    auto it = textures_.find(file);
    if (it != textures_.end()) return it->second.get();
    std::string path = FileUtils::getInstance()->fullPathForFilename(file);
    if (path.empty()) {
        reportMissingAsset(file, "image \"" + file + "\" not found in " +
                                     FileUtils::getInstance()->getAssetsDirectory());
        return nullptr;
    }
    Image image;
    std::string error;
    if (!Image::loadPng(path, image, error)) {
        reportMissingAsset(file, error);
        return nullptr;
    }
    Texture2D* t = Texture2D::createWithImage(std::move(image));
    textures_[file] = t;
    return t;
}

void TextureCache::removeAll() { textures_.clear(); }

}  // namespace engine
