// Sprites from image files and from plist atlases; missing and damaged
// assets give empty results and one message, never a crash.
#include <gtest/gtest.h>

#include "engine/core/Ref.h"
#include "engine/nodes/Sprite.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"
#include "engine/platform/Renderer.h"
#include "engine/platform/Texture.h"
#include "platform_fixtures.h"

using namespace engine;
using platform_test::TempDir;

namespace {

// atlas.png, 64 x 32:
//  "a.png"  x 0..32: red, untrimmed 32 x 32
//  "r.png"  x 32..40, y 0..16: stored turned a quarter clockwise; upright it
//           is 16 wide and 8 high, green in its top half, blue below
//  "t.png"  x 48..56, y 0..8: white, trimmed from 32 x 32, offset (4, -4)
const char* kPlist = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>frames</key><dict>
    <key>a.png</key><dict>
      <key>frame</key><string>{{0,0},{32,32}}</string><key>offset</key><string>{0,0}</string>
      <key>rotated</key><false/><key>sourceSize</key><string>{32,32}</string></dict>
    <key>r.png</key><dict>
      <key>frame</key><string>{{32,0},{16,8}}</string><key>offset</key><string>{0,0}</string>
      <key>rotated</key><true/><key>sourceSize</key><string>{16,8}</string></dict>
    <key>t.png</key><dict>
      <key>frame</key><string>{{48,0},{8,8}}</string><key>offset</key><string>{4,-4}</string>
      <key>rotated</key><false/><key>sourceSize</key><string>{32,32}</string></dict>
  </dict>
  <key>metadata</key><dict><key>format</key><integer>2</integer>
    <key>textureFileName</key><string>atlas.png</string></dict>
</dict></plist>)";

// Gives each test a fresh asset folder with atlas.png, its atlas.plist and the single-colour
// plain.png. The asset folder, both caches and the record of messages are shared by the whole
// process, so SetUp redirects or resets them and TearDown empties the caches and restores the
// folder. Tests load a sprite, draw it with drawBig and compare single pixels read by at.
class SpriteTest : public ::testing::Test {
protected:
    void SetUp() override {
        Image img(64, 32);
        // Fills a rectangle whose x1 and y1 are excluded, with rows counted from the top of the
        // image. The colour is written as 0xRRGGBBAA.
        auto put = [&](int x0, int y0, int x1, int y1, uint32_t c) {
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x) {
                    uint8_t* p = img.pixel(x, y);
                    // The highest byte goes first: 0xff0000ff becomes 255, 0, 0, 255, an opaque
                    // red.
                    p[0] = uint8_t(c >> 24), p[1] = uint8_t(c >> 16), p[2] = uint8_t(c >> 8), p[3] = uint8_t(c);
                }
        };
        put(0, 0, 32, 32, 0xff0000ff);
        put(32, 0, 36, 16, 0x0000ffff);  // left of the stored region: the image's bottom
        put(36, 0, 40, 16, 0x00ff00ff);  // right: the image's top
        put(48, 0, 56, 8, 0xffffffff);
        platform_test::savePng(img, dir_.file("atlas.png"));
        platform_test::savePng(platform_test::solidImage(10, 20, 0x336699ff), dir_.file("plain.png"));
        dir_.write("atlas.plist", kPlist);
        saved_ = FileUtils::getInstance()->getAssetsDirectory();
        FileUtils::getInstance()->setAssetsDirectory(dir_.path());
        resetLogOnce();
    }
    void TearDown() override {
        // The caches would otherwise carry this test's frames and textures into the next one,
        // which uses the same file names for new files.
        SpriteFrameCache::getInstance()->removeAll();
        TextureCache::getInstance()->removeAll();
        drainAutoreleasePool();
        FileUtils::getInstance()->setAssetsDirectory(saved_);
    }

    // Draws `s` with its bottom left at (0, 0), 10 pixels a unit, and returns the frame.
    Image drawBig(Sprite* s) {
        // At 10 pixels a unit this shows 40 x 40 units, enough for the 32 x 32 frames with a
        // margin to check for stray pixels.
        auto r = makeOffscreenRenderer(400, 400);
        r->setViewport(10, 400, 400);
        // Opaque black, so a place where nothing was drawn reads as 0x000000ff.
        r->beginFrame({0, 0, 0, 255});
        // Sprites start with their anchor in the middle; moving it puts the bottom left corner on
        // the origin. The change stays on the sprite after the call.
        s->setAnchorPoint({0, 0});
        s->visit(*r, AffineTransform::identity(), 1.0f, Color3B::WHITE);
        r->endFrame();
        Image img;
        r->readPixels(img);
        return img;
    }
    static uint32_t at(const Image& img, float ux, float uy) {  // design units, y up
        // Image rows run downwards, so y is flipped: in the 400 pixel frame, unit (8, 6) is column
        // 80 and row 399 - 60 = 339.
        const uint8_t* p = img.pixel(int(ux * 10), img.height - 1 - int(uy * 10));
        return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
    }

    TempDir dir_;
    std::string saved_;
};

