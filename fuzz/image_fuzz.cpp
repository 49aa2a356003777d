// The image reader: whatever the bytes, the header check and the PNG
// decoder never crash, a refused header is never decoded, and every image
// that loads is within the limits and has all its pixels.
#include <string>

#include "FuzzTarget.h"
#include "engine/platform/Image.h"
#include "engine/platform/ImageHeader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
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
    return 0;
}
