/*
 * Runs an application without a window, on virtual time, with queued input and searches through
 * the running scene. The constructor resets the engine's shared objects and points them at this
 * harness's folders, host and renderer, and the destructor clears much of that again, so two
 * harnesses must not live at once. Once start has launched the app, time moves only through step,
 * which advance and the input methods call. The tap helpers find a node, take its center in world
 * coordinates and send a touch there.
 */
#include "engine/testing/Harness.h"

#include "engine/platform/AppIdentity.h"

#include <stdlib.h>

#include <filesystem>

#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/input/InputDispatcher.h"
#include "engine/input/Touch.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/Sprite.h"
#include "engine/platform/Audio.h"
#include "engine/platform/Font.h"
#include "engine/platform/Renderer.h"
#include "engine/platform/Texture.h"
#include "engine/platform/UserDefault.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/GLView.h"
#include "engine/platform/Log.h"

#ifndef ENGINE_BUILT_ASSETS
#define ENGINE_BUILT_ASSETS "assets"
#endif

namespace engine {

std::string builtAssetsDirectory() { return ENGINE_BUILT_ASSETS; }

namespace {

constexpr float kFrame = 1.0f / 60;

bool visibleWithAncestors(const Node* n) {
    // A node may be flagged visible under a hidden parent, so the whole chain is checked.
    for (; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

// Goes depth first, a parent before its children, so with firstOnly a match higher on a branch
// wins over those below it. pred must not add or remove nodes, as the child lists are being
// walked.
void collect(Node* n, const std::function<bool(Node*)>& pred, std::vector<Node*>& out, bool firstOnly) {
    if (!n || (firstOnly && !out.empty())) return;
    if (pred(n)) {
        out.push_back(n);
        if (firstOnly) return;
    }
    for (Node* c : n->getChildren()) collect(c, pred, out, firstOnly);
}

}  // namespace

Harness::Harness(HarnessOptions options, AppFactory makeApp)
    : options_(std::move(options)), makeApp_(std::move(makeApp)) {
    markMainThread();
    Director::reset();

    FileUtils* files = FileUtils::getInstance();
    std::string assets = options_.assetsDir.empty() ? builtAssetsDirectory() : options_.assetsDir;
    // Decoded images and loaded atlases stay for the next harness on the same
    // asset folder: assets do not change during a run, and decoding them for
    // every test would cost more than the test itself.
    static std::string cachedAssets;
    if (assets != cachedAssets) {
        SpriteFrameCache::getInstance()->removeAll();
        TextureCache::getInstance()->removeAll();
        cachedAssets = assets;
    }
    files->setAssetsDirectory(assets);
    if (options_.dataDir.empty()) {
        std::string pattern = (std::filesystem::temp_directory_path() / (appIdentity().name + "-harness-XXXXXX")).string();
        // mkdtemp writes the real name over the X's in pattern. ownsDataDir_ is set only here, so
        // the destructor does not delete a folder the caller named, nor the fallback one.
        if (mkdtemp(pattern.data())) {
            dataDir_ = pattern;
            ownsDataDir_ = true;
        } else {
            logMessage("cannot make a temporary data folder; using " + files->getWritablePath());
            dataDir_ = files->getWritablePath();
        }
    } else {
        dataDir_ = options_.dataDir;
    }
    files->setWritablePath(dataDir_);
    UserDefault::destroyInstance();  // read again from this data folder

    setLanguageOverride(options_.language);
    if (options_.seed) setRandomSeed(options_.seed);
    else useSystemRandom();

    AudioEngine::getInstance()->setSilent(true);
    // Sounds and, below, host calls left from an earlier harness are thrown away, so that the take
    // methods report only what happens in this one.
    AudioEngine::getInstance()->takePlayed();
    if (options_.recordHost) HostCalls::getInstance()->setHost(std::make_shared<RecordingHost>());
    HostCalls::getInstance()->takeCalls();

    // Only these two options are replaced; others set earlier, such as the window title, still
    // apply.
    RunOptions run = getRunOptions();
    run.headless = true;
    run.frameSize = options_.frame;
    setRunOptions(run);

    // The offscreen renderer draws only for screenshots: software drawing of
    // every virtual frame would make long sessions slow. Without screenshots
    // every frame is drawn to the null renderer, so drawing code still runs.
    int w = int(options_.frame.width), h = int(options_.frame.height);
    renderer_ = options_.screenshots ? makeOffscreenRenderer(w, h) : makeNullRenderer();
    renderer_->setViewport(float(w) / 1000.0f, w, h);
    Director* d = Director::getInstance();
    d->setOpenGLView(GLView::create(run.windowTitle.empty() ? appIdentity().title : run.windowTitle));
    // With screenshots on, ticks have no renderer to draw to; screenshot() attaches renderer_ for
    // its one frame.
    d->setRenderer(options_.screenshots ? nullptr : renderer_.get());
}

Harness::~Harness() {
    Director::reset();
    Director* d = Director::getInstance();
    // The app and the autoreleased objects go while renderer_ still exists, since a texture's
    // destructor calls the renderer that made its handle.
    app_.reset();
    d->setRenderer(nullptr);
    drainAutoreleasePool();
    UserDefault::destroyInstance();
    AudioEngine::getInstance()->takePlayed();
    HostCalls::getInstance()->takeCalls();
    if (options_.recordHost) HostCalls::getInstance()->setHost(nullptr);
    clearLanguageOverride();
    useSystemRandom();
    renderer_.reset();
    if (ownsDataDir_) {
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
    }
}

bool Harness::start() {
    // A second call after a success does nothing; after a failed launch it makes a new app and
    // tries again.
    if (started_) return true;
    app_ = makeApp_ ? makeApp_() : nullptr;
    if (!app_) return false;
    app_->initGLContextAttrs();
    started_ = app_->applicationDidFinishLaunching();
    // The first frame: the first scene enters and is drawn.
    if (started_) step(0);
    return started_;
}

void Harness::advance(float seconds, float frame) {
    if (!(frame > 0)) frame = kFrame;
    // Count whole frames so that rounding never adds or drops one.
    double left = seconds;
    // The last step takes what is left: advance(0.25, 0.1) steps 0.1, 0.1 and 0.05. For 0.3 and
    // 0.1, float rounding leaves about 7e-9 after three steps, which the 1e-6 limit keeps from
    // becoming a fourth.
    while (left > 1e-6) {
        float dt = float(std::min<double>(frame, left));
        step(dt);
        left -= dt;
    }
}

void Harness::step(float dt) {
    Director::getInstance()->tick(dt);
    if (Host* host = HostCalls::getInstance()->getHost()) host->update(dt);
}

double Harness::time() const { return Director::getInstance()->getTotalTime(); }

void Harness::tap(const Vec2& p) {
    press(p);
    release(p);
}

// The touch is only queued; the step gives the director a tick to take it up. press, move and
// release share touch id 0, so together they act as one finger, and each costs a frame of game
// time.
void Harness::press(const Vec2& p) {
    Director::getInstance()->getTouchDispatcher()->queueTouchBegan(0, p);
    step(kFrame);
}

void Harness::move(const Vec2& p) {
    Director::getInstance()->getTouchDispatcher()->queueTouchMoved(0, p);
    step(kFrame);
}

void Harness::release(const Vec2& p) {
    Director::getInstance()->getTouchDispatcher()->queueTouchEnded(0, p);
    step(kFrame);
}

void Harness::key(const KeyEvent& e) {
    InputDispatcher::getInstance()->queueKey(e);
    // A step of 0 lets the key be handled without moving game time.
    step(0);
}

bool Harness::key(const std::string& chord) {
    KeyEvent e;
    if (!parseKeyChord(chord, e)) return false;
    key(e);
    return true;
}

void Harness::hover(const Vec2& p) {
    InputDispatcher::getInstance()->queuePointer(p);
    step(0);
}

void Harness::unhover() {
    InputDispatcher::getInstance()->queuePointerGone();
    step(0);
}

void Harness::wheel(const Vec2& p, float notches) {
    InputDispatcher::getInstance()->queueWheel(p, notches);
    step(0);
}

Node* Harness::find(const std::string& name) const {
    // Hidden nodes match too, unlike in findItem and findLabel.
    return findIf([&](Node* n) { return n->getName() == name; });
}

Node* Harness::findIf(const std::function<bool(Node*)>& pred) const {
    std::vector<Node*> out;
    collect(Director::getInstance()->getRunningScene(), pred, out, true);
    return out.empty() ? nullptr : out.front();
}

std::vector<Node*> Harness::findAll(const std::function<bool(Node*)>& pred) const {
    std::vector<Node*> out;
    collect(Director::getInstance()->getRunningScene(), pred, out, false);
    return out;
}

MenuItem* Harness::findItem(const std::string& normalFrame) const {
    Node* found = findIf([&](Node* n) {
        auto* item = dynamic_cast<MenuItem*>(n);
        if (!item || !item->isEnabled() || item->normalImageName() != normalFrame) return false;
        // Only the direct parent counts: an item inside a plain node within a menu is not found.
        auto* menu = dynamic_cast<Menu*>(item->getParent());
        return menu && menu->isEnabled() && visibleWithAncestors(item);
    });
    return static_cast<MenuItem*>(found);
}

Label* Harness::findLabel(const std::string& text) const {
    Node* found = findIf([&](Node* n) {
        auto* l = dynamic_cast<Label*>(n);
        return l && l->getString() == text && visibleWithAncestors(l);
    });
    return static_cast<Label*>(found);
}

Vec2 Harness::center(const Node* node) const {
    if (!node) return {};
    Rect box = node->getBoundingBox();
    Node* parent = node->getParent();
    // The box is in the parent's coordinates, so the parent's transform, not the node's own, takes
    // it to the world. A node without a parent has its box used as it is.
    if (parent) box = parent->nodeToWorldTransform().applyToRect(box);
    return {box.midX(), box.midY()};
}

Vec2 Harness::center(const std::string& name, int index) const {
    Node* n = find(name);
    // index is checked while it is still an int: -1 cast to size_t would become a huge index.
    if (!n || index < 0 || index >= n->getChildrenCount()) return {};
    return center(n->getChildren()[size_t(index)]);
}

bool Harness::tapItem(const std::string& normalFrame) {
    MenuItem* item = findItem(normalFrame);
    if (!item) return false;
    // True says that the tap was sent, not that the item reacted. Only the point is passed on, so
    // it does not matter if the press deletes the item.
    tap(center(item));
    return true;
}

bool Harness::tapLabel(const std::string& text) {
    Label* l = findLabel(text);
    if (!l) return false;
    tap(center(l));
    return true;
}

void Harness::background() {
    if (app_) app_->applicationDidEnterBackground();
}

void Harness::foreground() {
    if (app_) app_->applicationWillEnterForeground();
}

bool Harness::screenshot(const std::string& pngPath) {
    Director* d = Director::getInstance();
    Renderer* attached = d->getRenderer();
    d->setRenderer(renderer_.get());
    d->drawScene();
    // Put back before either failure can return, so the director is left as it was. The scene is
    // drawn without a tick, so taking a picture moves no game time.
    d->setRenderer(attached);
    Image img;
    if (!renderer_->readPixels(img)) {
        logMessage("no screenshot \"" + pngPath + "\": this harness draws nothing (screenshots are off)");
        return false;
    }
    std::string error;
    if (!img.savePng(pngPath, error)) {
        logMessage(error);
        return false;
    }
    return true;
}

std::vector<std::string> Harness::takeSounds() { return AudioEngine::getInstance()->takePlayed(); }

std::vector<HostCall> Harness::takeHostCalls() { return HostCalls::getInstance()->takeCalls(); }

}  // namespace engine
