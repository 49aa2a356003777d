// The atlas packer on small fixtures: trimming and offsets as the engine reads
// them, clean transparent edges, and failures that name the bad input.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/nodes/Sprite.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Image.h"
#include "engine/platform/Texture.h"
#include "engine/testing/Harness.h"

namespace fs = std::filesystem;

namespace {

// The packer is built beside the asset folder: <build>/tools.
fs::path packer() { return fs::path(engine::builtAssetsDirectory()).parent_path() / "tools" / "lumora_atlas_packer"; }

struct PackerRun {
    int status = -1;
    std::string output;
};

PackerRun runPacker(const std::string& args) {
    PackerRun run;
    std::string command = packer().string() + " " + args + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buf[512];
    while (size_t n = fread(buf, 1, sizeof buf, pipe)) run.output.append(buf, n);
    run.status = pclose(pipe);
    return run;
}

class AtlasPacker : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fs::exists(packer())) << packer();
        std::string pattern = (fs::temp_directory_path() / "lumora-packer-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        saved_ = engine::FileUtils::getInstance()->getAssetsDirectory();
    }
    void TearDown() override {
        engine::SpriteFrameCache::getInstance()->removeAll();
        engine::TextureCache::getInstance()->removeAll();
        engine::drainAutoreleasePool();
        engine::FileUtils::getInstance()->setAssetsDirectory(saved_);
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // A w x h transparent image with an opaque block of `rgba` at (x, y, bw, bh).
    std::string image(const std::string& name, int w, int h, int x, int y, int bw, int bh, uint32_t rgba) {
        engine::Image img(w, h);
        for (int j = y; j < y + bh; ++j)
            for (int i = x; i < x + bw; ++i) {
                uint8_t* p = img.pixel(i, j);
                p[0] = uint8_t(rgba >> 24), p[1] = uint8_t(rgba >> 16), p[2] = uint8_t(rgba >> 8), p[3] = uint8_t(rgba);
            }
        std::string path = (dir / name).string(), error;
        EXPECT_TRUE(img.savePng(path, error)) << error;
        return path;
    }
    fs::path dir;

private:
    std::string saved_;
};

TEST_F(AtlasPacker, TrimmedFramesKeepTheirPlaceInTheOriginalImage) {
    // a red 3 x 2 block off centre in a 10 x 6 image, and an untrimmed blue square
    std::string a = image("a.png", 10, 6, 6, 1, 3, 2, 0xff0000ff);
    std::string b = image("b.png", 4, 4, 0, 0, 4, 4, 0x0000ffff);
    PackerRun run = runPacker("--out " + dir.string() + " --name sheet " + a + " " + b);
    ASSERT_EQ(run.status, 0) << run.output;

    engine::FileUtils::getInstance()->setAssetsDirectory(dir.string());
    auto* cache = engine::SpriteFrameCache::getInstance();
    ASSERT_TRUE(cache->addSpriteFramesWithFile("sheet.plist"));
    engine::SpriteFrame* fa = cache->getSpriteFrameByName("a.png");
    engine::SpriteFrame* fb = cache->getSpriteFrameByName("b.png");
    ASSERT_NE(fa, nullptr);
    ASSERT_NE(fb, nullptr);
    EXPECT_EQ(fa->getRect().size.width, 3);
    EXPECT_EQ(fa->getRect().size.height, 2);
    EXPECT_EQ(fa->getOriginalSize().width, 10);
    EXPECT_EQ(fa->getOriginalSize().height, 6);
    // centre of the block (7.5, 2 from the top) minus the image's centre (5, 3), y up
    EXPECT_FLOAT_EQ(fa->getOffset().x, 2.5f);
    EXPECT_FLOAT_EQ(fa->getOffset().y, 1.0f);
    EXPECT_FLOAT_EQ(fb->getOffset().x, 0.0f);
    EXPECT_FLOAT_EQ(fb->getOffset().y, 0.0f);

    // the pixels around the red frame: transparent, but red rather than black,
    // so linear filtering gives no dark fringe; the blue frame stays apart
    engine::Image texture;
    std::string error;
    ASSERT_TRUE(engine::Image::loadPng((dir / "sheet.png").string(), texture, error)) << error;
    const engine::Rect r = fa->getRect();
    const int left = int(r.origin.x) - 1, y = int(r.origin.y);
    const uint8_t* ring = texture.pixel(left, y);
    EXPECT_EQ(ring[3], 0);
    EXPECT_EQ(ring[0], 255);
    EXPECT_EQ(ring[2], 0);
    const uint8_t* inside = texture.pixel(int(r.origin.x), y);
    EXPECT_EQ(inside[0], 255);
    EXPECT_EQ(inside[3], 255);
}

TEST_F(AtlasPacker, BadInputFailsNamingIt) {
    std::string good = image("good.png", 8, 8, 0, 0, 8, 8, 0xffffffff);
    std::string empty = image("empty.png", 8, 8, 0, 0, 0, 0, 0);
    fs::create_directory(dir / "other");
    std::string twin = image("other/good.png", 4, 4, 0, 0, 4, 4, 0xffffffff);
    std::string text = (dir / "text.png").string();
    FILE* f = fopen(text.c_str(), "w");
    ASSERT_NE(f, nullptr);
    fputs("not a picture", f);
    fclose(f);

    struct Case {
        std::string inputs, named;
    } cases[] = {
        {good + " " + (dir / "missing.png").string(), "missing.png"},
        {good + " " + text, text},
        {empty, empty},
        {good + " " + twin, twin},
    };
    for (const auto& c : cases) {
        PackerRun run = runPacker("--out " + dir.string() + " --name sheet " + c.inputs);
        EXPECT_NE(run.status, 0) << c.inputs;
        EXPECT_NE(run.output.find(c.named), std::string::npos) << run.output;
    }
    EXPECT_FALSE(fs::exists(dir / "sheet.plist")) << "a failed run leaves no atlas";
}

TEST_F(AtlasPacker, ImagesModeOnlyCleansEdges) {
    std::string a = image("a.png", 6, 4, 2, 1, 2, 2, 0x00ff00ff);
    fs::create_directory(dir / "out");
    PackerRun run = runPacker("--out " + (dir / "out").string() + " --images " + a);
    ASSERT_EQ(run.status, 0) << run.output;
    engine::Image out;
    std::string error;
    ASSERT_TRUE(engine::Image::loadPng((dir / "out" / "a.png").string(), out, error)) << error;
    EXPECT_EQ(out.width, 6);  // not trimmed
    EXPECT_EQ(out.height, 4);
    EXPECT_EQ(out.pixel(0, 0)[3], 0);
    EXPECT_EQ(out.pixel(0, 0)[1], 255);  // green reaches the corner, alpha stays 0
    EXPECT_EQ(out.pixel(2, 1)[3], 255);
}

}  // namespace
