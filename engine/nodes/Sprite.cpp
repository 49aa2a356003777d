/*
 * Loads sprite atlases from plist files, caches their frames by name, and draws a frame as a
 * textured quad. addSpriteFramesWithFile reads the XML through the small dictionary helpers,
 * checks each entry with parseFrame and adds the frames to the shared cache. A sprite then takes a
 * frame by name, or wraps a whole image file in one, and adopts its original size. Frames keep
 * their rectangle as stored in the texture, so draw undoes both rotation and trimming.
 */
#include "engine/nodes/Sprite.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"
#include "engine/platform/Renderer.h"
#include "engine/platform/Texture.h"

namespace engine {

// --- SpriteFrame ------------------------------------------------------------------

SpriteFrame* SpriteFrame::create(Texture2D* texture, const Rect& rectInTexture, bool rotated, const Vec2& offset,
                                 const Size& originalSize) {
    // rectInTexture is the area as stored, so for a rotated frame its width and height are swapped
    // against the upright image. The frame is autoreleased; a holder has to retain it.
    auto* f = new SpriteFrame();
    f->texture_ = texture;
    f->rect_ = rectInTexture;
    f->rotated_ = rotated;
    f->offset_ = offset;
    f->originalSize_ = originalSize;
    f->autorelease();
    return f;
}

// --- plist atlases ----------------------------------------------------------------

namespace {

// Plist values: "{x,y}" and "{{x,y},{w,h}}".
bool parseNumbers(const std::string& s, float* out, int count) {
    // Braces, commas and spaces are merely skipped, so nesting is not checked: "{{2,4},{30,40}}"
    // yields 2, 4, 30, 40. Reading stops after count numbers and ignores what follows. On failure,
    // out may be partly filled.
    int found = 0;
    size_t i = 0;
    while (i < s.size() && found < count) {
        char c = s[i];
        if (c == '-' || c == '+' || c == '.' || (c >= '0' && c <= '9')) {
            char* end = nullptr;
            float v = std::strtof(s.c_str() + i, &end);
            // A lone sign or dot starts like a number but converts to nothing; without this test
            // the loop would never advance.
            if (end == s.c_str() + i) return false;
            out[found++] = v;
            i = size_t(end - s.c_str());
        } else if (c == '{' || c == '}' || c == ',' || c == ' ') {
            ++i;
        } else {
            return false;
        }
    }
    return found == count;
}

// The value element after the <key> named `key` in a plist <dict>.
pugi::xml_node dictValue(pugi::xml_node dict, const char* key) {
    // A plist dictionary lists each key followed by its value as siblings. Only direct children
    // are searched, so keys of nested dictionaries do not match, and the first match wins.
    for (pugi::xml_node k = dict.child("key"); k; k = k.next_sibling("key"))
        if (std::string(k.text().get()) == key) return k.next_sibling();
    // A null node can be queried like any other and yields nothing, so lookups can be chained and
    // tested once at the end.
    return {};
}

bool dictString(pugi::xml_node dict, const char* key, std::string& out) {
    pugi::xml_node v = dictValue(dict, key);
    // out is left alone on failure, so the caller can try one key after another into the same
    // string.
    if (!v || std::string(v.name()) != "string") return false;
    out = v.text().get();
    return true;
}

bool dictBool(pugi::xml_node dict, const char* key) {
    pugi::xml_node v = dictValue(dict, key);
    // Plist booleans are the elements <true/> and <false/>, so the value is the element's name; a
    // missing key counts as false.
    return v && std::string(v.name()) == "true";
}

struct FrameData {
    Rect rect;  // unrotated size
    bool rotated = false;
    Vec2 offset;
    Size source;
};

// One frame entry of format 1, 2 or 3. Empty string on success, else the cause.
std::string parseFrame(pugi::xml_node d, FrameData& f) {
    float r[4], p[2];
    std::string s;
    // The key present decides the format. Optional entries may be absent, but one that is present
    // and malformed rejects the frame.
    if (dictString(d, "frame", s)) {  // formats 1 and 2
        if (!parseNumbers(s, r, 4)) return "bad frame \"" + s + "\"";
        f.rotated = dictBool(d, "rotated");
        if (dictString(d, "offset", s) && !parseNumbers(s, p, 2)) return "bad offset \"" + s + "\"";
        if (!dictString(d, "offset", s)) p[0] = p[1] = 0;
        f.offset = {p[0], p[1]};
        // Without a source size the frame counts as untrimmed: a 30 x 40 frame gets the source
        // size 30 x 40.
        float src[2] = {r[2], r[3]};
        if (dictString(d, "sourceSize", s) && !parseNumbers(s, src, 2)) return "bad sourceSize \"" + s + "\"";
        f.source = {src[0], src[1]};
    } else if (dictString(d, "textureRect", s)) {  // format 3
        if (!parseNumbers(s, r, 4)) return "bad textureRect \"" + s + "\"";
        f.rotated = dictBool(d, "textureRotated");
        p[0] = p[1] = 0;
        if (dictString(d, "spriteOffset", s) && !parseNumbers(s, p, 2)) return "bad spriteOffset \"" + s + "\"";
        f.offset = {p[0], p[1]};
        float src[2] = {r[2], r[3]};
        if (dictString(d, "spriteSourceSize", s) && !parseNumbers(s, src, 2))
            return "bad spriteSourceSize \"" + s + "\"";
        f.source = {src[0], src[1]};
    } else {
        return "no frame or textureRect";
    }
    f.rect = {r[0], r[1], r[2], r[3]};
    if (r[2] <= 0 || r[3] <= 0 || f.source.width <= 0 || f.source.height <= 0) return "empty frame";
    return "";
}

}  // namespace

SpriteFrameCache* SpriteFrameCache::getInstance() {
    static SpriteFrameCache cache;
    return &cache;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    // Loading the same plist again costs nothing and succeeds. A failed load is not recorded, so a
    // later call tries again.
    if (isPlistLoaded(plist)) return true;
    // Reports the cause and returns false, so each failing step can leave in one statement.
    auto fail = [&](const std::string& cause) {
        reportMissingAsset(plist, "atlas \"" + plist + "\": " + cause);
        return false;
    };
    std::string path = FileUtils::getInstance()->fullPathForFilename(plist);
    if (path.empty()) return fail("not found in " + FileUtils::getInstance()->getAssetsDirectory());

    pugi::xml_document doc;
    pugi::xml_parse_result parsed = doc.load_file(path.c_str());
    if (!parsed) return fail(std::string("not a valid plist (") + parsed.description() + ")");
    pugi::xml_node root = doc.child("plist").child("dict");
    pugi::xml_node frames = dictValue(root, "frames");
    if (!frames || std::string(frames.name()) != "dict") return fail("no frames dictionary");

    // The texture: named in the metadata, else the plist's name with .png.
    std::string textureName;
    // realTextureFileName is tried first and wins when both names are present.
    pugi::xml_node meta = dictValue(root, "metadata");
    if (!(meta && (dictString(meta, "realTextureFileName", textureName) ||
                   dictString(meta, "textureFileName", textureName)))) {
        // The folder is dropped here because it is put back below: "ui/a.plist" without a named
        // texture leads to "ui/a.png".
        textureName = std::filesystem::path(plist).replace_extension(".png").filename().string();
    }
    std::string dir = std::filesystem::path(plist).parent_path().string();
    std::string textureFile = dir.empty() ? textureName : dir + "/" + textureName;
    Texture2D* texture = TextureCache::getInstance()->addImage(textureFile);
    if (!texture) return fail("its texture \"" + textureFile + "\" cannot be loaded");

    // All or nothing: a damaged entry rejects the atlas.
    std::vector<std::pair<std::string, Ptr<SpriteFrame>>> loaded;
    for (pugi::xml_node k = frames.child("key"); k; k = k.next_sibling("key")) {
        std::string name = k.text().get();
        pugi::xml_node d = k.next_sibling();
        if (!d || std::string(d.name()) != "dict") return fail("frame \"" + name + "\" has no dictionary");
        FrameData f;
        std::string cause = parseFrame(d, f);
        if (!cause.empty()) return fail("frame \"" + name + "\": " + cause);
        // The plist gives the upright size, so a rotated frame takes up the swapped area: 30 x 40
        // at (2, 4) reaches to x 42 and y 34. The bounds test needs this stored form.
        Rect stored = f.rotated ? Rect(f.rect.origin.x, f.rect.origin.y, f.rect.size.height, f.rect.size.width)
                                : f.rect;
        if (stored.minX() < 0 || stored.minY() < 0 || stored.maxX() > float(texture->getPixelsWide()) ||
            stored.maxY() > float(texture->getPixelsHigh()))
            return fail("frame \"" + name + "\" lies outside its texture");
        // Ptr holds each autoreleased frame until the whole atlas has passed.
        loaded.emplace_back(name, SpriteFrame::create(texture, stored, f.rotated, f.offset, f.source));
    }
    // The cache is changed only from here on, when nothing can fail any more. A name that is
    // already cached now refers to the new atlas's frame.
    for (auto& [name, frame] : loaded) frames_[name] = frame;
    loadedPlists_.push_back(plist);
    return true;
}

bool SpriteFrameCache::isPlistLoaded(const std::string& plist) const {
    // Names are compared as written, so another spelling of the same path counts as another plist.
    return std::find(loadedPlists_.begin(), loadedPlists_.end(), plist) != loadedPlists_.end();
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto it = frames_.find(name);
    if (it != frames_.end()) return it->second.get();
    // A miss is reported as a missing asset; hasSpriteFrame asks the same question without a
    // report.
    reportMissingAsset("frame:" + name, "sprite frame \"" + name + "\" is in no loaded atlas");
    return nullptr;
}

bool SpriteFrameCache::hasSpriteFrame(const std::string& name) const { return frames_.count(name) != 0; }

std::vector<std::string> SpriteFrameCache::frameNames() const {
    std::vector<std::string> names;
    for (const auto& [name, f] : frames_) names.push_back(name);
    // Sorting makes the result independent of the order in which frames_ keeps its entries.
    std::sort(names.begin(), names.end());
    return names;
}

void SpriteFrameCache::removeAll() {
    frames_.clear();
    // Both lists go together: if a plist stayed marked as loaded, adding it again would return
    // early and its frames would stay missing.
    loadedPlists_.clear();
}

// --- Sprite -----------------------------------------------------------------------

Sprite::Sprite() { setAnchorPoint({0.5f, 0.5f}); }

Sprite* Sprite::create() {
    auto* s = new Sprite();
    s->init();
    s->autorelease();
    return s;
}

Sprite* Sprite::create(const std::string& imageFile) {
    auto* s = new Sprite();
    s->initWithFile(imageFile);  // a missing image leaves the sprite empty
    s->autorelease();
    return s;
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& frameName) {
    auto* s = new Sprite();
    // The result is not checked, so a missing frame gives an empty sprite and not null; callers
    // that care must test getSpriteFrame.
    s->initWithSpriteFrameName(frameName);
    s->autorelease();
    return s;
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    auto* s = new Sprite();
    s->initWithSpriteFrame(frame);
    s->autorelease();
    return s;
}

bool Sprite::init() { return true; }

bool Sprite::initWithFile(const std::string& imageFile) {
    Texture2D* t = TextureCache::getInstance()->addImage(imageFile);
    if (!t) return false;
    float w = float(t->getPixelsWide()), h = float(t->getPixelsHigh());
    // The whole image becomes one frame, untrimmed and unrotated, so draw needs no separate case
    // for plain files.
    setSpriteFrame(SpriteFrame::create(t, {0, 0, w, h}, false, {0, 0}, {w, h}));
    // Set after setSpriteFrame, which clears the name. The frame-name overload below follows the
    // same order.
    imageName_ = imageFile;
    return true;
}

bool Sprite::initWithSpriteFrameName(const std::string& frameName) { return setSpriteFrame(frameName); }

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!frame) return false;
    setSpriteFrame(frame);
    return true;
}

