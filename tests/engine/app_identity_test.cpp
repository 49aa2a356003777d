// The engine names no program: its log lines and the application's
// variables take the name the application gives it.
#include <gtest/gtest.h>

#include "engine/platform/AppIdentity.h"
#include "engine/platform/Log.h"

namespace {

TEST(AppIdentity, LogLinesDataFolderAndVariablesTakeTheApplicationsName) {
    const engine::AppIdentity before = engine::appIdentity();
    engine::setAppIdentity({"demo", "Demo", ""});
    ::testing::internal::CaptureStderr();
    engine::logMessage("hello");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "demo: hello\n");
    EXPECT_EQ(engine::appVariable("DEBUG"), "DEMO_DEBUG");
    engine::setAppIdentity(before);
}

}  // namespace
