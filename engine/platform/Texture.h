// Textures: an image ready to be drawn. The pixels stay in memory until a
// renderer has uploaded them, so headless runs and screenshots work alike.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/platform/Image.h"

namespace engine {

class Renderer;

class Texture2D : public Ref {
public:
    static Texture2D* createWithImage(Image image);  // autoreleased
    // White with the given alpha (text): a quarter of the memory of RGBA;
    // expanded only while being uploaded.
    static Texture2D* createWithAlphaMask(int width, int height, std::vector<uint8_t> alpha);
    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    // The RGBA pixels (an alpha mask is expanded on first use).
    const Image& getImage() const;
    // Renderer use: the renderer's own handle, made on first use.
    void* nativeHandle(Renderer& renderer);
    ~Texture2D() override;

    // Renderer use: a renderer going away drops the handles it made.
    static void forgetRenderer(Renderer& renderer);

private:
    Texture2D() = default;
    int width_ = 0, height_ = 0;
    mutable Image image_;
    std::vector<uint8_t> alpha_;  // alpha-mask textures
    Renderer* owner_ = nullptr;
    void* native_ = nullptr;
};

class TextureCache {
public:
    static TextureCache* getInstance();
    // Image file by name, found through FileUtils; null when missing or
    // unreadable, with one message naming the file.
    Texture2D* addImage(const std::string& file);
    void removeAll();

private:
    std::unordered_map<std::string, Ptr<Texture2D>> textures_;
};

}  // namespace engine
