// Art drawn smaller than it was made: an image resampled to fewer pixels,
// so that a small window does not hold (or filter) full-size art.
#pragma once

#include "engine/platform/Image.h"

namespace engine {

// `image` resampled to w x h (averaged over each output pixel, colours
// weighted by alpha so transparent edges keep no dark fringe). `image`
// itself when the resampler is not available or the size is the same.
Image scaleImage(const Image& image, int w, int h);
// The same from RGBA rows `stride` bytes apart; empty without the resampler.
Image scalePixels(const uint8_t* rgba, int width, int height, int stride, int w, int h);

}  // namespace engine
