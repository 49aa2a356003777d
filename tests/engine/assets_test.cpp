// Checks the baked asset folder against what the game loads: every atlas
// parses (by its own reading and through the engine) and its frames lie
// inside their texture with clean transparent gaps, every frame and image the
// game names is there, button pairs match in size, the sounds are MP3
// streams, and the font is a real font file with every glyph the game's
// texts use.
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/nodes/Sprite.h"
#include "engine/platform/Audio.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Font.h"
#include "engine/platform/Image.h"
#include "engine/platform/Log.h"
#include "engine/platform/Texture.h"
#include "engine/testing/Harness.h"

#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The source tree, found from this file: the game's code is scanned for names.
fs::path sourceRoot() { return fs::path(__FILE__).parent_path().parent_path().parent_path(); }

// Binary mode keeps every byte as stored, which the fixed offsets in pngSize, mp3Seconds and
// fontCharacters depend on. A file that cannot be opened gives an empty string, so a missing file
// fails the caller's own checks instead of stopping here.
std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A rectangle in pixels with its origin at the top left and y down, as image rows run. Frame uses
// one in the texture and one in the original image.
struct IntRect { int x = 0, y = 0, w = 0, h = 0; };

// Pulls the numbers out of a plist value whatever its braces: "{{2,3},{10,6}}" gives 2, 3, 10, 6.
// Text without digits, such as that of a missing element, gives an empty list, so the caller has
// to check the count.
std::vector<double> numbers(const std::string& text) {
    std::vector<double> out;
    static const std::regex number(R"(-?\d+(\.\d+)?)");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), number); it != std::sregex_iterator(); ++it)
        out.push_back(std::stod(it->str()));
    return out;
}

// One atlas entry: where the trimmed picture lies in the texture (frame), where it was cut from
// the original image (colorRect), the original's size, and the shift between the two centres. The
// test of well-formed atlases checks these against each other.
struct Frame {
    IntRect frame, colorRect;
    int sourceW = 0, sourceH = 0;
    double offsetX = 0, offsetY = 0;
    bool rotated = true;
};

// What readAtlas found in one plist. When error is set the other members may be only partly
// filled, so check it first.
struct Atlas {
    std::string error;  // empty when it parsed
    std::string texture;
    int width = 0, height = 0, format = 0;
    std::map<std::string, Frame> frames;
};

// The value element after <key>name</key> in a plist <dict>.
pugi::xml_node dictValue(pugi::xml_node dict, const char* name) {
    // A plist dict holds keys and values as alternating siblings, so the value is the node right
    // after its key. Only direct children are visited, so a frame's own keys are never taken for
    // keys of the outer dict. The empty node returned for a missing key may be queried further and
    // gives empty text.
    for (pugi::xml_node key = dict.child("key"); key; key = key.next_sibling("key"))
        if (std::string(key.text().get()) == name) return key.next_sibling();
    return {};
}

