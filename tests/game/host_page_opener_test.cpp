// Web pages open one at a time: clicks while the opener runs, or within a
// second of the click that started it, do nothing. On a virtual clock.
#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/wait.h>
#include <gtest/gtest.h>

#include "host/PageOpener.h"

namespace fs = std::filesystem;
using host::PageOpener;

namespace {

// An opener that writes down each address it gets and runs until released.
class OpenerTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "lumora-opener-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        std::ofstream(dir / "opener") << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << (dir / "opened").string()
                                      << "'\nwhile [ ! -e '" << (dir / "release").string()
                                      << "' ]; do sleep 0.01; done\n";
        fs::permissions(dir / "opener", fs::perms::owner_all);
    }
    void TearDown() override {
        release();
        fs::remove_all(dir);
    }
    // Lets the running opener end and waits until it has.
    void release(PageOpener* pages = nullptr) {
        std::ofstream(dir / "release") << "";
        if (pages && pages->child() > 0) {
            int status = 0;
            waitpid(pages->child(), &status, 0);
        }
        fs::remove(dir / "release");
    }
    std::string opened() const {
        std::ifstream f(dir / "opened");
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }
    PageOpener make() { return PageOpener((dir / "opener").string(), [this] { return now; }); }

    fs::path dir;
    double now = 100;
};

}  // namespace

TEST_F(OpenerTest, ABurstOfClicksStartsOneOpener) {
    PageOpener pages = make();
    std::string error;
    EXPECT_EQ(pages.open("https://example.org/more", error), PageOpener::Result::Started) << error;
    for (int i = 0; i < 299; ++i) EXPECT_EQ(pages.open("https://example.org/more", error), PageOpener::Result::Ignored);
    EXPECT_TRUE(pages.isOpening());
    release(&pages);
    EXPECT_FALSE(pages.isOpening());
    EXPECT_EQ(opened(), "https://example.org/more\n");
}

TEST_F(OpenerTest, TheNextPageOpensOnceTheOpenerEndedAndASecondPassed) {
    PageOpener pages = make();
    std::string error;
    ASSERT_EQ(pages.open("https://example.org/a", error), PageOpener::Result::Started) << error;
    now += 5;  // long past the second, but the first page is still being opened
    EXPECT_EQ(pages.open("https://example.org/b", error), PageOpener::Result::Ignored);
    release(&pages);
    EXPECT_EQ(pages.open("https://example.org/c", error), PageOpener::Result::Started) << error;
    release(&pages);
    // Ended at once, the opener still leaves the click's second quiet.
    now += 0.999;
    EXPECT_EQ(pages.open("https://example.org/d", error), PageOpener::Result::Ignored);
    now += 0.001;
    EXPECT_EQ(pages.open("https://example.org/e", error), PageOpener::Result::Started) << error;
    release(&pages);
    EXPECT_EQ(opened(), "https://example.org/a\nhttps://example.org/c\nhttps://example.org/e\n");
}

TEST_F(OpenerTest, RefusalsSayWhyAndBlockNothing) {
    PageOpener pages = make();
    std::string error;
    EXPECT_EQ(pages.open("file:///etc/passwd", error), PageOpener::Result::Refused);
    EXPECT_NE(error.find("only http and https"), std::string::npos) << error;
    EXPECT_EQ(pages.open("https://example.org", error), PageOpener::Result::Started) << error;
    release(&pages);

    // A missing opener is named once for a burst of clicks, not once a click.
    PageOpener missing(dir.string() + "/no-such-opener", [this] { return now; });
    EXPECT_EQ(missing.open("https://example.org", error), PageOpener::Result::Refused);
    EXPECT_NE(error.find("no-such-opener"), std::string::npos) << error;
    EXPECT_EQ(missing.open("https://example.org", error), PageOpener::Result::Ignored);
    now += 1;
    EXPECT_EQ(missing.open("https://example.org", error), PageOpener::Result::Refused);
}
