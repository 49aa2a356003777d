// The audio engine in a web page (Emscripten builds; the desktop's is
// Audio.cpp): the page's Web Audio (web/page/sound.js) plays what the game
// asks for. The files are decoded by the page as soon as the game has
// started; the sound itself starts with the first tap (the page makes its
// AudioContext then), so until that tap the engine is silent.
#include "engine/platform/Audio.h"

#ifdef __EMSCRIPTEN__

#include <emscripten.h>

#include <algorithm>
#include <unordered_map>

#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"

namespace engine {

namespace {

// The file's path in the page's folder, or "" (then it is reported). Found
// once: a burst of stars plays the same effect a hundred times.
std::string soundPath(const std::string& file, const char* kind) {
    static std::string folder;
    static std::unordered_map<std::string, std::string> found;
    FileUtils* files = FileUtils::getInstance();
    if (folder != files->getAssetsDirectory()) {
        folder = files->getAssetsDirectory();
        found.clear();
    }
    if (auto it = found.find(file); it != found.end()) return it->second;
    std::string path = files->fullPathForFilename(file);
    if (path.empty())
        reportMissingAsset(file, std::string(kind) + " \"" + file + "\" not found in " + folder);
    else
        found.emplace(file, path);
    return path;
}

void reportUndecodable(const std::string& file, const std::string& path, const char* kind) {
    reportMissingAsset(file, std::string("cannot read ") + kind + " \"" + path + "\": this browser cannot decode it");
}

}  // namespace

bool AudioEngine::ensureOpen() {
    if (silent_ || failed_) return false;
    if (opened_) return true;
    // The page has made its context on the tap that ended the silence; this
    // only finds it (or makes it, when the silence ended otherwise).
    if (!EM_ASM_INT({ return Module.webSound.unlock() ? 1 : 0; })) {
        failed_ = true;
        logMessage("no audio device (this browser has no Web Audio); the game plays silently");
        return false;
    }
    opened_ = true;
    return true;
}

void AudioEngine::playEffect(const std::string& file, float volume) {
    played_.push_back(file);
    const std::string path = soundPath(file, "sound");
    if (path.empty() || !ensureOpen() || paused_) return;
    const double gain = std::clamp(volume, 0.0f, 1.0f);
    if (!EM_ASM_INT({ return Module.webSound.playEffect(UTF8ToString($0), $1) ? 1 : 0; }, path.c_str(), gain))
        reportUndecodable(file, path, "sound");
}

void AudioEngine::playMusic(const std::string& file, bool loop) {
    played_.push_back(file);
    if (!ensureOpen()) return;
    stopMusic();
    const std::string path = soundPath(file, "music");
    if (path.empty()) return;
    if (!EM_ASM_INT({ return Module.webSound.playMusic(UTF8ToString($0), !!$1) ? 1 : 0; }, path.c_str(), loop))
        reportUndecodable(file, path, "music");
}

void AudioEngine::stopMusic() { EM_ASM({ Module.webSound.stopMusic(); }); }

void AudioEngine::pauseAll() {
    paused_ = true;
    EM_ASM({ Module.webSound.pause(); });
}

void AudioEngine::resumeAll() {
    paused_ = false;
    EM_ASM({ Module.webSound.resume(); });
}

void AudioEngine::end() {
    EM_ASM({ Module.webSound.end(); });
    opened_ = false;
    paused_ = false;
}

}  // namespace engine

#endif  // __EMSCRIPTEN__