// Reads the plist with pugixml alone, without the engine, so the tests have an independent reading
// to hold the engine's against. It stops at the first incomplete frame and names it in error.
Atlas readAtlas(const fs::path& plist) {
    Atlas atlas;
    pugi::xml_document doc;
    if (!doc.load_file(plist.c_str())) {
        atlas.error = "does not parse";
        return atlas;
    }
    pugi::xml_node root = doc.child("plist").child("dict");
    pugi::xml_node meta = dictValue(root, "metadata");
    atlas.texture = dictValue(meta, "textureFileName").text().get();
    atlas.format = dictValue(meta, "format").text().as_int();
    auto size = numbers(dictValue(meta, "size").text().get());
    // Without exactly two numbers the size stays 0 x 0, and the comparison with the loaded texture
    // then fails.
    if (size.size() == 2) atlas.width = int(size[0]), atlas.height = int(size[1]);
    pugi::xml_node frames = dictValue(root, "frames");
    for (pugi::xml_node key = frames.child("key"); key; key = key.next_sibling("key")) {
        pugi::xml_node d = key.next_sibling("dict");
        Frame f;
        auto r = numbers(dictValue(d, "frame").text().get());
        auto c = numbers(dictValue(d, "sourceColorRect").text().get());
        auto s = numbers(dictValue(d, "sourceSize").text().get());
        auto o = numbers(dictValue(d, "offset").text().get());
        // The counts are checked before the indexing below, which would otherwise read past the
        // end of a short list.
        if (r.size() != 4 || c.size() != 4 || s.size() != 2 || o.size() != 2) {
            atlas.error = std::string("frame ") + key.text().get() + " is incomplete";
            return atlas;
        }
        f.frame = {int(r[0]), int(r[1]), int(r[2]), int(r[3])};
        f.colorRect = {int(c[0]), int(c[1]), int(c[2]), int(c[3])};
        f.sourceW = int(s[0]), f.sourceH = int(s[1]);
        f.offsetX = o[0], f.offsetY = o[1];
        // A plist boolean is an empty element called true or false, so the element's name is the
        // value, not its text. A missing key reads as false.
        f.rotated = std::string(dictValue(d, "rotated").name()) == "true";
        atlas.frames[key.text().get()] = f;
    }
    return atlas;
}

// Width and height from a PNG's header; false when it is not a PNG.
bool pngSize(const fs::path& p, int& w, int& h) {
    // The first 24 bytes are enough: 8 of signature, 4 of chunk length, the type "IHDR" at 12, the
    // width at 16 and the height at 20. No pixels are decoded.
    std::string data = readAll(p);
    if (data.size() < 24 || data.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 || data.compare(12, 4, "IHDR") != 0)
        return false;
    // PNG stores integers with the high byte first: 00 00 01 00 is 256. The casts to uint8_t
    // matter where char is signed, since a byte of 0x80 or more would otherwise spread its sign
    // over the higher bits.
    auto be32 = [&](size_t at) {
        return int((uint8_t(data[at]) << 24) | (uint8_t(data[at + 1]) << 16) | (uint8_t(data[at + 2]) << 8) |
                   uint8_t(data[at + 3]));
    };
    w = be32(16), h = be32(20);
    return w > 0 && h > 0;
}

// Fills a printf pattern with each number from `from` to `to`, both included: "star%d.png" with 1
// and 5 gives star1.png to star5.png. The pattern is used as the format string, so it must hold
// exactly one int conversion. The result is cut at 95 characters.
std::vector<std::string> expand(const std::string& pattern, int from, int to) {
    std::vector<std::string> out;
    for (int i = from; i <= to; ++i) {
        char buf[96];
        std::snprintf(buf, sizeof buf, pattern.c_str(), i);
        out.push_back(buf);
    }
    return out;
}

// Frames the game takes from each atlas, and the image files it opens.
const std::map<std::string, std::vector<std::string>>& framesByAtlas() {
    // Built once, on the first call, and then shared by reference. SetUp reads the atlases named
    // by its keys, so an atlas added here is covered by the general checks as well.
    static const std::map<std::string, std::vector<std::string>> table = [] {
        std::map<std::string, std::vector<std::string>> t;
        auto& buttons = t["buttons.plist"];
        for (const char* b : {"pause", "bomb", "paint", "store", "back", "tick", "close", "exit", "replay", "center",
                              "sound", "show", "hide", "more", "continue", "stage", "next", "addMove", "addTime", "undo", "hint",
                              "target_mode", "time_mode", "step_mode", "level_mode", "play_1", "play_2"}) {
            // Each button has a normal frame (_n) and a pressed one (_c), so the 27 names stand
            // for 54 frames.
            buttons.push_back(std::string("btn_") + b + "_n.png");
            buttons.push_back(std::string("btn_") + b + "_c.png");
        }
        t["stars.plist"] = expand("star%d.png", 1, 5);
        t["stars.plist"].push_back("star.png");
        auto& levels = t["levels.plist"];
        levels = {"level1.png", "level2.png", "levelstar.png"};
        for (auto& n : expand("levelstar%d.png", 0, 3)) levels.push_back(n);
        for (auto& n : expand("bStar%d.png", 0, 3)) levels.push_back(n);
        return t;
    }();
    return table;
}

