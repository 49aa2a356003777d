// What a PNG declares about itself, read from its first bytes before any
// pixel is decoded: an image too large to hold is refused before a byte
// of it is allocated.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace engine {

constexpr int kMaxImageSide = 4096;                      // pixels, each way
constexpr size_t kMaxImageBytes = size_t(64) << 20;      // decoded, 4 bytes a pixel
constexpr size_t kPngHeaderBytes = 33;                   // signature and header chunk

// True when `data` (the file's first bytes) starts as a PNG does and
// declares at most kMaxImageSide pixels each way and kMaxImageBytes
// decoded; else false with `cause` saying why, in a few words.
bool checkPngHeader(const uint8_t* data, size_t size, std::string& cause);

// Reads `n` bytes at `offset` of the image's file; false when it cannot.
using ReadAt = std::function<bool(uint64_t offset, uint8_t* out, size_t n)>;

// Walks the chunks of a PNG of `size` bytes (reading only each chunk's
// length and type): true when every chunk lies within the file up to the
// closing IEND chunk; else false with `cause`. The decoder is never handed
// a chunk that runs past the end of its file: it would read on for ever.
bool checkPngChunks(uint64_t size, const ReadAt& readAt, std::string& cause);

}  // namespace engine
