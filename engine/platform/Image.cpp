#include "engine/platform/Image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

namespace engine {

bool Image::loadPng(const std::string& path, Image& out, std::string& error) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) {
        error = "cannot read image \"" + path + "\": " + IMG_GetError();
        return false;
    }
    // Most PNGs load as RGBA already: then no conversion is needed.
    SDL_Surface* rgba = loaded->format->format == SDL_PIXELFORMAT_RGBA32
                            ? loaded
                            : SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    if (rgba != loaded) SDL_FreeSurface(loaded);
    if (!rgba) {
        error = "cannot convert image \"" + path + "\": " + SDL_GetError();
        return false;
    }
    Image img;
    img.width = rgba->w;
    img.height = rgba->h;
    SDL_LockSurface(rgba);
    const auto* src = static_cast<const uint8_t*>(rgba->pixels);
    size_t row = size_t(rgba->w) * 4;
    if (size_t(rgba->pitch) == row) {
        img.rgba.assign(src, src + row * size_t(rgba->h));
    } else {
        img.rgba.reserve(row * size_t(rgba->h));
        for (int y = 0; y < rgba->h; ++y) img.rgba.insert(img.rgba.end(), src + size_t(y) * rgba->pitch, src + size_t(y) * rgba->pitch + row);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    out = std::move(img);
    return true;
}

bool Image::savePng(const std::string& path, std::string& error) const {
    if (empty()) {
        error = "cannot write \"" + path + "\": the image is empty";
        return false;
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba.data()), width, height, 32,
                                                        width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        error = std::string("cannot write \"") + path + "\": " + SDL_GetError();
        return false;
    }
    int rc = IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
    if (rc != 0) {
        error = std::string("cannot write \"") + path + "\": " + IMG_GetError();
        return false;
    }
    return true;
}

}  // namespace engine
