/*
 * Measures text and draws it as white pixels with alpha through SDL_ttf, breaking lines at
 * newlines only. Font::get turns a name and size into a cached TtfFont, which opens a Face for
 * each pixel size needed, and each Face caches its glyphs. Measuring and drawing share decodeLines
 * and Face::lineWidth, so both see the same lines and widths. Faces may read from the bytes held
 * by fontFiles, which must therefore outlive them. The caches have no lock, so calls must not
 * overlap between threads.
 */
#include "engine/platform/Font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/nodes/Label.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"

namespace engine {

namespace {

// Fonts of the system used when the game's font is missing, and for glyphs
// it lacks (a Latin-only font still shows Chinese text).
const char* const kSystemFonts[] = {
    "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc",
    "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
};

std::string systemFont() {
    for (const char* f : kSystemFonts)
        if (FileUtils::getInstance()->isFileExist(f)) return f;
    return "";
}

// A font file's bytes, read once (a file up to a few megabytes; a larger
// system font is read from its file): a face opened at a new size then
// reads memory, not the file, whose every read is a call out to the page
// in the browser.
std::map<std::string, std::unique_ptr<std::string>>& fontFiles() {
    static std::map<std::string, std::unique_ptr<std::string>> files;
    return files;
}

// Gives the cached bytes of a file, or null when the font has to be opened from its path.
const std::string* fontBytes(const std::string& path) {
    constexpr uintmax_t kMaxInMemory = 4u << 20;
    auto& files = fontFiles();
    auto it = files.find(path);
    // The stored value may be null: a file too large or unreadable is not tried again until
    // closeAll.
    if (it != files.end()) return it->second.get();
    std::error_code ec;
    const uintmax_t size = std::filesystem::file_size(path, ec);
    auto bytes = std::make_unique<std::string>();
    std::string error;
    if (ec || size > kMaxInMemory || !FileUtils::getInstance()->readFile(path, *bytes, error)) bytes.reset();
    return files.emplace(path, std::move(bytes)).first->second.get();
}

// The font at `path` at `px` pixels, or null (TTF_GetError says why).
TTF_Font* openFont(const std::string& path, int px) {
    const std::string* bytes = fontBytes(path);
    if (!bytes) return TTF_OpenFontIndex(path.c_str(), px, 0);
    // SDL_ttf gets a view of the cached bytes, not a copy, so they must stay put while the font is
    // open. The 1 makes it free the SDL_RWops itself; the last 0 picks the first face of a
    // collection.
    return TTF_OpenFontIndexRW(SDL_RWFromConstMem(bytes->data(), int(bytes->size())), 1, px, 0);
}

bool ensureTtf() {
    if (TTF_WasInit()) return true;
    if (TTF_Init() != 0) {
        // Callers come back here for each font they want, so the message is held to the first
        // failure.
        if (firstTime("ttf-init")) logMessage(std::string("cannot start the font renderer: ") + TTF_GetError());
        return false;
    }
    return true;
}

// Turns UTF-8 into code points, one list per line. There is at least one line, even for empty
// text, and "a\n" gives two, the second empty.
std::vector<std::vector<uint32_t>> decodeLines(const std::string& s) {
    std::vector<std::vector<uint32_t>> lines(1);
    size_t i = 0, n = s.size();
    while (i < n) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        uint32_t cp = 0;
        int extra = 0;
        if (c < 0x80) cp = c;
        else if ((c & 0xE0) == 0xC0) { cp = c & 0x1F; extra = 1; }
        else if ((c & 0xF0) == 0xE0) { cp = c & 0x0F; extra = 2; }
        else if ((c & 0xF8) == 0xF0) { cp = c & 0x07; extra = 3; }
        else { ++i; continue; }  // stray byte: skipped
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            // The length is tested before the byte is read, so a sequence cut off at the end of
            // the text counts as broken.
            if (i + size_t(k) >= n || (static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) { ok = false; break; }
            // Each continuation byte adds six bits: C3 A9 starts as 3, then 3 * 64 + 41 = 233,
            // which is U+00E9.
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        }
        // Moving on by one byte keeps what follows: in E4 41 the E4 is dropped and the "A"
        // survives.
        if (!ok) { ++i; continue; }  // broken sequence: its first byte is skipped
        i += size_t(extra) + 1;
        // Carriage returns are dropped, so "\r\n" makes one line break.
        if (cp == '\n') lines.emplace_back();
        else if (cp != '\r') lines.back().push_back(cp);
    }
    return lines;
}

// RGBA bytes of white text from its alpha plane, four bytes at a time.
void expandWhite(const uint8_t* alpha, uint8_t* rgba, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        // An alpha of 0x80 gives 0x80ffffff, stored as ff ff ff 80.
        uint32_t px = 0x00ffffffu | uint32_t(alpha[i]) << 24;  // bytes r g b a on little-endian
        std::memcpy(rgba + i * 4, &px, 4);
    }
}

