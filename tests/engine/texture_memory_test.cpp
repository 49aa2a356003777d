// Art in a window costs what the window shows: held at the window's scale
// (sizes in texels unchanged), read again sharper when the window grows, its
// pixels let go once a window's renderer has them, and images no scene uses
// dropped beyond a bound.
#include <gtest/gtest.h>

#include "engine/core/Ref.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Renderer.h"
#include "engine/platform/Texture.h"
#include "platform_fixtures.h"

using namespace engine;
using platform_test::TempDir;

namespace {

// Uploads by taking note; keeps its own copy, as a window's GPU renderer does.
class UploadingRenderer : public Renderer {
public:
    int uploads = 0, lastWidth = 0;
    void setViewport(float, int, int, int, int) override {}
    void beginFrame(const Color4B&) override {}
    void drawTriangles(Texture2D*, const Vertex2D*, int) override {}
    void pushClip(const Rect&) override {}
    void popClip() override {}
    void endFrame() override {}
    void* createNativeTexture(const Image& image) override {
        ++uploads;
        lastWidth = image.width;
        return image.empty() ? nullptr : this;
    }
    void destroyNativeTexture(void*) override {}
    bool dropsPixelsAfterUpload() const override { return true; }
    float designToPixelScale() const override { return 1; }
    ~UploadingRenderer() override { Texture2D::forgetRenderer(*this); }
};

class TextureMemory : public ::testing::Test {
protected:
    void SetUp() override {
        assets_ = FileUtils::getInstance()->getAssetsDirectory();
        FileUtils::getInstance()->setAssetsDirectory(dir.path());
        // A half-red, half-blue image: scaling must keep where its colours are.
        Image img = platform_test::solidImage(400, 200, 0xff0000ff);
        for (int y = 0; y < 200; ++y)
            for (int x = 200; x < 400; ++x) {
                uint8_t* p = img.pixel(x, y);
                p[0] = 0, p[2] = 255;
            }
        platform_test::savePng(img, dir.file("art.png"));
        for (const char* name : {"a.png", "b.png", "c.png"})
            platform_test::savePng(platform_test::solidImage(256, 256, 0xffffffff), dir.file(name));
    }
    void TearDown() override {
        cache()->removeAll();
        cache()->setArtScale(1);
        FileUtils::getInstance()->setAssetsDirectory(assets_);
        drainAutoreleasePool();
    }
    static TextureCache* cache() { return TextureCache::getInstance(); }

    TempDir dir;
    std::string assets_;
};

TEST_F(TextureMemory, ArtIsHeldAtTheWindowsScaleAndKeepsItsSizeInTexels) {
    cache()->setArtScale(0.5f);
    Texture2D* t = cache()->addImage("art.png");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->getPixelsWide(), 400);  // frames and sprites measure in the art's own texels
    EXPECT_EQ(t->getPixelsHigh(), 200);
    const Image& held = t->getImage();
    EXPECT_EQ(held.width, 200);
    EXPECT_EQ(held.height, 100);
    EXPECT_EQ(held.pixel(10, 50)[0], 255) << "the red half stays red";
    EXPECT_EQ(held.pixel(190, 50)[2], 255) << "the blue half stays blue";
    EXPECT_EQ(held.pixel(190, 50)[3], 255);
}

TEST_F(TextureMemory, AGrowingWindowReadsTheArtAgainSharperInTheSameTexture) {
    cache()->setArtScale(0.25f);
    Ptr<Texture2D> t(cache()->addImage("art.png"));
    UploadingRenderer r;
    t->nativeHandle(r);
    EXPECT_EQ(r.lastWidth, 100);
    cache()->setArtScale(0.75f);
    EXPECT_EQ(cache()->addImage("art.png"), t.get()) << "whatever draws it keeps its texture";
    t->nativeHandle(r);
    EXPECT_EQ(r.uploads, 2);
    EXPECT_EQ(r.lastWidth, 300);
    cache()->setArtScale(0.5f);  // a smaller window again: the sharper art stays
    t->nativeHandle(r);
    EXPECT_EQ(r.uploads, 2);
    EXPECT_FLOAT_EQ(t->getArtScale(), 0.75f);
}

TEST_F(TextureMemory, PixelsGoOnceAWindowHasThemAndComeBackWhenAsked) {
    Ptr<Texture2D> t(cache()->addImage("art.png"));
    EXPECT_EQ(t->memoryBytes(), 400u * 200 * 4);
    {
        UploadingRenderer window;
        EXPECT_NE(t->nativeHandle(window), nullptr);
        EXPECT_EQ(t->memoryBytes(), 0u);
        EXPECT_EQ(t->nativeHandle(window), &window) << "drawn again without a second upload";
        EXPECT_EQ(window.uploads, 1);
    }
    // A renderer made later (a screenshot) gets the art read again.
    UploadingRenderer next;
    EXPECT_NE(t->nativeHandle(next), nullptr);
    EXPECT_EQ(next.lastWidth, 400);
    EXPECT_EQ(t->getImage().pixel(0, 0)[0], 255);
}

TEST_F(TextureMemory, ImagesNoNodeUsesAreDroppedBeyondTheBoundOldestFirst) {
    Ptr<Texture2D> used(cache()->addImage("a.png"));
    cache()->addImage("b.png");
    cache()->addImage("c.png");
    drainAutoreleasePool();
    ASSERT_EQ(cache()->count(), 3u);
    cache()->trimUnused(256 * 256 * 4);  // room for one unused image
    EXPECT_EQ(cache()->count(), 2u);
    EXPECT_EQ(cache()->addImage("a.png"), used.get()) << "one in use is never dropped";
    cache()->trimUnused(0);
    EXPECT_EQ(cache()->count(), 1u);
}

using TextureCacheThreads = TextureMemory;

TEST_F(TextureCacheThreads, ArtReadAheadIsWhatAddImageGives) {
    cache()->setArtScale(0.5f);
    cache()->prefetch({"art.png", "a.png", "missing.png"});
    EXPECT_EQ(cache()->count(), 0u) << "read ahead, not yet held";
    Texture2D* t = cache()->addImage("art.png");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->getPixelsWide(), 400);
    EXPECT_EQ(t->getImage().width, 200) << "read at the scale asked for";
    EXPECT_EQ(t->getImage().pixel(190, 50)[2], 255);
    cache()->removeAll();  // waits for a.png, which nobody asked for
    EXPECT_EQ(cache()->count(), 0u);
}

}  // namespace
