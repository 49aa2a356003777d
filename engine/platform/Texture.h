// Textures: an image ready to be drawn. The pixels stay in memory until a
// renderer has uploaded them, so headless runs and screenshots work alike; a
// window's renderer lets the pixels of art files go once uploaded (they are
// read again should they be needed). Art may be held at fewer pixels than it
// was made with (a small window): its size in texels stays the art's own.
#pragma once

#include <future>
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
    // The art's own size: frames and sprites measure in these texels.
    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    // The RGBA pixels (an alpha mask is expanded on first use; art whose
    // pixels were let go is read again), at the scale they are held at.
    const Image& getImage() const;
    // The pixels held per texel of the art (1 unless loaded smaller).
    float getArtScale() const { return artScale_; }
    // Bytes of pixels kept in memory now (0 once a window has them).
    size_t memoryBytes() const { return image_.rgba.capacity() + alpha_.capacity(); }
    // Renderer use: the renderer's own handle, made on first use.
    void* nativeHandle(Renderer& renderer);
    ~Texture2D() override;

    // Renderer use: a renderer going away drops the handles it made.
    static void forgetRenderer(Renderer& renderer);

private:
    friend class TextureCache;
    Texture2D() = default;
    // Art read from a file and scaled: safe on any thread.
    struct Decoded {
        Image image;
        int width = 0, height = 0;  // the art's own size
        float scale = 1;
        std::string error;
    };
    static Decoded decodeArt(const std::string& path, float scale);
    void takeArt(Decoded art);
    // Art read from `path_` and held at `scale`; false (message logged) when
    // it cannot be read.
    bool loadArt(float scale, std::string& error);
    // The bytes its pixels take at the scale held (in memory or on the GPU).
    size_t artBytes() const {
        return size_t(float(width_) * artScale_ + 0.5f) * size_t(float(height_) * artScale_ + 0.5f) * 4;
    }
    int width_ = 0, height_ = 0;
    mutable Image image_;
    std::vector<uint8_t> alpha_;  // alpha-mask textures
    std::string path_;            // art files: read again when needed
    float artScale_ = 1;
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

    // Art is held at `scale` pixels per texel (at most 1): a window sets
    // its own pixels per design unit, so a small window holds small art.
    // A larger scale than before reads the art again, sharper; textures
    // keep their identity, so whatever draws them needs no change.
    void setArtScale(float scale);
    float getArtScale() const { return artScale_; }
    // Starts reading these art files on threads of their own (a window
    // does so while its GL context is being made); addImage then waits for
    // the one it asks for instead of reading it itself. Files already held,
    // already being read or not found are passed over.
    void prefetch(const std::vector<std::string>& files);
    // Drops the images no node uses, the least recently added first, until
    // those left unused hold at most `unusedBytes` of art (the window calls
    // it when a scene is replaced).
    void trimUnused(size_t unusedBytes);
    size_t count() const { return textures_.size(); }

private:
    struct Entry {
        Ptr<Texture2D> texture;
        unsigned long serial = 0;  // when it was last asked for
    };
    std::unordered_map<std::string, Entry> textures_;
    std::unordered_map<std::string, std::future<Texture2D::Decoded>> pending_;  // being read
    float artScale_ = 1;
    unsigned long serial_ = 0;
};

}  // namespace engine
