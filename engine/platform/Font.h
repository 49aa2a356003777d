// TTF fonts through SDL2_ttf, one face per (file, pixel size), with cached
// glyphs so building many labels stays cheap. A font file that is missing or
// unreadable falls back to a system CJK font (one message names the file);
// glyphs the game's font lacks come from that system font too.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/platform/Image.h"

namespace engine {

enum class TextHAlignment;

class Font {
public:
    // Null (one message naming the file) when the font cannot be opened.
    static Font* get(const std::string& file, float size);
    static void closeAll();
    // The characters of `utf8` (line breaks aside) that the font file
    // `file` itself has no glyph for, without the system font's help; false
    // with `missing` naming the cause when the file cannot be opened.
    static bool glyphsMissing(const std::string& file, const std::string& utf8, std::string& missing);
    // Size of the text block in units of `size`: the widest line by the
    // line height times the lines, plus lineSpacing between lines.
    virtual Size measure(const std::string& utf8, float lineSpacing) const = 0;
    // The block drawn white on transparent at `pixelScale` times the size,
    // lines aligned within the widest.
    bool render(const std::string& utf8, float lineSpacing, TextHAlignment align, float pixelScale,
                Image& out) const;
    // The same block as an alpha plane only (width * height bytes), which
    // is all a label keeps in memory.
    virtual bool renderAlpha(const std::string& utf8, float lineSpacing, TextHAlignment align, float pixelScale,
                             int& width, int& height, std::vector<uint8_t>& alpha) const = 0;
    virtual ~Font() = default;
protected:
    Font() = default;
};

}  // namespace engine