// Pictures loaded as whole textures by file name, not taken from an atlas.
const std::vector<std::string> kImageFiles = {
    "bg_menu.png", "bg_shine.png", "f_logo.png", "bg_pop.png", "bg_win.png", "bg_set.png",
    "bg_paint.png", "delta.png", "coin.png", "connected.png", "dis_connected.png"};
// Checked in two ways: mp3Seconds walks the raw bytes, and the engine decodes the same files.
const std::vector<std::string> kSounds = {
    "s_button.mp3", "s_dispel.mp3", "s_clear.mp3", "s_drop.mp3", "s_ready.mp3",
    "s_cheer.mp3", "s_beep.mp3", "s_createcoin.mp3", "s_addcoin.mp3"};
// Relative to the asset folder, because the font test uses it both to read the raw file and to ask
// the engine for a face.
const char* const kFont = "fonts/华康海报体W12.ttf";

// Points the engine at the baked folder for the length of one test and holds each atlas as
// readAtlas parsed it. The engine's file and cache objects are singletons, so whatever a test
// changes in them has to be undone in TearDown.
class Assets : public ::testing::Test {
protected:
    void SetUp() override {
        dir = engine::builtAssetsDirectory();
        ASSERT_TRUE(fs::is_directory(dir)) << dir;
        savedAssetsDir_ = engine::FileUtils::getInstance()->getAssetsDirectory();
        engine::FileUtils::getInstance()->setAssetsDirectory(dir.string());
        engine::resetLogOnce();
        for (const auto& [plist, names] : framesByAtlas()) atlases[plist] = readAtlas(dir / plist);
    }
    // The caches outlive the test, so frames and textures left in them could answer for the next
    // one. The pool is drained after they are emptied, and the earlier folder is put back last.
    void TearDown() override {
        engine::SpriteFrameCache::getInstance()->removeAll();
        engine::TextureCache::getInstance()->removeAll();
        engine::drainAutoreleasePool();
        engine::FileUtils::getInstance()->setAssetsDirectory(savedAssetsDir_);
    }
    // Looks through all the atlases, since a frame name in the code does not tell which atlas
    // holds it.
    bool isFrame(const std::string& name) const {
        for (const auto& [plist, atlas] : atlases)
            if (atlas.frames.count(name)) return true;
        return false;
    }
    fs::path dir;
    std::map<std::string, Atlas> atlases;

private:
    std::string savedAssetsDir_;
};

