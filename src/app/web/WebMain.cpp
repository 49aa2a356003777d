#include "app/web/WebMain.h"

#include <emscripten.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "app/web/PageCommands.h"
#include "app/web/StorageWatch.h"
#include "app/web/WebHost.h"
#include "engine/platform/Audio.h"
#include "engine/platform/BrowserLoop.h"
#include "engine/platform/Device.h"
#include "engine/platform/HostCalls.h"
#include "engine/testing/Harness.h"
#include "host/CommandLine.h"

namespace web {

namespace {

// Where the page's files live: the packed assets, and the folder kept in the
// browser's IndexedDB (mounted and read back by the page before main).
constexpr const char* kAssets = "/assets";
constexpr const char* kData = "/data";

// The running game: lives as long as the page.
struct Page {
    std::unique_ptr<engine::Harness> harness;
    std::unique_ptr<PageCommands> commands;
    std::unique_ptr<StorageWatch> storage;
    bool firstFrameTold = false;
};

Page& page() {
    static Page p;
    return p;
}

// The save is written at once into the folder; the page then copies the
// folder to IndexedDB.
void syncStorageIfChanged() {
    if (page().storage && page().storage->changed()) EM_ASM({ Module.lumoraSyncStorage(); });
}

void afterFrame() {
    syncStorageIfChanged();
    if (!page().firstFrameTold) {
        page().firstFrameTold = true;
        EM_ASM({ Module.lumoraFirstFrame(); });
    }
}

}  // namespace

int runPage(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto cl = host::parseCommandLine(args, error);
    if (!cl) {
        std::fprintf(stderr, "lumora: %s\n", error.c_str());
        return 2;
    }
    engine::HarnessOptions ho;
    ho.language = cl->lang == "zh" ? engine::LanguageType::CHINESE : engine::LanguageType::ENGLISH;
    ho.seed = cl->hasSeed ? cl->seed : 0;
    ho.assetsDir = kAssets;
    ho.dataDir = kData;
    ho.screenshots = false;  // the canvas is the picture
    ho.recordHost = false;   // the page's own host answers
    Page& p = page();
    // The harness sets the engine up for the page (folders, language, seed)
    // and gives the page's automation its look-ups and touches; the app
    // itself is launched by the window loop below.
    p.harness = std::make_unique<engine::Harness>(ho, nullptr);
    if (cl->hasSeed) engine::setRandomSeed(cl->seed);  // --seed 0 is a seed too
    engine::HostCalls::getInstance()->setHost(std::make_shared<WebHost>());
    if (!engine::browser::attachCanvas()) {
        EM_ASM({ Module.lumoraFailed("This browser cannot draw the game (no WebGL)."); });
        return 1;
    }
    // Silent until the first tap: browsers start sound only after one.
    engine::AudioEngine::getInstance()->setSilent(true);
    AppDelegate& app = AppDelegate::nativeEntry();
    if (!engine::browser::startFrameLoop(app, afterFrame)) {
        EM_ASM({ Module.lumoraFailed("The game could not start."); });
        return 1;
    }
    engine::browser::stepFrame(0);  // the first frame: the menu enters and is drawn
    p.commands = std::make_unique<PageCommands>(*p.harness);
    p.storage = std::make_unique<StorageWatch>(kData);
    p.storage->changed();  // what was read back from IndexedDB is not a change
    EM_ASM({ Module.lumoraReady(); });
    return 0;
}

}  // namespace web

// What the page's script calls.
extern "C" {

// "0" + the answer, or "1" + what is wrong with the line.
EMSCRIPTEN_KEEPALIVE const char* lumora_command(const char* line) {
    static std::string reply;
    web::Page& p = web::page();
    std::string text;
    bool ok = false;
    if (!p.commands) text = "the game is not running";
    else ok = p.commands->run(line ? line : "", text);
    web::syncStorageIfChanged();
    reply = (ok ? "0" : "1") + text;
    return reply.c_str();
}

EMSCRIPTEN_KEEPALIVE void lumora_set_hidden(int hidden) {
    if (!web::page().harness) return;
    engine::browser::setHidden(hidden != 0);
    web::syncStorageIfChanged();
}

EMSCRIPTEN_KEEPALIVE void lumora_draw_now() { engine::browser::drawNow(); }

EMSCRIPTEN_KEEPALIVE void lumora_unlock_audio() { engine::AudioEngine::getInstance()->setSilent(false); }

// {"frames":N,"avgMs":X,"maxMs":Y} of the frames since the last call.
EMSCRIPTEN_KEEPALIVE const char* lumora_frame_stats() {
    static char text[128];
    const engine::browser::FrameStats s = engine::browser::takeFrameStats();
    std::snprintf(text, sizeof text, "{\"frames\":%ld,\"avgMs\":%.4f,\"maxMs\":%.4f}", s.frames,
                  s.frames ? s.totalMs / double(s.frames) : 0.0, s.maxMs);
    return text;
}

}  // extern "C"