// Metrics are filled in by Face::glyph, the bitmap later by Face::render. Until then, and for
// blanks, w and h are 0 and nothing is drawn.
struct Glyph {
    int minx = 0, maxx = 0, advance = 0;
    int yShift = 0;          // baseline correction when drawn from the fallback face
    bool fallback = false;   // from the system face
    bool rendered = false;
    int w = 0, h = 0, left = 0;  // bitmap size; left edge relative to the pen
    std::vector<uint8_t> alpha;
};

// One font file opened at one pixel size, with its glyphs cached.
class Face {
public:
    // Takes over both fonts and closes them in the destructor; `fallback` may be null.
    Face(TTF_Font* font, TTF_Font* fallback) : font_(font), fallback_(fallback) {
        height_ = TTF_FontHeight(font_);
        ascent_ = TTF_FontAscent(font_);
    }
    ~Face() {
        TTF_CloseFont(font_);
        if (fallback_) TTF_CloseFont(fallback_);
    }
    int height() const { return height_; }

    // Loads the metrics alone, so measuring text draws no bitmaps. The reference stays valid as
    // the cache grows, because unordered_map does not move its elements.
    Glyph& glyph(uint32_t cp) {
        auto it = glyphs_.find(cp);
        if (it != glyphs_.end()) return it->second;
        Glyph g;
        TTF_Font* f = font_;
        // The fallback is used just when it has the glyph and the main font lacks it. If neither
        // has it, the main font stays in charge.
        if (!TTF_GlyphIsProvided32(font_, cp) && fallback_ && TTF_GlyphIsProvided32(fallback_, cp)) {
            f = fallback_;
            g.fallback = true;
            // Lines up the baselines: with an ascent of 12 here and 15 in the fallback, the shift
            // is -3 and the glyph is drawn three pixels higher.
            g.yShift = ascent_ - TTF_FontAscent(fallback_);
        }
        int miny = 0, maxy = 0;
        // A glyph without metrics becomes an empty one that takes no width, and is cached like
        // that.
        if (TTF_GlyphMetrics32(f, cp, &g.minx, &g.maxx, &miny, &maxy, &g.advance) != 0) g = Glyph{};
        return glyphs_.emplace(cp, std::move(g)).first->second;
    }

    void render(uint32_t cp, Glyph& g) {
        // Set before any early return, so a glyph that cannot be drawn is not tried again for
        // every text.
        g.rendered = true;
        if (cp == ' ' || cp == '\t') return;
        SDL_Surface* s = TTF_RenderGlyph32_Blended(g.fallback ? fallback_ : font_, cp, SDL_Color{255, 255, 255, 255});
        if (!s) return;
        SDL_Surface* argb = s->format->format == SDL_PIXELFORMAT_ARGB8888
                                ? s
                                : SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
        if (argb) {
            g.w = argb->w;
            g.h = argb->h;
            // With a minx of -2 the bitmap starts two pixels left of the pen; with a positive minx
            // it starts at the pen.
            g.left = std::min(0, g.minx);
            g.alpha.resize(size_t(g.w) * g.h);
            SDL_LockSurface(argb);
            for (int y = 0; y < g.h; ++y) {
                // The pitch is in bytes and may exceed four times the width, so the row is found
                // by bytes before the cast to pixels.
                const uint32_t* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) +
                                                                        size_t(y) * argb->pitch);
                for (int x = 0; x < g.w; ++x) g.alpha[size_t(y) * g.w + x] = uint8_t(row[x] >> 24);
            }
            SDL_UnlockSurface(argb);
            // A converted surface is a second one and is freed here; when no conversion was
            // needed, argb is s itself, freed below.
            if (argb != s) SDL_FreeSurface(argb);
        }
        SDL_FreeSurface(s);
    }

    int kerning(uint32_t prev, uint32_t cp) {
        // A `prev` of 0 marks the start of a line, where there is no pair to kern.
        if (!prev) return 0;
        return TTF_GetFontKerningSizeGlyphs32(font_, prev, cp);
    }

    // Pixel width of one line: the pen's end or the last ink, whichever is further.
    int lineWidth(const std::vector<uint32_t>& line) {
        int pen = 0, right = 0;
        uint32_t prev = 0;
        for (uint32_t cp : line) {
            Glyph& g = glyph(cp);
            // Kerning comes from the main font, so it is left out before a glyph taken from the
            // fallback.
            if (!g.fallback) pen += kerning(prev, cp);
            // Ink can reach past the advance, as in slanted letters: with the pen at 10, advance 8
            // and maxx 11, the line needs 21 pixels, not 18.
            right = std::max(right, pen + std::max(g.maxx, g.advance));
            pen += g.advance;
            prev = cp;
        }
        return std::max(pen, right);
    }

    // Draws the line's glyphs into an alpha plane `w` x `h` (overlaps keep the stronger ink).
    void drawLine(const std::vector<uint32_t>& line, int x0, int y0, std::vector<uint8_t>& plane, int w, int h) {
        int pen = x0;
        uint32_t prev = 0;
        for (uint32_t cp : line) {
            Glyph& g = glyph(cp);
            if (!g.fallback) pen += kerning(prev, cp);
            if (!g.rendered) render(cp, g);
            int gx = pen + g.left, gy = y0 + g.yShift;
            // Clips columns to the plane: with w = 50, gx = 45 and a glyph 8 wide, xe is 5 and the
            // last three columns are left out.
            int xs = std::max(0, -gx), xe = std::min(g.w, w - gx);
            for (int y = std::max(0, -gy); y < g.h && gy + y < h; ++y) {
                const uint8_t* src = &g.alpha[size_t(y) * g.w];
                uint8_t* dst = &plane[size_t(gy + y) * w + gx];
                for (int x = xs; x < xe; ++x) dst[x] = std::max(dst[x], src[x]);
            }
            pen += g.advance;
            prev = cp;
        }
    }