// Works on the parsed numbers and the real pixels together: each frame is checked against the
// texture, its source rectangle, its offset and the alpha along its border, then each pair of
// frames for a gap.
TEST_F(Assets, EveryAtlasIsWellFormedAndItsFramesFitTheTexture) {
    for (const auto& [plist, atlas] : atlases) {
        SCOPED_TRACE(plist);
        ASSERT_TRUE(atlas.error.empty()) << atlas.error;
        EXPECT_EQ(atlas.format, 2);
        engine::Image texture;
        std::string error;
        ASSERT_TRUE(engine::Image::loadPng((dir / atlas.texture).string(), texture, error)) << error;
        const int texW = texture.width, texH = texture.height;
        EXPECT_EQ(texW, atlas.width);
        EXPECT_EQ(texH, atlas.height);
        // Positions outside the texture count as transparent. A frame may therefore lie against
        // the texture's edge, and the ring check can ask for x = -1 without reading outside the
        // image.
        auto alpha = [&](int x, int y) { return x < 0 || y < 0 || x >= texW || y >= texH ? 0 : texture.pixel(x, y)[3]; };
        std::vector<std::pair<std::string, IntRect>> placed;
        for (const auto& [name, f] : atlas.frames) {
            SCOPED_TRACE(name);
            EXPECT_FALSE(f.rotated);
            EXPECT_GT(f.frame.w, 0);
            EXPECT_GT(f.frame.h, 0);
            EXPECT_GE(f.frame.x, 0);
            EXPECT_GE(f.frame.y, 0);
            EXPECT_LE(f.frame.x + f.frame.w, texW);
            EXPECT_LE(f.frame.y + f.frame.h, texH);
            // the trimmed part lies inside the original image and has the frame's size
            EXPECT_EQ(f.colorRect.w, f.frame.w);
            EXPECT_EQ(f.colorRect.h, f.frame.h);
            EXPECT_GE(f.colorRect.x, 0);
            EXPECT_GE(f.colorRect.y, 0);
            EXPECT_LE(f.colorRect.x + f.colorRect.w, f.sourceW);
            EXPECT_LE(f.colorRect.y + f.colorRect.h, f.sourceH);
            // offset: centre of the trimmed part from the original's centre, y up
            EXPECT_DOUBLE_EQ(f.offsetX, f.colorRect.x + f.colorRect.w / 2.0 - f.sourceW / 2.0);
            // The rows of colorRect count down from the top while the offset has y up, so the
            // terms are the other way round than for x. An 8 high part at row 4 of a 30 high image
            // has its centre at 8, and 15 - 8 gives +7, above the middle. Halves are exact in a
            // double, so no tolerance is needed.
            EXPECT_DOUBLE_EQ(f.offsetY, f.sourceH / 2.0 - (f.colorRect.y + f.colorRect.h / 2.0));
            placed.push_back({name, f.frame});
            // trimmed cleanly: every edge of the frame has a visible pixel, the ring around it none
            const IntRect& r = f.frame;
            // The two loops walk the frame's border and the lines just outside it. For a 3 x 2
            // frame at (5, 5) the edges are rows 5 and 6 and columns 5 and 7, and the ring is rows
            // 4 and 7 and columns 4 and 8.
            bool top = false, bottom = false, left = false, right = false, ring = false;
            for (int x = r.x; x < r.x + r.w; ++x) {
                top |= alpha(x, r.y) != 0, bottom |= alpha(x, r.y + r.h - 1) != 0;
                ring |= alpha(x, r.y - 1) != 0 || alpha(x, r.y + r.h) != 0;
            }
            for (int y = r.y; y < r.y + r.h; ++y) {
                left |= alpha(r.x, y) != 0, right |= alpha(r.x + r.w - 1, y) != 0;
                ring |= alpha(r.x - 1, y) != 0 || alpha(r.x + r.w, y) != 0;
            }
            EXPECT_TRUE(top && bottom && left && right) << "a transparent edge was left in";
            EXPECT_FALSE(ring) << "pixels next to the frame would bleed into it";
        }
        // at least one transparent pixel between any two frames, so none bleeds into another
        for (size_t i = 0; i < placed.size(); ++i)
            for (size_t j = i + 1; j < placed.size(); ++j) {
                const IntRect& a = placed[i].second;
                const IntRect& b = placed[j].second;
                // The strict comparison is what demands the gap. A frame at x = 0 with width 10
                // fills columns 0 to 9: a neighbour at 10 fails, since 10 < 10 is false, while one
                // at 11 leaves column 10 free. A gap along one axis is enough.
                bool apart = a.x + a.w < b.x || b.x + b.w < a.x || a.y + a.h < b.y || b.y + b.h < a.y;
                EXPECT_TRUE(apart) << placed[i].first << " touches " << placed[j].first;
            }
    }
}

