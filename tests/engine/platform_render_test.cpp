// The offscreen renderer: design units to pixels (origin bottom left, y up),
// textures the right way up, clipping, letterbox bars and PNG output.
#include <gtest/gtest.h>

#include "engine/platform/Renderer.h"
#include "engine/platform/Texture.h"
#include "platform_fixtures.h"

using namespace engine;
using platform_test::TempDir;

namespace {

uint32_t at(const Image& img, int x, int y) {
    const uint8_t* p = img.pixel(x, y);
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

void fill(Renderer& r, const Rect& rect, Color4B c, Texture2D* tex = nullptr) {
    Vertex2D v[6] = {{{rect.minX(), rect.minY()}, c, {0, 1}}, {{rect.maxX(), rect.minY()}, c, {1, 1}},
                     {{rect.maxX(), rect.maxY()}, c, {1, 0}}, {{rect.minX(), rect.minY()}, c, {0, 1}},
                     {{rect.maxX(), rect.maxY()}, c, {1, 0}}, {{rect.minX(), rect.maxY()}, c, {0, 0}}};
    r.drawTriangles(tex, v, 6);
}

constexpr uint32_t kBlack = 0x000000ff, kRed = 0xff0000ff;

// A 100 x 200 pixel frame: 1000 design units wide, so 10 units a pixel.
class OffscreenTest : public ::testing::Test {
protected:
    std::unique_ptr<Renderer> r = makeOffscreenRenderer(100, 200);
    Image frame() {
        Image img;
        EXPECT_TRUE(r->readPixels(img));
        return img;
    }
};

TEST_F(OffscreenTest, DesignRectLandsAtItsPixelsWithYUp) {
    EXPECT_FLOAT_EQ(r->designToPixelScale(), 0.1f);
    r->beginFrame({0, 0, 0, 255});
    fill(*r, {100, 100, 200, 300}, {255, 0, 0, 255});  // pixels x 10..30, y from the bottom 10..40
    r->endFrame();
    Image img = frame();
    ASSERT_EQ(img.width, 100);
    ASSERT_EQ(img.height, 200);
    EXPECT_EQ(at(img, 20, 200 - 25), kRed);
    EXPECT_EQ(at(img, 11, 200 - 11), kRed);
    EXPECT_EQ(at(img, 29, 200 - 39), kRed);
    EXPECT_EQ(at(img, 20, 200 - 45), kBlack) << "above the rect";
    EXPECT_EQ(at(img, 20, 200 - 5), kBlack) << "below the rect";
    EXPECT_EQ(at(img, 35, 200 - 25), kBlack) << "right of the rect";
}

TEST_F(OffscreenTest, TextureIsDrawnUprightAndTintedByTheVertexColour) {
    // Quadrants of a 4 x 4 texture: red top left, green top right, blue
    // bottom left, white bottom right.
    Image img(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            bool right = x >= 2, bottom = y >= 2;
            uint8_t* p = img.pixel(x, y);
            p[0] = (!right && !bottom) || (right && bottom) ? 255 : 0;
            p[1] = right ? 255 : 0;
            p[2] = bottom ? 255 : 0;
            p[3] = 255;
        }
    Ptr<Texture2D> tex = Texture2D::createWithImage(img);
    r->beginFrame({0, 0, 0, 255});
    fill(*r, {0, 0, 1000, 2000}, {255, 255, 255, 255}, tex.get());
    r->endFrame();
    Image shot = frame();
    EXPECT_EQ(at(shot, 5, 5), 0xff0000ff);
    EXPECT_EQ(at(shot, 95, 5), 0x00ff00ff);
    EXPECT_EQ(at(shot, 5, 195), 0x0000ffff);
    EXPECT_EQ(at(shot, 95, 195), 0xffffffff);

    r->beginFrame({0, 0, 0, 255});
    fill(*r, {0, 0, 1000, 2000}, {255, 0, 0, 128}, tex.get());  // red tint, half alpha
    r->endFrame();
    Image tinted = frame();
    const uint8_t* p = tinted.pixel(95, 195);
    EXPECT_NEAR(p[0], 128, 2);
    EXPECT_EQ(p[1], 0);
    EXPECT_EQ(p[2], 0);
}

TEST_F(OffscreenTest, ClipsNestAndIntersect) {
    r->beginFrame({0, 0, 0, 255});
    r->pushClip({0, 0, 500, 2000});     // left half
    r->pushClip({250, 1000, 1000, 1000});  // intersected: x 250..500, upper half
    fill(*r, {0, 0, 1000, 2000}, {255, 0, 0, 255});
    r->popClip();
    r->pushClip({600, 0, 100, 100});
    r->popClip();
    r->popClip();
    r->endFrame();
    Image img = frame();
    EXPECT_EQ(at(img, 35, 50), kRed);
    EXPECT_EQ(at(img, 20, 50), kBlack);
    EXPECT_EQ(at(img, 60, 50), kBlack);
    EXPECT_EQ(at(img, 35, 150), kBlack) << "lower half";

    // An empty intersection draws nothing at all.
    r->beginFrame({0, 0, 0, 255});
    r->pushClip({0, 0, 100, 100});
    r->pushClip({500, 500, 100, 100});
    fill(*r, {0, 0, 1000, 2000}, {255, 0, 0, 255});
    r->popClip();
    r->popClip();
    r->endFrame();
    img = frame();
    for (int y = 0; y < 200; y += 10)
        for (int x = 0; x < 100; x += 10) ASSERT_EQ(at(img, x, y), kBlack) << x << "," << y;
}

TEST_F(OffscreenTest, LetterboxKeepsDrawingOutOfTheBars) {
    // A 1000 x 1000 scene in the 100 x 200 frame: 0.1 a unit, bars of 50 pixels at top and bottom.
    r->setViewport(0.1f, 100, 200, 0, 50);
    r->beginFrame({0, 0, 255, 255});
    fill(*r, {-500, -500, 2000, 3000}, {255, 0, 0, 255});
    r->endFrame();
    Image img = frame();
    EXPECT_EQ(at(img, 50, 20), kBlack);
    EXPECT_EQ(at(img, 50, 180), kBlack);
    EXPECT_EQ(at(img, 50, 100), kRed);
    r->beginFrame({0, 0, 255, 255});
    r->endFrame();
    EXPECT_EQ(at(frame(), 50, 100), 0x0000ffffu) << "the clear colour fills the game's area";
}

TEST_F(OffscreenTest, FrameSavesAsPngAndReadsBack) {
    TempDir dir;
    r->beginFrame({0, 0, 0, 255});
    fill(*r, {100, 100, 200, 300}, {255, 0, 0, 255});
    r->endFrame();
    std::string error;
    ASSERT_TRUE(frame().savePng(dir.file("shot.png"), error)) << error;
    Image back;
    ASSERT_TRUE(Image::loadPng(dir.file("shot.png"), back, error)) << error;
    EXPECT_EQ(back.width, 100);
    EXPECT_EQ(at(back, 20, 175), kRed);
    EXPECT_EQ(at(back, 50, 100), kBlack);

    EXPECT_FALSE(Image::loadPng(dir.file("absent.png"), back, error));
    EXPECT_NE(error.find("absent.png"), std::string::npos);
    dir.write("broken.png", "\x89PNG broken");
    EXPECT_FALSE(Image::loadPng(dir.file("broken.png"), back, error));
    EXPECT_NE(error.find("broken.png"), std::string::npos);
}

TEST(Textures, OutliveTheirRenderer) {
    Ptr<Texture2D> tex = Texture2D::createWithImage(platform_test::solidImage(4, 4, 0xffffffff));
    {
        auto r = makeOffscreenRenderer(10, 10);
        r->beginFrame({0, 0, 0, 255});
        fill(*r, {0, 0, 1000, 1000}, {255, 255, 255, 255}, tex.get());
        r->endFrame();
    }
    // Drawn again by a new renderer: the old handle is gone, a new one is made.
    auto r = makeOffscreenRenderer(10, 10);
    r->beginFrame({0, 0, 0, 255});
    fill(*r, {0, 0, 1000, 1000}, {255, 255, 255, 255}, tex.get());
    r->endFrame();
    Image img;
    ASSERT_TRUE(r->readPixels(img));
    EXPECT_EQ(at(img, 5, 5), 0xffffffffu);
}

}  // namespace
