// The offscreen renderer: design units to pixels (origin bottom left, y up),
// textures the right way up, clipping, letterbox bars, PNG output, and big
// textured quads drawn without tearing.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "engine/core/Ref.h"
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

// Textures are made autoreleased; no frame loop drains them here.
class RenderTest : public ::testing::Test {
protected:
    void TearDown() override { drainAutoreleasePool(); }
};

// A 100 x 200 pixel frame: 1000 design units wide, so 10 units a pixel.
class OffscreenTest : public RenderTest {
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

// Big textured quads: software triangle filling overflows on large triangles
// of large textures, so these check every pixel of quads well past that size
// against the texture they show.

constexpr int kCell = 50;  // texels

Color4B cellColour(int cx, int cy) {
    return {uint8_t(cx * 37 % 256), uint8_t(cy * 59 % 256), uint8_t((cx + cy) % 2 ? 255 : 0), 255};
}

// A side x side texture of 50-texel cells, each a colour of its own.
Image cellImage(int side) {
    Image img(side, side);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            Color4B c = cellColour(x / kCell, y / kCell);
            uint8_t* p = img.pixel(x, y);
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
    return img;
}

struct BigQuad {
    const char* name;  // also the test's name
    int textureSide;
    Rect frame;      // texels of the texture shown (top left origin)
    Vec2 centre;     // pixels, y up
    float side;      // pixels
    float degrees;   // turned anticlockwise
    Color4B tint;    // colour and opacity
    std::optional<Rect> clip;
};

class BigQuadTest : public RenderTest, public ::testing::WithParamInterface<BigQuad> {};

TEST_P(BigQuadTest, EveryPixelShowsItsTexel) {
    const BigQuad& q = GetParam();
    const int W = 1536, H = 2048;
    const Color4B bg{40, 40, 40, 255};
    auto r = makeOffscreenRenderer(W, H);
    r->setViewport(1, W, H);  // design units are pixels
    Ptr<Texture2D> tex = Texture2D::createWithImage(cellImage(q.textureSide));
    const float rad = q.degrees * float(M_PI) / 180, c = std::cos(rad), s = std::sin(rad);
    auto corner = [&](float x, float y) {  // x, y in -1..1 across the quad
        float hx = x * q.side / 2, hy = y * q.side / 2;
        return Vec2{q.centre.x + hx * c - hy * s, q.centre.y + hx * s + hy * c};
    };
    const float t = float(q.textureSide);
    const float u0 = q.frame.minX() / t, u1 = q.frame.maxX() / t, v0 = q.frame.minY() / t, v1 = q.frame.maxY() / t;
    Vertex2D v[6] = {{corner(-1, -1), q.tint, {u0, v1}}, {corner(1, -1), q.tint, {u1, v1}},
                     {corner(1, 1), q.tint, {u1, v0}},   {corner(-1, -1), q.tint, {u0, v1}},
                     {corner(1, 1), q.tint, {u1, v0}},   {corner(-1, 1), q.tint, {u0, v0}}};
    r->beginFrame(bg);
    if (q.clip) r->pushClip(*q.clip);
    r->drawTriangles(tex.get(), v, 6);
    if (q.clip) r->popClip();
    r->endFrame();
    Image shot;
    ASSERT_TRUE(r->readPixels(shot));

    int wrong = 0, checked = 0;
    for (int py = 0; py < H; ++py)
        for (int px = 0; px < W; ++px) {
            // The pixel's centre in the quad's own axes, 0..1 (y up), then in texels.
            float dx = px + 0.5f - q.centre.x, dy = float(H) - (py + 0.5f) - q.centre.y;
            float a = (dx * c + dy * s) / q.side + 0.5f, b = (-dx * s + dy * c) / q.side + 0.5f;
            const float margin = 2 / q.side;  // edge pixels may go either way
            bool inside = a > margin && a < 1 - margin && b > margin && b < 1 - margin;
            bool outside = a < -margin || a > 1 + margin || b < -margin || b > 1 + margin;
            if (q.clip) {
                float y = float(H) - (py + 0.5f);
                bool inClip = px + 0.5f > q.clip->minX() + 1 && px + 0.5f < q.clip->maxX() - 1 &&
                              y > q.clip->minY() + 1 && y < q.clip->maxY() - 1;
                bool outClip = px + 0.5f < q.clip->minX() - 1 || px + 0.5f > q.clip->maxX() + 1 ||
                               y < q.clip->minY() - 1 || y > q.clip->maxY() + 1;
                if (outClip) inside = false, outside = true;
                else if (!inClip) inside = false;
            }
            Color4B want = bg;
            if (inside) {
                float tx = q.frame.minX() + a * q.frame.size.width, ty = q.frame.maxY() - b * q.frame.size.height;
                float fx = std::fmod(tx, float(kCell)), fy = std::fmod(ty, float(kCell));
                if (fx < 2 || fx > kCell - 2 || fy < 2 || fy > kCell - 2) continue;  // on a cell's border
                Color4B texel = cellColour(int(tx) / kCell, int(ty) / kCell);
                float alpha = q.tint.a / 255.0f;
                auto blend = [&](uint8_t tc, uint8_t tint, uint8_t back) {
                    return uint8_t(std::lround(tc * tint / 255.0f * alpha + back * (1 - alpha)));
                };
                want = {blend(texel.r, q.tint.r, bg.r), blend(texel.g, q.tint.g, bg.g), blend(texel.b, q.tint.b, bg.b),
                        255};
            } else if (!outside) {
                continue;
            }
            const uint8_t* p = shot.pixel(px, py);
            ++checked;
            if (std::abs(p[0] - want.r) > 3 || std::abs(p[1] - want.g) > 3 || std::abs(p[2] - want.b) > 3) {
                if (++wrong <= 5)
                    ADD_FAILURE() << q.name << ": pixel " << px << "," << py << " is " << int(p[0]) << ","
                                  << int(p[1]) << "," << int(p[2]) << ", not " << int(want.r) << "," << int(want.g)
                                  << "," << int(want.b);
            }
        }
    EXPECT_EQ(wrong, 0) << q.name << ": of " << checked << " pixels";
    EXPECT_GT(checked, W * H / 2);
}

const Color4B kWhite{255, 255, 255, 255};

INSTANTIATE_TEST_SUITE_P(
    OffscreenTest, BigQuadTest,
    ::testing::Values(
        BigQuad{"ScaledUpTo1400Pixels", 1000, {0, 0, 1000, 1000}, {768, 1024}, 1400, 0, kWhite, {}},
        BigQuad{"Turned30Degrees", 1000, {0, 0, 1000, 1000}, {768, 1024}, 1100, 30, kWhite, {}},
        BigQuad{"FarCornerFrameOfA2048Atlas", 2048, {1024, 1024, 1000, 1000}, {768, 1024}, 900, 0,
                kWhite, {}},
        BigQuad{"TintedOrangeAtHalfOpacity", 1000, {0, 0, 1000, 1000}, {768, 1024}, 1400, 0, {255, 128, 0, 128},
                {}},
        BigQuad{"TurnedAndClippedToABand", 1000, {0, 0, 1000, 1000}, {768, 1024}, 1400, 10, kWhite,
                Rect{100, 700, 1300, 500}}),
    [](const ::testing::TestParamInfo<BigQuad>& info) { return std::string(info.param.name); });

TEST_F(RenderTest, BigQuadVertexColoursBlendAcrossTheWholeQuad) {
    // A white texture under a tint from black on the left to white on the
    // right, 1500 pixels wide: each piece a big quad is cut into must carry
    // the colour of its own place.
    auto r = makeOffscreenRenderer(1536, 2048);
    r->setViewport(1, 1536, 2048);
    Ptr<Texture2D> tex = Texture2D::createWithImage(platform_test::solidImage(1000, 1000, 0xffffffff));
    const float x0 = 0, x1 = 1500, y0 = 100, y1 = 1900;
    const Color4B black{0, 0, 0, 255}, white{255, 255, 255, 255};
    Vertex2D v[6] = {{{x0, y0}, black, {0, 1}}, {{x1, y0}, white, {1, 1}}, {{x1, y1}, white, {1, 0}},
                     {{x0, y0}, black, {0, 1}}, {{x1, y1}, white, {1, 0}}, {{x0, y1}, black, {0, 0}}};
    r->beginFrame({0, 0, 255, 255});
    r->drawTriangles(tex.get(), v, 6);
    r->endFrame();
    Image img;
    ASSERT_TRUE(r->readPixels(img));
    int wrong = 0;
    for (int py = 2048 - 1898; py < 2048 - 102; ++py)
        for (int px = 2; px < 1498; ++px) {
            float want = (px + 0.5f - x0) / (x1 - x0) * 255;
            const uint8_t* p = img.pixel(px, py);
            if ((std::abs(p[0] - want) > 3 || p[0] != p[1] || p[1] != p[2]) && ++wrong <= 5)
                ADD_FAILURE() << "pixel " << px << "," << py << ": " << int(p[0]) << "," << int(p[1]) << ","
                              << int(p[2]) << ", not grey " << want;
        }
    EXPECT_EQ(wrong, 0);
}

TEST_F(RenderTest, TexturesOutliveTheirRenderer) {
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