bool Sprite::setSpriteFrame(const std::string& frameName) {
    SpriteFrame* f = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    // An unknown name leaves the current frame, name and size as they were.
    if (!f) return false;
    setSpriteFrame(f);
    imageName_ = frameName;
    return true;
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    noteChange();
    frame_ = frame;
    imageName_.clear();
    // This replaces a content size set by hand, so such a size has to be set again after each
    // change of frame. A null frame empties the sprite and gives it size zero.
    setContentSize(frame ? frame->getOriginalSize() : Size());
}

void Sprite::draw(Renderer& renderer, const AffineTransform& m, float opacity, const Color3B& color) {
    if (!frame_ || !frame_->getTexture()) return;
    Texture2D* tex = frame_->getTexture();
    const Rect& r = frame_->getRect();  // as stored
    bool rot = frame_->isRotated();
    // A rotated frame has width and height swapped in the texture, so they are swapped back here.
    float tw = rot ? r.size.height : r.size.width;  // the trimmed image upright
    float th = rot ? r.size.width : r.size.height;
    const Size& cs = getContentSize();
    const Size& orig = frame_->getOriginalSize();
    // The original size maps onto the content size (they differ only when
    // someone set a content size by hand).
    float sx = orig.width > 0 ? cs.width / orig.width : 1, sy = orig.height > 0 ? cs.height / orig.height : 1;
    // The offset runs from the centre of the original image to the centre of the trimmed one. For
    // a 100 x 50 original with offset (5, -3) and a 40 x 20 trimmed part, the centre is (55, 22)
    // and the quad spans x 35 to 75 and y 12 to 32.
    float cx = (orig.width / 2 + frame_->getOffset().x) * sx, cy = (orig.height / 2 + frame_->getOffset().y) * sy;
    float x0 = cx - tw / 2 * sx, x1 = cx + tw / 2 * sx, y0 = cy - th / 2 * sy, y1 = cy + th / 2 * sy;

    float iw = float(tex->getPixelsWide()), ih = float(tex->getPixelsHigh());
    // Texture rows count downwards while node space counts upwards, so v1, the larger value,
    // belongs to the bottom edge of an upright image.
    float u0 = r.minX() / iw, u1 = r.maxX() / iw, v0 = r.minY() / ih, v1 = r.maxY() / ih;
    // Texture corners of the upright image: bottom-left, bottom-right, top-right, top-left.
    Vec2 uv[4];
    if (!rot) {
        uv[0] = {u0, v1}; uv[1] = {u1, v1}; uv[2] = {u1, v0}; uv[3] = {u0, v0};
    } else {
        // Stored turned a quarter clockwise: the image's top edge runs down the right side.
        uv[0] = {u0, v0}; uv[1] = {u0, v1}; uv[2] = {u1, v1}; uv[3] = {u1, v0};
    }
    // Clamping keeps the cast within 0 to 255, and adding 0.5 rounds: opacity 0.5 becomes 128.
    Color4B c{color.r, color.g, color.b, uint8_t(std::clamp(opacity, 0.0f, 1.0f) * 255 + 0.5f)};
    // Each corner is transformed on its own, so a rotated or skewed node draws correctly. The
    // corners run round the quad in the same order as uv.
    Vec2 p[4] = {m.apply({x0, y0}), m.apply({x1, y0}), m.apply({x1, y1}), m.apply({x0, y1})};
    // Corners 0, 1, 2 and 0, 2, 3 form two triangles that share a diagonal.
    Vertex2D v[6] = {{p[0], c, uv[0]}, {p[1], c, uv[1]}, {p[2], c, uv[2]},
                     {p[0], c, uv[0]}, {p[2], c, uv[2]}, {p[3], c, uv[3]}};
    renderer.drawTriangles(tex, v, 6);
}

}  // namespace engine