TEST_F(SpriteTest, AtlasFramesKeepRectRotationOffsetAndSourceSize) {
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    ASSERT_TRUE(cache->addSpriteFramesWithFile("atlas.plist"));
    EXPECT_TRUE(cache->isPlistLoaded("atlas.plist"));
    EXPECT_EQ(cache->frameNames(), (std::vector<std::string>{"a.png", "r.png", "t.png"}));

    SpriteFrame* r = cache->getSpriteFrameByName("r.png");
    ASSERT_NE(r, nullptr);
    EXPECT_TRUE(r->isRotated());
    // The plist gives the upright size {16,8}; the region really taken up in the atlas is x 32..40
    // and y 0..16, so the two sides are swapped.
    EXPECT_EQ(r->getRect().size, Size(8, 16)) << "stored size, turned";
    EXPECT_EQ(r->getOriginalSize(), Size(16, 8));
    SpriteFrame* t = cache->getSpriteFrameByName("t.png");
    EXPECT_EQ(t->getOffset(), Vec2(4, -4));

    Ptr<Sprite> s = Sprite::createWithSpriteFrameName("t.png");
    EXPECT_EQ(s->getContentSize(), Size(32, 32)) << "the untrimmed size";
    EXPECT_EQ(s->getImageName(), "t.png");
    EXPECT_EQ(s->getAnchorPoint(), Vec2(0.5f, 0.5f));
}

TEST_F(SpriteTest, FramesDrawWhereTheirImageWas) {
    ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("atlas.plist"));
    // The rotated frame is drawn upright: green on top, blue below.
    Ptr<Sprite> r = Sprite::createWithSpriteFrameName("r.png");
    Image img = drawBig(r.get());
    // Upright, the frame covers x 0..16 and y 0..8. Height 6 lies in the top half and height 2 in
    // the bottom half.
    EXPECT_EQ(at(img, 8, 6), 0x00ff00ffu);
    EXPECT_EQ(at(img, 8, 2), 0x0000ffffu);
    // Half a unit inside the top right corner. A frame drawn as stored, only 8 wide, would leave
    // this point black.
    EXPECT_EQ(at(img, 15.5f, 7.5f), 0x00ff00ffu);
    EXPECT_EQ(at(img, 17, 4), 0x000000ffu) << "16 wide";

    // The trimmed frame sits at its offset inside the 32 x 32 original: x 20 +/- 4, y 12 +/- 4.
    Ptr<Sprite> t = Sprite::createWithSpriteFrameName("t.png");
    // The middle of the original is (16, 16); adding the offset (4, -4) gives (20, 12), and half
    // of the 8 x 8 frame reaches 4 each way, so white covers x 16..24 and y 8..16.
    img = drawBig(t.get());
    EXPECT_EQ(at(img, 20, 12), 0xffffffffu);
    EXPECT_EQ(at(img, 16.5f, 8.5f), 0xffffffffu);
    // This point and the next two lie just beyond the top, left and right edges, so a frame that
    // is shifted or stretched to the full size fails.
    EXPECT_EQ(at(img, 16, 16.5f), 0x000000ffu);
    EXPECT_EQ(at(img, 15, 12), 0x000000ffu);
    EXPECT_EQ(at(img, 25, 12), 0x000000ffu);

    // Switching frames changes image and size.
    EXPECT_TRUE(t->setSpriteFrame("a.png"));
    EXPECT_EQ(t->getContentSize(), Size(32, 32));
    // Both frames have a 32 x 32 original, so the size alone cannot show the switch. This corner
    // is black with t.png and red with a.png.
    EXPECT_EQ(at(drawBig(t.get()), 2, 30), 0xff0000ffu);
}

TEST_F(SpriteTest, ImageFileSpriteHasTheImageSize) {
    Ptr<Sprite> s = Sprite::create("plain.png");
    EXPECT_EQ(s->getContentSize(), Size(10, 20));
    EXPECT_EQ(s->getImageName(), "plain.png");
    EXPECT_EQ(at(drawBig(s.get()), 5, 10), 0x336699ffu);
}

