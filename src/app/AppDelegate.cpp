#include "app/AppDelegate.h"

#include <memory>

#include "app/Wiring.h"
#include "controls/KeyControls.h"
#include "engine/core/Director.h"
#include "engine/nodes/Sprite.h"
#include "engine/platform/AppIdentity.h"
#include "engine/platform/Audio.h"
#include "engine/platform/Device.h"
#include "engine/platform/GLView.h"
#include "engine/platform/Log.h"
#include "host/AdUser.h"
#include "model/GameModel.h"
#include "screen/Languages.h"
#include "ui/MenuScene.h"

void AppDelegate::nameTheGame() {
    app::wireTheGame();
    engine::setAppIdentity({"lumora", "Lumora", "the game can run without one: lumora --headless --script FILE"});
}

AppDelegate::AppDelegate() { nameTheGame(); }

AppDelegate::~AppDelegate() {
    GameModel::waitForSaves();  // nothing handed to the save writer is lost
    engine::AudioEngine::getInstance()->end();
}

void AppDelegate::initGLContextAttrs() {
    engine::GLContextAttrs attrs;
    attrs.redBits = attrs.greenBits = attrs.blueBits = attrs.alphaBits = 8;
    attrs.depthBits = 24;
    attrs.stencilBits = 8;
    attrs.multisamplingCount = 0;
    setGLContextAttrs(attrs);
}

bool AppDelegate::applicationDidFinishLaunching() {
    auto* director = engine::Director::getInstance();
    if (!director->getOpenGLView()) {
        engine::GLView* view = engine::GLView::create("Lumora");
        if (!view) return false;  // the platform has said why
        director->setOpenGLView(view);
    }
    director->setDisplayStats(false);
    director->setAnimationInterval(1.0 / 60);
    director->setDesignResolutionSize(1000, 2000);

    GameModel* model = GameModel::shareModel();
    engine::Size frame = director->getOpenGLView()->getFrameSize();
    float ratio = frame.width / frame.height;
    if (double(ratio) >= 0.6) {
        model->isPad = true;
        model->padOffset = 108;
    }

    model->loadGame();
    // Every screen is built of its buttons: without them none could be shown.
    if (!engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("buttons.plist")) return false;
    model->language = languageOfDevice(engine::getCurrentLanguage());
    AdUser::registerNatives();
    hostEvents::reset();

    // A window resized to another shape: scenes built from then on use the
    // layout of that shape (the one on screen keeps its own).
    director->setFrameChangeListener([](const engine::Size& frame) {
        GameModel* m = GameModel::shareModel();
        float ratio = frame.width / frame.height;
        m->isPad = double(ratio) >= 0.6;
        m->padOffset = m->isPad ? 108 : 0;
    });

    controls::installKeyControls();
    director->runWithScene(MenuScene::createScene());
    return true;
}

std::vector<std::string> AppDelegate::firstSceneArt() const {
    return {"buttons.png", "stars.png", "bg_menu.png", "bg_shine.png", "f_logo.png"};
}

std::vector<std::string> AppDelegate::nextScenesArt() const {
    return {"levels.png"};  // the level selection's tiles
}

void AppDelegate::applicationDidEnterBackground() {
    hostEvents::interrupt();
    engine::Director::getInstance()->stopAnimation();
    engine::AudioEngine::getInstance()->pauseAll();
    GameModel::shareModel()->saveGame();
}

void AppDelegate::applicationWillEnterForeground() {
    engine::Director::getInstance()->startAnimation();
    engine::AudioEngine::getInstance()->resumeAll();
    hostEvents::resume();
}

AppDelegate& AppDelegate::nativeEntry() {
    // The audio engine is made first so that it outlives the app kept here,
    // whose destructor ends it when the process exits.
    engine::AudioEngine::getInstance();
    static std::unique_ptr<AppDelegate> app;
    app.reset();  // a previous instance goes first
    app = std::make_unique<AppDelegate>();
    engine::logDebug("main", "native entry: application created");
    return *app;
}