private:
    TTF_Font* font_;
    TTF_Font* fallback_;
    int height_ = 0, ascent_ = 0;
    std::unordered_map<uint32_t, Glyph> glyphs_;
};

class TtfFont : public Font {
public:
    TtfFont(std::string path, std::string fallback, float size)
        : path_(std::move(path)), fallback_(std::move(fallback)), size_(size) {}

    // Returns the face for a pixel size, opening it if needed. The pointer must not be kept: a
    // later call for another size may destroy that face.
    Face* face(int px) const {
        auto it = faces_.find(px);
        if (it != faces_.end()) return it->second.get();
        // A window being resized asks for a new size every frame: keep only a
        // few faces (the measuring one always) so the glyph caches stay small.
        int measuring = std::max(1, int(std::lround(size_)));
        // Once four faces are held, all but the measuring one go together, along with their
        // glyphs; they are opened again when next asked for.
        if (faces_.size() >= kMaxFaces) {
            for (auto e = faces_.begin(); e != faces_.end();)
                e = e->first == measuring ? std::next(e) : faces_.erase(e);
        }
        TTF_Font* f = openFont(path_, px);
        if (!f) return nullptr;
        // A fallback that is the same file would add no glyphs. One that fails to open just leaves
        // the face without a fallback.
        TTF_Font* fb = fallback_.empty() || fallback_ == path_ ? nullptr : openFont(fallback_, px);
        return faces_.emplace(px, std::make_unique<Face>(f, fb)).first->second.get();
    }

    Size measure(const std::string& utf8, float lineSpacing) const override {
        if (utf8.empty()) return {};
        int px = std::max(1, int(std::lround(size_)));
        Face* f = face(px);
        if (!f) return {};
        auto lines = decodeLines(utf8);
        int widest = 0;
        for (const auto& line : lines) widest = std::max(widest, f->lineWidth(line));
        // Fonts open at whole pixels, so the result is scaled back: size 12.5 is measured at 13,
        // and 104 pixels become 104 * 12.5 / 13 = 100 units.
        float k = size_ / float(px);
        float n = float(lines.size());
        return {float(widest) * k, n * float(f->height()) * k + (n - 1) * lineSpacing};
    }

    bool renderAlpha(const std::string& utf8, float lineSpacing, TextHAlignment align, float pixelScale,
                     int& outWidth, int& outHeight, std::vector<uint8_t>& plane) const override {
        if (utf8.empty()) return false;
        int px = std::max(1, int(std::lround(size_ * pixelScale)));
        Face* f = face(px);
        if (!f) return false;
        auto lines = decodeLines(utf8);
        std::vector<int> widths;
        int widest = 0;
        for (const auto& line : lines) {
            widths.push_back(f->lineWidth(line));
            widest = std::max(widest, widths.back());
        }
        // Line spacing is in text units and must grow with the face: size 12 at scale 1.5 opens at
        // 18 pixels, k is 1.5, and a spacing of 4 becomes 6 pixels.
        float k = float(px) / size_;  // pixels per unit of this face
        int spacing = int(std::lround(lineSpacing * k));
        int n = int(lines.size());
        int height = n * f->height() + (n - 1) * spacing;
        // Text of nothing but newlines has no width, and a strongly negative spacing can use up
        // the height; neither gives an image.
        if (widest <= 0 || height <= 0) return false;
        plane.assign(size_t(widest) * height, 0);
        for (int i = 0; i < n; ++i) {
            int x = 0;
            // Each line is placed within the widest one: for widths 101 and 50, centring starts
            // the short line at 25 and right alignment at 51.
            if (align == TextHAlignment::CENTER) x = (widest - widths[size_t(i)]) / 2;
            else if (align == TextHAlignment::RIGHT) x = widest - widths[size_t(i)];
            f->drawLine(lines[size_t(i)], x, i * (f->height() + spacing), plane, widest, height);
        }
        outWidth = widest;
        outHeight = height;
        return true;
    }

private:
    static constexpr size_t kMaxFaces = 4;
    std::string path_, fallback_;
    // In text units, not pixels. Font::get lets only sizes above zero through, which the division
    // in renderAlpha relies on.
    float size_;
    mutable std::map<int, std::unique_ptr<Face>> faces_;
};