// Loads each atlas through the engine and compares the result with readAtlas, name by name, so a
// frame has to be present in both readings with the same original size.
TEST_F(Assets, TheEngineLoadsEveryAtlasWithEveryFrameTheGameNames) {
    auto* cache = engine::SpriteFrameCache::getInstance();
    for (const auto& [plist, names] : framesByAtlas()) {
        SCOPED_TRACE(plist);
        ASSERT_TRUE(cache->addSpriteFramesWithFile(plist));
        for (const auto& name : names) {
            EXPECT_TRUE(atlases[plist].frames.count(name)) << name << " missing from " << plist;
            engine::SpriteFrame* frame = cache->getSpriteFrameByName(name);
            ASSERT_NE(frame, nullptr) << name;
            // If the name was missing, operator[] adds an empty Frame with size 0 x 0, so the
            // comparisons below fail as well but nothing crashes.
            const Frame& f = atlases[plist].frames[name];
            EXPECT_EQ(frame->getOriginalSize().width, float(f.sourceW)) << name;
            EXPECT_EQ(frame->getOriginalSize().height, float(f.sourceH)) << name;
        }
    }
    EXPECT_TRUE(engine::missingAssets().empty());
}

// Compares original sizes, not trimmed ones: two pictures of a button may be trimmed differently
// and still take the same space on screen.
TEST_F(Assets, FrameSizesTheLayoutsRelyOn) {
    const auto& stars = atlases["stars.plist"].frames;
    for (int k = 1; k <= 5; ++k) {
        auto it = stars.find("star" + std::to_string(k) + ".png");
        ASSERT_NE(it, stars.end());
        EXPECT_EQ(it->second.sourceW, 120);  // a board cell is 96 units: 120 at scale 0.8
        EXPECT_EQ(it->second.sourceH, 120);
    }
    // a pressed frame has its normal frame's size, so a button does not jump when touched
    for (const auto& [plist, atlas] : atlases)
        for (const auto& [name, f] : atlas.frames) {
            // The length test comes first because size() is unsigned, and subtracting 6 from a
            // shorter name would wrap round. For "btn_back_n.png" the last six characters are
            // replaced to give "btn_back_c.png".
            if (name.size() < 6 || name.compare(name.size() - 6, 6, "_n.png") != 0) continue;
            std::string pressed = name.substr(0, name.size() - 6) + "_c.png";
            auto it = atlas.frames.find(pressed);
            ASSERT_NE(it, atlas.frames.end()) << pressed;
            EXPECT_EQ(it->second.sourceW, f.sourceW) << name;
            EXPECT_EQ(it->second.sourceH, f.sourceH) << name;
        }
}

TEST_F(Assets, TheEngineLoadsEveryImageFile) {
    for (const auto& name : kImageFiles) EXPECT_NE(engine::TextureCache::getInstance()->addImage(name), nullptr) << name;
    EXPECT_TRUE(engine::missingAssets().empty());
    // For the icons only the header is read, and each must have exactly the size its file name
    // states, in both directions.
    for (int size : {48, 128, 256}) {
        int w = 0, h = 0;
        std::string icon = "icons/lumora-" + std::to_string(size) + ".png";
        ASSERT_TRUE(pngSize(dir / icon, w, h)) << icon;
        EXPECT_EQ(w, size);
        EXPECT_EQ(h, size);
    }
    // The SVG is only searched for its opening tag; a missing file reads as empty text and fails
    // here too.
    EXPECT_NE(readAll(dir / "icons/lumora.svg").find("<svg"), std::string::npos);
}

