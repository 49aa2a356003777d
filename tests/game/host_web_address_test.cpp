// Opening web pages from the desktop host.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <sys/wait.h>
#include <gtest/gtest.h>

#include "host/WebAddress.h"

namespace fs = std::filesystem;

// Checks which strings the desktop host accepts as web addresses and how it hands an accepted one
// to an opener program. The checker is tried alone first; the later tests go through
// openWebAddress, which refuses unfit addresses, fills child with the process to wait for and puts
// the reason for a failure in error. The opener here is a small script in a temporary directory,
// so the arguments that really arrive can be read back.
TEST(WebAddress, OnlyHttpAndHttpsAddressesAreWebAddresses) {
    for (const char* ok : {"http://example.org", "https://example.org/lumora?x=1&y=2#top",
                           "HTTPS://EXAMPLE.ORG", "https://例子.测试/路径"})
        EXPECT_TRUE(host::isWebAddress(ok)) << ok;
    for (const char* bad : {"", "example.org", "file:///etc/passwd", "javascript:alert(1)",
                            "ftp://example.org", "mailto:a@b", "https://", "https:///path",
                            "http//example.org", "https://exa mple.org", "https://example.org\n--x",
                            "https://example.org\t", "-https://example.org", " https://example.org",
                            "https:example.org", "smb://host/share", "https://?q", "http://#x"})
        EXPECT_FALSE(host::isWebAddress(bad)) << bad;
}

TEST(WebAddress, OpenerGetsTheAddressAsOneArgumentWithoutAShell) {
    // The process id in the name keeps test runs at the same time out of each other's directory.
    fs::path dir = fs::temp_directory_path() / ("lumora-opener-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    fs::path out = dir / "args";
    fs::path opener = dir / "opener";
    // Writes each argument it gets on its own line.
    std::ofstream(opener) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << out.string()
                          << "'\n";
    // A file made through ofstream has no execute bit, so without this the script could not be
    // started by its path.
    fs::permissions(opener, fs::perms::owner_all);

    // Shell syntax in the address stays inert: one argument, nothing run.
    const std::string url = "https://example.org/a b;touch${IFS}" + (dir / "pwned").string() + "&x=$(id)";
    pid_t child = 0;
    std::string error;
    EXPECT_FALSE(host::openWebAddress(url, opener.string(), child, error)) << "a space is refused";
    // With the space gone the address is accepted, so the shell syntax in it really reaches the
    // opener.
    const std::string url2 = "https://example.org/a;touch${IFS}" + (dir / "pwned").string() + "&x=$(id)|`id`";
    ASSERT_TRUE(host::openWebAddress(url2, opener.string(), child, error)) << error;
    int status = 0;
    // The opener runs on its own, so its output file is complete only once it has exited.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    std::ifstream f(out);
    std::stringstream s;
    s << f.rdbuf();
    EXPECT_EQ(s.str(), url2 + "\n");
    EXPECT_FALSE(fs::exists(dir / "pwned"));
    fs::remove_all(dir);
}

TEST(WebAddress, RefusalsAndMissingOpenerSayWhy) {
    pid_t child = 0;
    std::string error;
    EXPECT_FALSE(host::openWebAddress("file:///etc/passwd", "/bin/true", child, error));
    EXPECT_NE(error.find("only http and https"), std::string::npos);
    // A terminal would obey the escape character if the message repeated the refused address
    // unchanged.
    EXPECT_FALSE(host::openWebAddress("javascript:\x1b[2Jx", "/bin/true", child, error));
    EXPECT_EQ(error.find('\x1b'), std::string::npos) << "control characters are not printed";
    EXPECT_FALSE(host::openWebAddress("https://example.org", "/no/such/opener", child, error));
    EXPECT_NE(error.find("/no/such/opener"), std::string::npos);
}