std::map<std::string, std::unique_ptr<TtfFont>>& fonts() {
    static std::map<std::string, std::unique_ptr<TtfFont>> cache;
    return cache;
}

// The file to open for a font name: the asset, else a system font (said once).
std::string resolveFont(const std::string& file) {
    std::string path = FileUtils::getInstance()->fullPathForFilename(file);
    if (!path.empty()) {
        if (ensureTtf()) {
            // A trial opening at a small size: a file that exists but is no usable font is found
            // out here, while a system font can still replace it.
            if (TTF_Font* probe = openFont(path, 12)) {
                TTF_CloseFont(probe);
                return path;
            }
        }
        std::string fb = systemFont();
        if (firstTime("font:" + file))
            logMessage("cannot open the font \"" + path + "\" (" + TTF_GetError() + ")" +
                       (fb.empty() ? "" : "; using " + fb + " instead"));
        return fb;
    }
    std::string fb = systemFont();
    if (firstTime("font:" + file))
        logMessage("font \"" + file + "\" not found in " + FileUtils::getInstance()->getAssetsDirectory() +
                   (fb.empty() ? "; no system font to fall back on" : "; using " + fb + " instead"));
    return fb;
}

}  // namespace

Font* Font::get(const std::string& file, float size) {
    // Written as a negation so that NaN is refused as well as zero and negative sizes.
    if (!(size > 0) || !ensureTtf()) return nullptr;
    // The asset folder is part of the key, so after a change of folder the same name is looked up
    // anew.
    std::string key = FileUtils::getInstance()->getAssetsDirectory() + "|" + file + "@" + std::to_string(size);
    auto& cache = fonts();
    auto it = cache.find(key);
    if (it != cache.end()) return it->second.get();
    std::string path = resolveFont(file);
    if (path.empty()) return nullptr;
    auto font = std::make_unique<TtfFont>(path, systemFont(), size);
    // The measuring face is opened before the font is cached, so a font that fails is not kept and
    // the next call tries again.
    if (!font->face(std::max(1, int(std::lround(size))))) {
        if (firstTime("font-open:" + path)) logMessage("cannot open the font \"" + path + "\": " + TTF_GetError());
        return nullptr;
    }
    // The cache owns the font; callers may use the pointer until closeAll.
    return cache.emplace(key, std::move(font)).first->second.get();
}

void Font::closeAll() {
    fonts().clear();
    fontFiles().clear();  // after the faces that read them
}

// Returns whether the check could be made, not whether the font is complete: true with an empty
// `missing` means every glyph is there. The font itself is tested, without the system fallback.
bool Font::glyphsMissing(const std::string& file, const std::string& utf8, std::string& missing) {
    missing.clear();
    std::string path = FileUtils::getInstance()->fullPathForFilename(file);
    if (path.empty() || !ensureTtf()) {
        missing = "font \"" + file + "\" not found";
        return false;
    }
    TTF_Font* f = TTF_OpenFontIndex(path.c_str(), 12, 0);
    if (!f) {
        missing = "cannot open the font \"" + path + "\": " + TTF_GetError();
        return false;
    }
    for (const auto& line : decodeLines(utf8))
        for (uint32_t cp : line)
            if (!TTF_GlyphIsProvided32(f, cp)) {
                char name[16];
                // The longest value decodeLines can yield has six hex digits, so "U+1FFFFF " and
                // its end mark take 10 of the 16 bytes.
                std::snprintf(name, sizeof name, "U+%04X ", unsigned(cp));
                missing += name;
            }
    TTF_CloseFont(f);
    return true;
}

bool Font::render(const std::string& utf8, float lineSpacing, TextHAlignment align, float pixelScale,
                  Image& out) const {
    int w = 0, h = 0;
    std::vector<uint8_t> alpha;
    // On failure `out` is left as it was.
    if (!renderAlpha(utf8, lineSpacing, align, pixelScale, w, h, alpha)) return false;
    out = Image(w, h);
    expandWhite(alpha.data(), out.rgba.data(), alpha.size());
    return true;
}

}  // namespace engine
