// When a window whose presents do not wait for the display shows its next
// frame. A frame that follows a moving one is shown one frame interval after
// it, however long either took to make, so motion keeps an even pace (a
// frame made in 2 ms after one made in 12 ms would otherwise come 6 ms
// early, and the one after it 10 ms late); a frame after a rest (a tap on a
// still screen) or one made late is shown at once.
#pragma once

namespace engine {

class PresentPacer {
public:
    // Seconds to wait before showing the frame at `now` (any clock in seconds).
    double waitBeforeShowing(double now, double frameInterval) const;
    // The frame was shown at `now`.
    void shown(double now) { lastShown_ = now; }
    // Whether the last frame shown left something moving: the next one is paced.
    void setFollowsMoving(bool moving) { followsMoving_ = moving; }

private:
    double lastShown_ = 0;
    bool followsMoving_ = false;
};

}  // namespace engine