// An MPEG-1 layer III stream: optional ID3 tag, then frames whose headers
// chain one to the next. Returns the duration in seconds, or -1.
double mp3Seconds(const std::string& data) {
    // Indexed by the header's 4-bit bitrate field, in kbit/s, and below by its 2-bit sample rate
    // field. A 0 marks an index that gives no usable rate; without one the frame's length cannot
    // be computed, so the stream is refused.
    static const int kBitrates[16] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
    static const int kRates[4] = {44100, 48000, 32000, 0};
    size_t at = 0;
    // The tag's size is stored in four bytes of 7 bits each and leaves out the tag's own 10-byte
    // header. Bytes 0, 0, 2, 1 mean 2 * 128 + 1 = 257, so the first frame starts at 267.
    if (data.compare(0, 3, "ID3") == 0 && data.size() > 10)
        at = 10 + ((size_t(data[6] & 0x7f) << 21) | (size_t(data[7] & 0x7f) << 14) | (size_t(data[8] & 0x7f) << 7) |
                   size_t(data[9] & 0x7f));
    int frames = 0, rate = 0;
    while (at + 4 <= data.size()) {
        auto b = [&](size_t i) { return uint8_t(data[at + i]); };
        // The mask ignores the lowest bit, which only tells whether a checksum follows, so 0xfa
        // and 0xfb both pass. Leaving the loop is not yet a failure: the check after it decides
        // whether enough of the file was covered.
        if (b(0) != 0xff || (b(1) & 0xfe) != 0xfa) break;  // MPEG-1, layer III
        int bitrate = kBitrates[b(2) >> 4], sampleRate = kRates[(b(2) >> 2) & 3];
        if (!bitrate || !sampleRate) return -1;
        rate = sampleRate;
        // The length in bytes of this frame, which leads to the next header. At 128 kbit/s and
        // 44100 Hz it is 18432000 / 44100 = 417, or 418 with the padding bit set. A wrong length
        // would land between headers and break the chain.
        at += 144 * bitrate * 1000 / sampleRate + ((b(2) >> 1) & 1);
        ++frames;
    }
    // The chain may stop up to 128 bytes before the end, the size of an ID3v1 tag. The min keeps
    // the unsigned subtraction from wrapping for a file shorter than that.
    if (frames == 0 || at < data.size() - std::min<size_t>(data.size(), 128)) return -1;
    // Each frame holds 1152 samples, so 39 frames at 44100 Hz last about 1.02 s. The rate is that
    // of the last frame, which takes the whole stream to use one rate.
    return frames * 1152.0 / rate;
}

// A missing or malformed file gives -1 and so fails the lower bound.
TEST_F(Assets, SoundsAreShortMp3Files) {
    for (const auto& name : kSounds) {
        SCOPED_TRACE(name);
        double seconds = mp3Seconds(readAll(dir / name));
        EXPECT_GT(seconds, 0.05);
        EXPECT_LT(seconds, 2.0);
    }
}

// The engine decodes every sound (through SDL_mixer, on the dummy audio
// driver). A text file passed off as a sound must be refused, which shows the
// sounds were really decoded and not only found.
TEST_F(Assets, TheEngineDecodesEverySound) {
    // Set before the engine is asked to play, because SDL reads the variable when it opens the
    // audio driver. No sound hardware is needed then.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto* audio = engine::AudioEngine::getInstance();
    const bool wasSilent = audio->isSilent();
    audio->setSilent(false);
    for (const auto& name : kSounds) audio->playEffect(name, 0.0f);
    audio->playEffect("fonts/LICENSE-font.txt", 0.0f);
    audio->end();
    audio->setSilent(wasSilent);
    audio->takePlayed();
    // The list must equal this one entry, so a sound that was refused fails the test just as an
    // accepted text file would.
    EXPECT_EQ(engine::missingAssets(), std::vector<std::string>{"fonts/LICENSE-font.txt"});
}

// Reads up to four bytes as one number, high byte first: 01 02 gives 258. Positions past the end
// count as 0, so a truncated font yields zeros and not a read outside the string.
uint32_t be(const std::string& d, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v = (v << 8) | uint8_t(at + i < d.size() ? d[at + i] : 0);
    return v;
}

