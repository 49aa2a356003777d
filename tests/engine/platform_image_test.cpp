// Images are measured by their header before they are decoded: one that
// declares more pixels than an image may have is refused by name, as a
// damaged asset is, before memory is taken for it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "engine/core/Ref.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/ImageHeader.h"
#include "engine/platform/Log.h"
#include "engine/platform/Texture.h"
#include "platform_fixtures.h"

using namespace engine;
using platform_test::TempDir;

namespace {

// The first bytes of a PNG declaring w x h pixels.
std::string pngHeader(uint32_t w, uint32_t h) {
    std::string s("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    for (uint32_t v : {w, h})
        for (int shift = 24; shift >= 0; shift -= 8) s += char((v >> shift) & 0xff);
    s += std::string("\x08\x06\0\0\0\0\0\0\0", 9);  // depth, colour type, ..., CRC
    return s;
}

bool headerPasses(const std::string& bytes, std::string* cause = nullptr) {
    std::string why;
    const bool ok = checkPngHeader(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), why);
    if (cause) *cause = why;
    if (!ok) {
        EXPECT_FALSE(why.empty()) << "a refusal says why";
    }
    return ok;
}

}  // namespace

TEST(ImageHeader, SizesUpToTheLimitPassOthersAreRefused) {
    struct Case { uint32_t w, h; bool ok; };
    const Case cases[] = {
        {1, 1, true},        {4096, 4096, true},  {4096, 1, true},     {1, 4096, true},
        {4097, 1, false},    {1, 4097, false},    {30000, 30000, false}, {60000, 60000, false},
        {0, 10, false},      {10, 0, false},      {0xffffffff, 0xffffffff, false},
    };
    for (const Case& c : cases) {
        std::string cause;
        EXPECT_EQ(headerPasses(pngHeader(c.w, c.h), &cause), c.ok) << c.w << " x " << c.h;
        if (!c.ok && c.w > 0 && c.h > 0) {
            EXPECT_NE(cause.find(std::to_string(c.w) + " x " + std::to_string(c.h)), std::string::npos) << cause;
        }
    }
}

TEST(ImageHeader, WhatIsNotAPngHeaderIsRefused) {
    const std::string good = pngHeader(10, 10);
    std::string noIhdr = good;
    std::memcpy(&noIhdr[12], "IDAT", 4);
    std::string longChunk = good;
    longChunk[11] = 14;
    for (const std::string& bad : {std::string(), good.substr(0, 23), std::string("GIF89a") + good.substr(6),
                                   std::string(40, '\0'), noIhdr, longChunk})
        EXPECT_FALSE(headerPasses(bad)) << bad.size();
    EXPECT_TRUE(headerPasses(good.substr(0, 24))) << "width and height are all it needs";
}

// A well-formed PNG only one pixel too wide: it would decode, but is refused
// before it is, and the texture cache reports it by name like a damaged file.
TEST(ImageHeader, TooLargeAPngIsRefusedByNameBeforeDecoding) {
    TempDir dir;
    platform_test::savePng(platform_test::solidImage(kMaxImageSide + 1, 1, 0xff0000ff), dir.file("wide.png"));
    platform_test::savePng(platform_test::solidImage(kMaxImageSide, 2, 0x00ff00ff), dir.file("widest.png"));
    Image img;
    std::string error;
    EXPECT_FALSE(Image::loadPng(dir.file("wide.png"), img, error));
    EXPECT_NE(error.find("wide.png"), std::string::npos) << error;
    EXPECT_NE(error.find("4097 x 1"), std::string::npos) << error;
    EXPECT_TRUE(img.empty());
    ASSERT_TRUE(Image::loadPng(dir.file("widest.png"), img, error)) << error;
    EXPECT_EQ(img.width, kMaxImageSide);

    const std::string assets = FileUtils::getInstance()->getAssetsDirectory();
    FileUtils::getInstance()->setAssetsDirectory(dir.path());
    resetLogOnce();
    testing::internal::CaptureStderr();
    EXPECT_EQ(TextureCache::getInstance()->addImage("wide.png"), nullptr);
    const std::string said = testing::internal::GetCapturedStderr();
    const auto missing = missingAssets();
    EXPECT_NE(std::find(missing.begin(), missing.end(), "wide.png"), missing.end());
    EXPECT_NE(said.find("wide.png"), std::string::npos) << said;
    EXPECT_NE(TextureCache::getInstance()->addImage("widest.png"), nullptr);
    TextureCache::getInstance()->removeAll();
    FileUtils::getInstance()->setAssetsDirectory(assets);
    resetLogOnce();
    drainAutoreleasePool();
}

// The same check guards images decoded from memory.
TEST(ImageHeader, PngInMemoryIsCheckedToo) {
    TempDir dir;
    platform_test::savePng(platform_test::solidImage(3, 2, 0x0000ffff), dir.file("small.png"));
    std::string bytes = dir.read("small.png");
    Image img;
    std::string error;
    ASSERT_TRUE(Image::decodePng(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), "small", img, error))
        << error;
    EXPECT_EQ(img.width, 3);
    EXPECT_EQ(img.height, 2);
    // The same bytes with a header claiming 30000 x 30000 pixels.
    const std::string huge = pngHeader(30000, 30000);
    std::copy(huge.begin() + 16, huge.begin() + 24, bytes.begin() + 16);
    EXPECT_FALSE(Image::decodePng(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), "huge", img, error));
    EXPECT_NE(error.find("\"huge\""), std::string::npos) << error;
    EXPECT_NE(error.find("30000 x 30000"), std::string::npos) << error;
}

// The decoder reads on for ever past the end of a file whose chunk claims
// more bytes than there are: such files, and files cut off before their
// last chunk, are refused before it sees them; what follows the last chunk
// is left alone.
TEST(ImageHeader, ChunksRunningPastTheEndAreRefused) {
    TempDir dir;
    platform_test::savePng(platform_test::solidImage(4, 3, 0x336699ff), dir.file("good.png"));
    const std::string good = dir.read("good.png");
    std::string overlong = good;
    overlong[33 + 1] = '\x7f';  // the chunk after the header claims ~8 MB
    struct Case { std::string name, bytes; const char* cause; };
    const Case cases[] = {
        {"overlong.png", overlong, "runs past the end"},
        {"cut.png", good.substr(0, good.size() - 12), "ends before its last chunk"},
        {"cut-in-a-chunk.png", good.substr(0, good.size() - 13), "runs past the end"},  // into the last data chunk
        {"header-only.png", good.substr(0, 33), "ends before its last chunk"},
    };
    for (const Case& c : cases) {
        dir.write(c.name, c.bytes);
        Image img;
        std::string error;
        EXPECT_FALSE(Image::loadPng(dir.file(c.name), img, error)) << c.name;
        EXPECT_NE(error.find(c.name), std::string::npos) << error;
        EXPECT_NE(error.find(c.cause), std::string::npos) << c.name << ": " << error;
        EXPECT_FALSE(Image::decodePng(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size(), c.name, img,
                                      error))
            << c.name;
    }
    dir.write("trailing.png", good + "junk after the end");
    Image img;
    std::string error;
    EXPECT_TRUE(Image::loadPng(dir.file("trailing.png"), img, error)) << error;
    EXPECT_EQ(img.width, 4);
}