TEST_F(SpriteTest, MissingImageOrFrameGivesAnEmptySpriteAndOneMessage) {
    ::testing::internal::CaptureStderr();
    Ptr<Sprite> a = Sprite::create("nothing.png");
    Ptr<Sprite> b = Sprite::create("nothing.png");
    Ptr<Sprite> c = Sprite::createWithSpriteFrameName("no_frame.png");
    std::string log = ::testing::internal::GetCapturedStderr();
    // Creation gives a usable sprite even when the asset is missing, so callers can size and draw
    // it without a null check.
    for (Sprite* s : {a.get(), b.get(), c.get()}) {
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->getContentSize(), Size(0, 0));
        EXPECT_EQ(s->getSpriteFrame(), nullptr);
        drawBig(s);  // draws nothing, does not crash
    }
    EXPECT_NE(log.find("nothing.png"), std::string::npos);
    EXPECT_EQ(log.find("nothing.png"), log.rfind("nothing.png")) << "said once: " << log;
    EXPECT_NE(log.find("no_frame.png"), std::string::npos);
    auto missing = missingAssets();
    // Three sprites failed, but nothing.png counts once, which leaves two names.
    EXPECT_EQ(missing.size(), 2u);

    Ptr<Sprite> d = Sprite::create("plain.png");
    EXPECT_FALSE(d->setSpriteFrame("no_frame.png"));
    EXPECT_EQ(d->getImageName(), "plain.png") << "a failed switch keeps the image";
}

// Most cases change one detail of the good plist, so the failure can be traced to that detail.
// Each must load nothing and name both the plist and the cause.
TEST_F(SpriteTest, DamagedAtlasLoadsNoFramesAndSaysWhy) {
    struct Case { const char* what; std::string plist; const char* cause; };
    std::string good = kPlist;
    // Changes the first occurrence in a copy of the good plist. The searched text must be in
    // kPlist: otherwise find gives npos and replace throws.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string s = good;
        s.replace(s.find(from), from.size(), to);
        return s;
    };
    // In "outside", x 60 plus width 8 is 68, past the atlas width of 64. In "rotated outside", the
    // {40,8} frame is stored 8 wide and 40 high, past the height of 32. In the last case the
    // inserted string becomes the value of a.png and the dict after it has no key.
    const Case cases[] = {
        {"not XML", "<plist><dict><key>frames", "not a valid plist"},
        {"no frames", "<plist><dict><key>other</key><dict/></dict></plist>", "no frames"},
        {"bad rect", replaced("{{0,0},{32,32}}", "{{0,0},{32"), "a.png"},
        {"outside", replaced("{{48,0},{8,8}}", "{{60,0},{8,8}}"), "outside"},
        {"rotated outside", replaced("{{32,0},{16,8}}", "{{32,0},{40,8}}"), "outside"},
        {"no texture", replaced("atlas.png</string>", "gone.png</string>"), "gone.png"},
        {"entry not a dict", replaced("<key>a.png</key><dict>", "<key>a.png</key><string/><dict>"), "a.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case uses the name bad.plist again, so messages and caches of the case before must
        // not hide or satisfy what is checked here.
        resetLogOnce();
        SpriteFrameCache::getInstance()->removeAll();
        TextureCache::getInstance()->removeAll();
        dir_.write("bad.plist", c.plist);
        ::testing::internal::CaptureStderr();
        bool ok = SpriteFrameCache::getInstance()->addSpriteFramesWithFile("bad.plist");
        std::string log = ::testing::internal::GetCapturedStderr();
        EXPECT_FALSE(ok);
        // Where only t.png is wrong, a.png and r.png are good entries, yet they must not be kept
        // either.
        EXPECT_TRUE(SpriteFrameCache::getInstance()->frameNames().empty()) << "all or nothing";
        EXPECT_FALSE(SpriteFrameCache::getInstance()->isPlistLoaded("bad.plist"));
        EXPECT_NE(log.find("bad.plist"), std::string::npos) << log;
        EXPECT_NE(log.find(c.cause), std::string::npos) << log;
    }
    resetLogOnce();
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("absent.plist"));
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("absent.plist"), std::string::npos);
}

// This format names the same data differently: textureRect, spriteOffset, spriteSourceSize and
// textureRotated take the place of frame, offset, sourceSize and rotated.
TEST_F(SpriteTest, Format3KeysAreRead) {
    dir_.write("f3.plist", R"(<plist><dict><key>frames</key><dict>
      <key>x.png</key><dict><key>textureRect</key><string>{{0,0},{8,8}}</string>
      <key>spriteOffset</key><string>{1,2}</string><key>spriteSourceSize</key><string>{10,12}</string>
      <key>textureRotated</key><false/></dict></dict>
      <key>metadata</key><dict><key>format</key><integer>3</integer>
      <key>textureFileName</key><string>atlas.png</string></dict></dict></plist>)");
    ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("f3.plist"));
    SpriteFrame* f = SpriteFrameCache::getInstance()->getSpriteFrameByName("x.png");
    ASSERT_NE(f, nullptr);
    // The offset and size differ from zero and from the 8 x 8 rect, so a reader that missed these
    // keys and fell back on either would be noticed.
    EXPECT_EQ(f->getOffset(), Vec2(1, 2));
    EXPECT_EQ(f->getOriginalSize(), Size(10, 12));
}

}  // namespace