// The characters a font file maps to glyphs (its cmap: format 12, else 4).
std::set<uint32_t> fontCharacters(const std::string& font) {
    std::set<uint32_t> out;
    size_t cmap = 0;
    // The font's table directory: the number of tables is at byte 4, and records of 16 bytes start
    // at 12, each with its tag first and its table's offset 8 bytes in.
    for (uint32_t i = 0, n = be(font, 4, 2); i < n; ++i)
        if (font.compare(12 + 16 * i, 4, "cmap") == 0) cmap = be(font, 12 + 16 * i + 8, 4);
    if (!cmap) return out;
    // Each 8-byte record names a platform and a subtable offset counted from the start of cmap.
    // Only platforms 0 (Unicode) and 3 (Windows) are taken. Format 12 is preferred below because
    // format 4 cannot hold characters above U+FFFF.
    size_t format12 = 0, format4 = 0;
    for (uint32_t i = 0, n = be(font, cmap + 2, 2); i < n; ++i) {
        size_t rec = cmap + 4 + 8 * i, sub = cmap + be(font, rec + 4, 4);
        uint32_t platform = be(font, rec, 2), format = be(font, sub, 2);
        if (format == 12 && (platform == 3 || platform == 0)) format12 = sub;
        if (format == 4 && (platform == 3 || platform == 0)) format4 = sub;
    }
    if (format12) {
        // Groups of 12 bytes, each starting with its first and last character. The bound at
        // 0x110000, the end of Unicode, keeps a damaged end value from running the loop through
        // billions of numbers.
        for (uint32_t g = 0, n = be(font, format12 + 12, 4); g < n; ++g) {
            size_t at = format12 + 16 + 12 * g;
            for (uint32_t c = be(font, at, 4), end = be(font, at + 4, 4); c <= end && c < 0x110000; ++c) out.insert(c);
        }
    } else if (format4) {
        // The file stores twice the segment count. The end codes come first, then two bytes of
        // padding, then the start codes: with 3 segments the ends are at 14 and the starts at 22.
        // The value 0xffff is left out because it only marks the last segment.
        uint32_t segs = be(font, format4 + 6, 2) / 2;
        size_t ends = format4 + 14, starts = ends + 2 * segs + 2;
        for (uint32_t i = 0; i < segs; ++i)
            for (uint32_t c = be(font, starts + 2 * i, 2), end = be(font, ends + 2 * i, 2); c <= end && c != 0xffff; ++c)
                out.insert(c);
    }
    return out;
}

// The characters of every string literal in a C++ source (comments skipped).
void literalCharacters(const std::string& src, std::set<uint32_t>& out) {
    // A small scanner with one branch for each construct that can hide or hold a quote. Each
    // branch leaves i on the last character it used, and the loop's own ++i moves past it.
    for (size_t i = 0; i < src.size(); ++i) {
        if (src.compare(i, 2, "//") == 0) {
            i = src.find('\n', i);
            if (i == std::string::npos) return;
        } else if (src.compare(i, 2, "/*") == 0) {
            // Searching from i + 2 keeps the star of the opening mark from being taken for the
            // closing one.
            i = src.find("*/", i + 2);
            if (i == std::string::npos) return;
            ++i;
        } else if (src[i] == '\'') {
            // Character literals are stepped over so that a quote mark inside one, as in '"', does
            // not open a string.
            for (++i; i < src.size() && src[i] != '\''; ++i)
                if (src[i] == '\\') ++i;
        } else if (src[i] == '"') {
            for (++i; i < src.size() && src[i] != '"'; ++i) {
                unsigned char c = src[i];
                if (c == '\\') {
                    ++i;  // an escape such as \n: not drawn as a glyph
                } else if (c >= 0x20 && c < 0x80) {
                    out.insert(c);
                } else if (c >= 0xc0) {
                    // The lead byte of a UTF-8 sequence tells how many bytes follow and how many
                    // of its own bits count. For E5 85 B3 two bytes follow and the mask is 0x0f:
                    // 5, then 0x145, then 0x5173.
                    int extra = c >= 0xf0 ? 3 : c >= 0xe0 ? 2 : 1;
                    uint32_t cp = c & (0x3f >> extra);
                    for (int k = 0; k < extra && i + 1 < src.size(); ++k) cp = (cp << 6) | (uint8_t(src[++i]) & 0x3f);
                    out.insert(cp);
                }
            }
        }
    }
}

