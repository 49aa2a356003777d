// Objects a test leaves autoreleased (labels, sprites, textures made outside
// a running frame) are released when the test ends, as the next frame would
// release them in the game, so each test starts clean and leak checks see
// only real leaks.
#include <gtest/gtest.h>

#include "engine/core/Ref.h"

namespace {

struct DrainAfterEachTest : testing::EmptyTestEventListener {
    void OnTestEnd(const testing::TestInfo&) override { engine::drainAutoreleasePool(); }
};

const bool registered = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new DrainAfterEachTest);
    return true;
}();

}  // namespace
