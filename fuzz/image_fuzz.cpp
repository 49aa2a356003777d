// The image reader: whatever the bytes, the header check and the PNG
// decoder never crash, a refused header is never decoded, and every image
// that loads is within the limits and has all its pixels. Each input is
// tried as it is and with its chunks' checksums made right, so that damage
// inside the chunks reaches the decoder instead of stopping at a checksum.
#include <string>
#include <vector>

#include "FuzzTarget.h"
#include "engine/platform/Image.h"
#include "engine/platform/ImageHeader.h"

namespace {

uint32_t crc32(const uint8_t* p, size_t n) {
    uint32_t c = 0xffffffffu;
    for (size_t i = 0; i < n; ++i) {
        c ^= p[i];
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1u)));
    }
    return ~c;
}

uint32_t bigEndian(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

// The same bytes with every whole chunk's CRC recomputed.
std::vector<uint8_t> withRightChecksums(const uint8_t* data, size_t size) {
    std::vector<uint8_t> out(data, data + size);
    size_t at = 8;  // after the signature
    while (at + 12 <= out.size()) {
        const uint64_t length = bigEndian(&out[at]);
        if (at + 12 + length > out.size()) break;
        const uint32_t crc = crc32(&out[at + 4], size_t(length) + 4);  // type and data
        uint8_t* slot = &out[at + 8 + length];
        slot[0] = uint8_t(crc >> 24), slot[1] = uint8_t(crc >> 16), slot[2] = uint8_t(crc >> 8), slot[3] = uint8_t(crc);
        at += 12 + length;
    }
    return out;
}

void check(const uint8_t* data, size_t size) {
    std::string cause;
    const bool headerOk = engine::checkPngHeader(data, size, cause);
    FUZZ_CHECK(headerOk || !cause.empty());
    engine::Image img;
    std::string error;
    const bool loaded = engine::Image::decodePng(data, size, "fuzz.png", img, error);
    if (!headerOk) FUZZ_CHECK(!loaded);
    if (loaded) {
        FUZZ_CHECK(img.width > 0 && img.width <= engine::kMaxImageSide);
        FUZZ_CHECK(img.height > 0 && img.height <= engine::kMaxImageSide);
        FUZZ_CHECK(img.rgba.size() == size_t(img.width) * size_t(img.height) * 4);
    } else {
        FUZZ_CHECK(error.find("fuzz.png") != std::string::npos);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    check(data, size);
    const std::vector<uint8_t> fixed = withRightChecksums(data, size);
    check(fixed.data(), fixed.size());
    return 0;
}
