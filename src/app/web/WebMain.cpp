#include "app/web/WebMain.h"

#include <SDL.h>
#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "app/web/Announcer.h"
#include "app/web/PageCommands.h"
#include "app/web/StorageWatch.h"
#include "app/web/WebHost.h"
#include "board/HintSearch.h"
#include "core/DailyDay.h"
#include "engine/core/Director.h"
#include "engine/platform/Audio.h"
#include "engine/platform/BrowserLoop.h"
#include "engine/platform/Device.h"
#include "engine/platform/HostCalls.h"
#include "engine/testing/Harness.h"
#include "modes/DailyMode.h"
#include "screen/Languages.h"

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
    std::unique_ptr<Announcer> announcer;
    bool firstFrameTold = false;
};

// The hint's search between frames: a slice after every frame, as long as
// makes the frame and its slice together take about kFrameWithSliceMs,
// but no shorter than kShortestSliceMs (so that the search goes on behind
// busy frames too, on a slow machine as well) and no longer than
// kLongestSliceMs. The search's budget is work, never time: the slices
// only spread it out.
constexpr double kFrameWithSliceMs = 2;
constexpr double kShortestSliceMs = 0.5;
constexpr double kLongestSliceMs = 1;

Page& page() {
    static Page p;
    return p;
}

// The save is written at once into the folder; the page then copies the
// folder to IndexedDB.
void syncStorageIfChanged() {
    if (page().storage && page().storage->changed()) EM_ASM({ Module.lumoraSyncStorage(); });
}

// True while the hint's search goes on: the next frame has work.
bool afterFrame() {
    // A slice of the hint's search after each frame (one thread in a page):
    // the hint is wanted only seconds after the move, and its search ends
    // long before.
    const double slice =
        std::clamp(kFrameWithSliceMs - engine::browser::browserFrameMs(), kShortestSliceMs, kLongestSliceMs);
    const double start = emscripten_get_now();
    const auto moreTime = [start, slice] { return emscripten_get_now() - start < slice; };
    const bool searched = hint::Worker::shared().searchBetweenFrames(moreTime);
    if (searched) engine::browser::addHintWork(emscripten_get_now() - start);
    syncStorageIfChanged();
    if (page().announcer) page().announcer->update();
    if (!page().firstFrameTold) {
        page().firstFrameTold = true;
        EM_ASM({ Module.lumoraFirstFrame(); });
    }
    return searched;
}

// The page's options, as lumora-page.js passes them from the address:
// --lang en|zh (the codes of screen/Languages.h), --seed N, --ads on|off, --daily YYYY-MM-DD (a shared daily
// board). Anything else is reported and skipped. The page has no advert
// network: by default no banner and no interstitial, and the rewarded advert
// simulated; "on" simulates all three, "off" none (a reward is granted at once).
struct PageOptions {
    std::string lang = "en";
    bool hasSeed = false;
    uint64_t seed = 0;
    bool adsOn = false, adsOff = false;
    std::optional<core::daily::Date> daily;
};

PageOptions readPageOptions(const std::vector<std::string>& args) {
    PageOptions o;
    for (size_t i = 0; i + 1 < args.size(); i += 2) {
        const std::string& name = args[i];
        const std::string& value = args[i + 1];
        char* end = nullptr;
        if (name == "--lang" && findLanguage(value)) {
            o.lang = value;
        } else if (name == "--seed" && !value.empty() && value.find_first_not_of("0123456789") == std::string::npos) {
            o.seed = std::strtoull(value.c_str(), &end, 10);
            o.hasSeed = true;
        } else if (name == "--ads" && (value == "on" || value == "off")) {
            o.adsOn = value == "on";
            o.adsOff = value == "off";
        } else if (name == "--daily" && core::daily::parseDate(value)) {
            o.daily = core::daily::parseDate(value);
        } else {
            std::fprintf(stderr, "lumora: the page option %s %s is not known; skipped\n", name.c_str(), value.c_str());
        }
    }
    return o;
}

// A tap, click or key of the player's: the screen is told once it settles.
int heardPlayer(void*, SDL_Event* e) {
    const bool acted = e->type == SDL_MOUSEBUTTONUP || e->type == SDL_FINGERUP || e->type == SDL_KEYUP;
    if (acted && page().announcer) page().announcer->playerActed();
    return 0;
}

}  // namespace

