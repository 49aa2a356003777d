#include "engine/platform/PresentPacer.h"

#include <algorithm>

namespace engine {

double PresentPacer::waitBeforeShowing(double now, double frameInterval) const {
    if (!followsMoving_) return 0;
    // Never more than one interval, whatever the clock did.
    return std::clamp(lastShown_ + frameInterval - now, 0.0, frameInterval);
}

}  // namespace engine
