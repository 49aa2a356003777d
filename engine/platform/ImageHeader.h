// What a PNG declares about itself, read from its first bytes before any
// pixel is decoded: an image too large to hold is refused before a byte
// of it is allocated.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {

constexpr int kMaxImageSide = 4096;                      // pixels, each way
constexpr size_t kMaxImageBytes = size_t(64) << 20;      // decoded, 4 bytes a pixel
constexpr size_t kPngHeaderBytes = 33;                   // signature and header chunk

// True when `data` (the file's first bytes) starts as a PNG does and
// declares at most kMaxImageSide pixels each way and kMaxImageBytes
// decoded; else false with `cause` saying why, in a few words.
bool checkPngHeader(const uint8_t* data, size_t size, std::string& cause);

}  // namespace engine
