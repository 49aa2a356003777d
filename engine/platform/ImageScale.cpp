#include "engine/platform/ImageScale.h"

#if __has_include(<stb/stb_image_resize.h>)
#define ENGINE_HAVE_STB_RESIZE 1
#define STB_IMAGE_RESIZE_IMPLEMENTATION
#define STB_IMAGE_RESIZE_STATIC
#include <stb/stb_image_resize.h>
#endif

namespace engine {

Image scalePixels(const uint8_t* rgba, int width, int height, int stride, int w, int h) {
#ifdef ENGINE_HAVE_STB_RESIZE
    if (rgba && width > 0 && height > 0 && w > 0 && h > 0) {
        Image out(w, h);
        // Straight alpha in, straight alpha out; the tent filter averages
        // without the ringing of sharper filters; no colour-space change, as
        // the renderer's own filtering does none either.
        if (stbir_resize_uint8_generic(rgba, width, height, stride, out.rgba.data(), w, h, 0, 4, 3, 0,
                                       STBIR_EDGE_CLAMP, STBIR_FILTER_TRIANGLE, STBIR_COLORSPACE_LINEAR, nullptr))
            return out;
    }
#else
    (void)rgba, (void)width, (void)height, (void)stride, (void)w, (void)h;
#endif
    return Image();
}

Image scaleImage(const Image& image, int w, int h) {
    if (image.empty() || w <= 0 || h <= 0 || (w == image.width && h == image.height)) return image;
    Image out = scalePixels(image.rgba.data(), image.width, image.height, 0, w, h);
    return out.empty() ? image : out;
}

}  // namespace engine
