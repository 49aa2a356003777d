// The window's geometry: a scene keeps its shape in a window of any size
// (bars, never stretched), clicks land on the scene's own coordinates, and
// the next scene is built for a shape the game's layouts know; the window
// draws in software only where OpenGL would be a software rasteriser.
#include <gtest/gtest.h>

#include "engine/platform/Letterbox.h"
#include "engine/platform/RendererChoice.h"

using namespace engine;

namespace {

TEST(Window, SceneIsFittedWithBarsAndNeverStretched) {
    struct Case { Size scene, drawable; float scale; int offX, offY; };
    const Case cases[] = {
        {{1000, 1920 / 1.08f}, {1080, 1920}, 1.08f, 0, 0},  // the same shape: no bars
        {{1000, 1778}, {1200, 800}, 800 / 1778.f, 375, 0},  // wider: bars at the sides
        {{1000, 1333}, {600, 1600}, 0.6f, 0, 400},      // taller: bars at top and bottom
    };
    for (const Case& c : cases) {
        Letterbox lb = fitScene(c.scene, c.drawable);
        EXPECT_NEAR(lb.scale, c.scale, 1e-4);
        EXPECT_NEAR(lb.offX, c.offX, 1);
        EXPECT_NEAR(lb.offY, c.offY, 1);
        // One scale for both axes, and the scene fills the drawable less its bars.
        EXPECT_NEAR(c.scene.width * lb.scale + 2 * lb.offX, c.drawable.width, 1.5);
        EXPECT_NEAR(c.scene.height * lb.scale + 2 * lb.offY, c.drawable.height, 1.5);
    }
}

TEST(Window, ClicksMapToTheSceneThroughTheBars) {
    Letterbox lb = fitScene({1000, 1333}, {1200, 800});  // bars of 300 pixels at the sides
    Vec2 bottomLeft = windowToScene(lb, float(lb.offX), 800);
    EXPECT_NEAR(bottomLeft.x, 0, 0.01);
    EXPECT_NEAR(bottomLeft.y, 0, 0.01);
    Vec2 topRight = windowToScene(lb, 1200 - float(lb.offX), 0);
    EXPECT_NEAR(topRight.x, 1000, 0.5);
    EXPECT_NEAR(topRight.y, 1333, 0.5);
    Vec2 centre = windowToScene(lb, 600, 400);
    EXPECT_NEAR(centre.x, 500, 0.5);
    EXPECT_NEAR(centre.y, 666.5, 0.5);
    EXPECT_LT(windowToScene(lb, 100, 400).x, 0) << "a click on a bar is outside the scene";
}

TEST(Window, NextSceneIsBuiltForAShapeTheLayoutsKnow) {
    EXPECT_EQ(gameFrameIn({1080, 1920}), Size(1080, 1920));  // a phone stays a phone
    EXPECT_EQ(gameFrameIn({1536, 2048}), Size(1536, 2048));  // a tablet stays a tablet
    EXPECT_EQ(gameFrameIn({1200, 800}), Size(600, 800));     // landscape: the widest, 3 : 4
    EXPECT_EQ(gameFrameIn({500, 2000}), Size(500, 1166));    // a strip: the tallest, 9 : 21
}

}  // namespace

TEST(Window, DrawsInSoftwareOnlyWhereOpenGLWouldBeASoftwareRasteriser) {
    struct Case {
        const char* renderDriver;
        const char* alwaysSoftware;
        bool renderNode;
        bool software;
    };
    const Case cases[] = {
        {nullptr, nullptr, true, false},       // a GPU: OpenGL as always
        {nullptr, nullptr, false, true},       // no GPU: OpenGL would be llvmpipe
        {"", "", false, true},                 // set but empty is not set
        {nullptr, "1", true, true},            // Mesa asked for its software rasteriser
        {nullptr, "0", true, false},
        {"opengl", nullptr, false, false},     // SDL_RENDER_DRIVER always decides
        {"opengl", "1", false, false},
        {"software", nullptr, true, true},
        {"opengles2", nullptr, false, false},  // another SDL driver, passed on to SDL
    };
    for (const Case& c : cases)
        EXPECT_EQ(engine::drawsInSoftware(c.renderDriver, c.alwaysSoftware, c.renderNode), c.software)
            << (c.renderDriver ? c.renderDriver : "-") << " " << (c.alwaysSoftware ? c.alwaysSoftware : "-") << " "
            << c.renderNode;
}
