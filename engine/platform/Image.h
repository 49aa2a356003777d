// An RGBA image in memory (8 bits a channel, not premultiplied, rows top
// first), read from and written to PNG.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4

    struct Size2 {
        int w = 0, h = 0;
    };
    Image() = default;
    Image(int w, int h) : width(w), height(h), rgba(size_t(w) * h * 4, 0) {}
    bool empty() const { return width == 0 || height == 0; }
    uint8_t* pixel(int x, int y) { return &rgba[(size_t(y) * width + x) * 4]; }
    const uint8_t* pixel(int x, int y) const { return &rgba[(size_t(y) * width + x) * 4]; }

    // False with `error` set (naming the file and the cause) on failure.
    // The header is checked first (ImageHeader.h): a PNG declaring more
    // pixels than an image may have is refused before it is decoded.
    static bool loadPng(const std::string& path, Image& out, std::string& error);
    // The same, resampled to `fitted(full width, full height)` straight from
    // the decoded pixels (no full-size copy is made on the way); `fullW` and
    // `fullH` get the file's own size.
    static bool loadPngFitted(const std::string& path, const std::function<Size2(int, int)>& fitted, Image& out,
                              int& fullW, int& fullH, std::string& error);
    // The same checks as loadPng before it decodes (the header, every chunk
    // within the file), without decoding: cheap enough for a start-up check.
    static bool checkPngFile(const std::string& path, std::string& error);
    // The same from a PNG in memory; `name` is the one the error gives.
    static bool decodePng(const uint8_t* data, size_t size, const std::string& name, Image& out,
                          std::string& error);
    bool savePng(const std::string& path, std::string& error) const;
};

}  // namespace engine