int runPage(int argc, char** argv) {
    const PageOptions options = readPageOptions(std::vector<std::string>(argv + 1, argv + argc));
    engine::HarnessOptions ho;
    ho.language = findLanguage(options.lang) ? findLanguage(options.lang)->device : engine::LanguageType::ENGLISH;
    ho.seed = options.hasSeed ? options.seed : 0;
    ho.assetsDir = kAssets;
    ho.dataDir = kData;
    ho.screenshots = false;  // the canvas is the picture
    ho.recordHost = false;   // the page's own host answers
    Page& p = page();
    // The harness sets the engine up for the page (folders, language, seed)
    // and gives the page's automation its look-ups and touches; the app
    // itself is launched by the window loop below.
    p.harness = std::make_unique<engine::Harness>(ho, nullptr);
    if (options.hasSeed) engine::setRandomSeed(options.seed);  // --seed 0 is a seed too
    host::DesktopHost::Options hostOptions;
    hostOptions.adsOn = options.adsOn;
    hostOptions.adsOff = options.adsOff;
    engine::HostCalls::getInstance()->setHost(std::make_shared<WebHost>(hostOptions));
    if (!engine::browser::attachCanvas()) {
        EM_ASM({ Module.lumoraFailed("nowebgl"); });
        return 1;
    }
    // Silent until the first tap: browsers start sound only after one.
    engine::AudioEngine::getInstance()->setSilent(true);
    AppDelegate& app = AppDelegate::nativeEntry();
    if (!engine::browser::startFrameLoop(app, afterFrame)) {
        EM_ASM({ Module.lumoraFailed("nostart"); });
        return 1;
    }
    engine::browser::stepFrame(0);  // the first frame: the menu enters and is drawn
    if (options.daily) {  // a shared daily board opens at once, that day's
        core::daily::askForBoard(options.daily);
        engine::Director::getInstance()->replaceScene(DailyMode::createScene());
        engine::browser::stepFrame(0);
    }
    p.commands = std::make_unique<PageCommands>(*p.harness);
    p.storage = std::make_unique<StorageWatch>(kData);
    p.storage->changed();  // what was read back from IndexedDB is not a change
    p.announcer = std::make_unique<Announcer>(*p.harness);
    SDL_AddEventWatch(heardPlayer, nullptr);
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
    engine::browser::drawNow();  // the canvas shows the frame the command left
    web::syncStorageIfChanged();
    if (p.announcer) {
        p.announcer->playerActed();
        p.announcer->update();
    }
    reply = (ok ? "0" : "1") + text;
    return reply.c_str();
}

EMSCRIPTEN_KEEPALIVE void lumora_set_hidden(int hidden) {
    if (!web::page().harness) return;
    engine::browser::setHidden(hidden != 0);
    web::syncStorageIfChanged();
}

EMSCRIPTEN_KEEPALIVE void lumora_draw_now() { engine::browser::drawNow(); }

// "X Y W H": the game's frame in the canvas, in its pixels from the top left.
EMSCRIPTEN_KEEPALIVE const char* lumora_game_frame() {
    static char text[64];
    const engine::Letterbox lb = engine::browser::gameLetterbox();
    std::snprintf(text, sizeof text, "%d %d %d %d", lb.offX, lb.offY, lb.frameW - 2 * lb.offX, lb.frameH - 2 * lb.offY);
    return text;
}

// Back to real time after a script: the browser's frames play the game again.
EMSCRIPTEN_KEEPALIVE void lumora_real_time() { engine::browser::setVirtualClock(false); }

EMSCRIPTEN_KEEPALIVE void lumora_unlock_audio() { engine::AudioEngine::getInstance()->setSilent(false); }

// {"frames","avgMs","p95Ms","p99Ms","maxMs","overBudget","hintFrames",
// "hintFrameP95Ms","hintFrameMaxMs","hintOverBudget"}: the frames since the
// last call (those with a slice of the hint's search also apart, the slice
// counted in; "overBudget": how many took over 4 ms); then the hints
// answered between frames so far and the last of them: from request to
// answer, its slices' time together, how many slices and the longest of
// them: "hintAnswers","hintAnswerMs","hintSearchMs","hintSlices",
// "hintLongestSliceMs".
EMSCRIPTEN_KEEPALIVE const char* lumora_frame_stats() {
    static char text[640];
    const engine::browser::FrameStats s = engine::browser::takeFrameStats();
    const hint::Worker::Figures h = hint::Worker::shared().figures();
    std::snprintf(text, sizeof text,
                  "{\"frames\":%ld,\"avgMs\":%.4f,\"p95Ms\":%.4f,\"p99Ms\":%.4f,\"maxMs\":%.4f,\"overBudget\":%ld,"
                  "\"hintFrames\":%ld,\"hintFrameP95Ms\":%.4f,\"hintFrameMaxMs\":%.4f,\"hintOverBudget\":%ld,"
                  "\"hintAnswers\":%llu,\"hintAnswerMs\":%.4f,\"hintSearchMs\":%.4f,\"hintSlices\":%d,"
                  "\"hintLongestSliceMs\":%.4f}",
                  s.frames, s.frames ? s.totalMs / double(s.frames) : 0.0, s.p95Ms, s.p99Ms, s.maxMs, s.overBudget,
                  s.hintFrames, s.hintP95Ms, s.hintMaxMs, s.hintOverBudget,
                  static_cast<unsigned long long>(h.answered), h.requestToAnswerMs, h.searchMs, h.slices,
                  h.longestSliceMs);
    return text;
}

}  // extern "C"
