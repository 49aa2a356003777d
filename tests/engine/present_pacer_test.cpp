// When a window that no display paces shows its frames: frames that keep
// something moving come one frame interval apart, whatever each took to make.
#include <gtest/gtest.h>

#include "engine/platform/PresentPacer.h"

namespace enginetest {
namespace {

constexpr double kInterval = 1.0 / 60;

// Frames made in alternately 2 and 12 ms, each started as soon as the one
// before was shown: shown exactly one interval apart.
TEST(PresentPacer, MovingFramesOfUnevenWorkAreShownOneIntervalApart) {
    engine::PresentPacer pacer;
    double now = 10.0, lastShown = 0;
    for (int i = 0; i < 12; ++i) {
        now += (i % 2 ? 0.012 : 0.002);  // the frame's work
        now += pacer.waitBeforeShowing(now, kInterval);
        if (i > 0) EXPECT_NEAR(now - lastShown, kInterval, 1e-9) << "frame " << i;
        pacer.shown(now);
        pacer.setFollowsMoving(true);
        lastShown = now;
    }
}

TEST(PresentPacer, FramesAfterARestOrMadeLateAreShownAtOnce) {
    engine::PresentPacer pacer;
    pacer.shown(1.0);
    // The last frame left the screen still: a tap's frame shows at once.
    pacer.setFollowsMoving(false);
    EXPECT_EQ(pacer.waitBeforeShowing(1.004, kInterval), 0);
    // Moving, but this frame took longer than an interval to make.
    pacer.setFollowsMoving(true);
    EXPECT_EQ(pacer.waitBeforeShowing(1.0 + kInterval + 0.003, kInterval), 0);
    EXPECT_NEAR(pacer.waitBeforeShowing(1.010, kInterval), kInterval - 0.010, 1e-12);
    // A clock that went back waits no more than one interval.
    EXPECT_NEAR(pacer.waitBeforeShowing(0.5, kInterval), kInterval, 1e-12);
}

}  // namespace
}  // namespace enginetest