TEST_F(Assets, FontIsAFontFileWithItsLicenceAndEveryCharacterOfTheGame) {
    std::string font = readAll(dir / kFont);
    ASSERT_GT(font.size(), 1000u) << kFont;
    // The length 4 is given because the signature contains zero bytes, at which a plain C string
    // would end.
    bool sfnt = font.compare(0, 4, "OTTO") == 0 || font.compare(0, 4, std::string("\0\1\0\0", 4)) == 0;
    EXPECT_TRUE(sfnt) << "not a single OpenType/TrueType font";
    EXPECT_NE(readAll(dir / "fonts/LICENSE-font.txt").find("SIL OPEN FONT LICENSE"), std::string::npos);

    engine::Font* face = engine::Font::get(kFont, 36);
    ASSERT_NE(face, nullptr);
    EXPECT_GT(face->measure("PLAY 开始", 0).width, 0);
    EXPECT_TRUE(engine::missingAssets().empty());

    // no text of the game needs a glyph from elsewhere
    std::set<uint32_t> used;
    for (const auto& entry : fs::recursive_directory_iterator(sourceRoot() / "src"))
        if (entry.path().extension() == ".cpp" || entry.path().extension() == ".h")
            literalCharacters(readAll(entry.path()), used);
    // Guards the loop below, which would pass without checking anything if the scan had found no
    // texts. U+5173 is the last character of the text in the message.
    ASSERT_TRUE(used.count(0x5173)) << "the Chinese texts (第 %d 关) were not found in the game's code";
    std::set<uint32_t> have = fontCharacters(font);
    for (uint32_t c : used) EXPECT_TRUE(have.count(c)) << "no glyph for U+" << std::hex << c;
}

// Every asset name written in the game's code (patterns with %d expanded)
// is a file of the asset folder or a frame of one of its atlases.
TEST_F(Assets, EveryNameInTheGameCodeExists) {
    // The numbers each pattern is used with in the code. A pattern not listed here stops the test,
    // so a new numbered asset cannot go unchecked.
    const std::map<std::string, std::pair<int, int>> ranges = {
        {"star%d.png", {1, 5}},       {"levelstar%d.png", {0, 3}},   {"bStar%d.png", {0, 3}},
        {"btn_play_%d_n.png", {1, 2}}, {"btn_play_%d_c.png", {1, 2}}};
    // Matches a whole quoted name with one of four extensions. The byte range \x80-\xff admits
    // UTF-8 names such as the font's, and the raw string has its own delimiter because the pattern
    // itself contains a parenthesis followed by a quote.
    static const std::regex literal(R"re("([A-Za-z0-9_%/\.\x80-\xff]+\.(png|plist|mp3|ttf))")re");
    std::set<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(sourceRoot() / "src")) {
        auto ext = entry.path().extension();
        if (ext != ".cpp" && ext != ".h") continue;
        std::string text = readAll(entry.path());
        for (auto it = std::sregex_iterator(text.begin(), text.end(), literal); it != std::sregex_iterator(); ++it) {
            std::string name = (*it)[1];
            if (name[0] == '_') continue;  // a suffix such as "_n.png", joined to a button name
            if (name.find('%') == std::string::npos) {
                names.insert(name);
                continue;
            }
            auto range = ranges.find(name);
            ASSERT_NE(range, ranges.end()) << "the pattern " << name << " in " << entry.path() << " needs its range here";
            for (auto& n : expand(name, range->second.first, range->second.second)) names.insert(n);
        }
    }
    // Too few names means the scan went wrong, and the loop below would then prove little.
    // Repeated names count once, as this is a set.
    EXPECT_GT(names.size(), 40u) << "the game's sources were not found under " << sourceRoot();
    for (const auto& name : names)
        EXPECT_TRUE(fs::is_regular_file(dir / name) || isFrame(name)) << name << " is neither a file nor a frame";
}

}  // namespace
