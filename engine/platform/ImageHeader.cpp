/*
 * Judges a PNG by its framing bytes alone, before any decoding. One function weighs the opening
 * bytes held in memory, the other steps from chunk to chunk through a caller's read function, and
 * both write to cause only when they refuse.
 */
#include "engine/platform/ImageHeader.h"

#include <cstring>

namespace engine {

namespace {

uint32_t bigEndian(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

}  // namespace

bool checkPngHeader(const uint8_t* data, size_t size, std::string& cause) {
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // 24 bytes cover signature (8), chunk length (4), type (4), width (4) and height (4), so the
    // reads below stay inside data.
    if (size < 24 || std::memcmp(data, kSignature, 8) != 0) {
        cause = "it is not a PNG image";
        return false;
    }
    // The first chunk is the 13-byte header: width and height come first.
    if (bigEndian(data + 8) != 13 || std::memcmp(data + 12, "IHDR", 4) != 0) {
        cause = "its PNG header is damaged";
        return false;
    }
    const uint32_t w = bigEndian(data + 16), h = bigEndian(data + 20);
    if (w == 0 || h == 0) {
        cause = "it declares no pixels (" + std::to_string(w) + " x " + std::to_string(h) + ")";
        return false;
    }
    // Widened before multiplying: 65536 x 65536 would wrap to 0 in 32 bits. 4096 x 4096 x 4 is
    // exactly 64 MB and passes.
    const uint64_t bytes = uint64_t(w) * h * 4;
    if (w > uint32_t(kMaxImageSide) || h > uint32_t(kMaxImageSide) || bytes > kMaxImageBytes) {
        cause = "it declares " + std::to_string(w) + " x " + std::to_string(h) +
                " pixels, more than an image may have (" + std::to_string(kMaxImageSide) + " x " +
                std::to_string(kMaxImageSide) + ", " + std::to_string(kMaxImageBytes >> 20) + " MB decoded)";
        return false;
    }
    return true;
}

bool checkPngChunks(uint64_t size, const ReadAt& readAt, std::string& cause) {
    uint64_t at = 8;  // after the signature
    while (true) {
        uint8_t head[8];
        // 12 bytes are the smallest chunk: length, type and checksum around no data.
        if (at + 12 > size || !readAt(at, head, sizeof head)) {
            cause = "it ends before its last chunk";
            return false;
        }
        const uint64_t length = bigEndian(head);
        const std::string type(reinterpret_cast<const char*>(head + 4), 4);
        // The test above keeps size - at - 12 from wrapping below zero.
        if (length > 0x7fffffffu || length > size - at - 12) {
            cause = "its chunk of " + std::to_string(length) + " bytes runs past the end of the file";
            return false;
        }
        if (type == "IEND") return true;
        at += 12 + length;
    }
}

}  // namespace engine
