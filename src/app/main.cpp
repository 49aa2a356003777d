// The desktop program: the game in a window, or headless running an
// automation script on the virtual clock.
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "core/DailyDay.h"
#include "automation/ScriptRunner.h"
#include "engine/platform/Application.h"
#include "engine/platform/Device.h"
#include "screen/Languages.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/HostCalls.h"
#include "engine/platform/Image.h"
#include "engine/platform/Signals.h"
#include "engine/testing/Harness.h"
#include "host/CommandLine.h"
#include "host/DataFolder.h"
#include "host/DesktopHost.h"

namespace {

// A headless run's own data folder, so a script never touches the player's
// saved game: removed when the run ends, however a signal ends it.
class TemporaryDataFolder {
public:
    std::string make() {
        std::string pattern = (std::filesystem::temp_directory_path() / "lumora-headless-XXXXXX").string();
        if (!mkdtemp(pattern.data())) return "";
        path_ = pattern;
        engine::removeFolderOnFatalSignal(path_);
        return path_;
    }
    ~TemporaryDataFolder() {
        if (path_.empty()) return;
        engine::removeFolderOnFatalSignal("");
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }

private:
    std::string path_;
};

}  // namespace

int main(int argc, char** argv) {
    AppDelegate::nameTheGame();
    // First of all, so that no signal ends the game unsaved.
    engine::installQuitSignals();
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto cl = host::parseCommandLine(args, error);
    if (!cl) {
        std::fprintf(stderr, "lumora: %s\n%s", error.c_str(), host::usageText().c_str());
        return 2;
    }
    if (cl->help) {
        std::fputs(host::usageText().c_str(), stdout);
        return 0;
    }
    if (cl->version) {
        std::printf("lumora %s\n", LUMORA_VERSION);
        return 0;
    }

    const std::string assets =
        host::chooseAssetsDirectory(cl->assetsDir, engine::executableDirectory(),
                                    engine::builtAssetsDirectory());
    // A folder without the game's atlas, or with its image missing or
    // damaged, would give an empty screen: say so instead.
    for (const char* file : {"buttons.plist", "buttons.png"}) {
        std::error_code ec;
        if (!std::filesystem::exists(std::filesystem::path(assets) / file, ec)) {
            std::fprintf(stderr, "lumora: no game assets in '%s' (%s is missing); give the folder with --assets DIR\n",
                         assets.c_str(), file);
            return 1;
        }
    }
    if (std::string damaged; !engine::Image::checkPngFile((std::filesystem::path(assets) / "buttons.png").string(), damaged)) {
        std::fprintf(stderr, "lumora: the game assets in '%s' are damaged (%s); give a whole folder with --assets DIR\n",
                     assets.c_str(), damaged.c_str());
        return 1;
    }
    if (const LanguageRow* language = findLanguage(cl->lang)) engine::setLanguageOverride(language->device);
    if (cl->date) core::daily::setToday(*cl->date);

    if (cl->headless) {
        automation::SessionOptions so;
        so.frame = cl->width > 0 ? engine::Size(float(cl->width), float(cl->height))
                                 : engine::Size(1080, 1920);
        so.language = engine::getCurrentLanguage();
        so.seeded = cl->hasSeed;
        so.seed = cl->seed;
        so.assetsDir = assets;
        so.dataDir = cl->dataDir;
        TemporaryDataFolder temporary;
        if (so.dataDir.empty()) so.dataDir = temporary.make();  // "" still: the harness makes one
        if (cl->script == "-") engine::endInputOnQuitSignal();
        return automation::runScript(so, cl->script, [] { return std::make_unique<AppDelegate>(); });
    }

    // Without a display SDL would pick a driver that shows nothing and never ends.
    auto unset = [](const char* name) { const char* v = std::getenv(name); return !v || !*v; };
    if (unset("DISPLAY") && unset("WAYLAND_DISPLAY") && unset("SDL_VIDEODRIVER")) {
        std::fprintf(stderr,
                     "lumora: no display found (DISPLAY and WAYLAND_DISPLAY are not set); to play without a "
                     "window run: lumora --headless --script FILE\n");
        return 1;
    }

    engine::RunOptions ro;
    ro.headless = false;
    ro.frameSize = engine::Size(float(cl->width), float(cl->height));
    ro.assetsDir = assets;
    ro.dataDir = cl->dataDir;
    engine::setRunOptions(ro);
    if (cl->hasSeed) engine::setRandomSeed(cl->seed);

    host::DesktopHost::Options ho;
    ho.adsOn = cl->adsOn;
    ho.adsOff = cl->adsOff;
    engine::HostCalls::getInstance()->setHost(std::make_shared<host::DesktopHost>(ho));

    if (!cl->dataDir.empty()) engine::FileUtils::getInstance()->setWritablePath(cl->dataDir);
    host::checkDataFolder(std::cerr);  // the window still opens: the player is told at once
    if (!host::claimDataFolder(std::cerr)) return 1;

    // The platform's native entry makes the one application object.
    AppDelegate& app = AppDelegate::nativeEntry();
    const int status = engine::runWindowed(app);
    engine::HostCalls::getInstance()->setHost(nullptr);  // its overlays go while the engine is still up
    return host::exitStatusAfterSaves(status);
}
