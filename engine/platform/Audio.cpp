/*
 * Plays sound effects and music through SDL_mixer on a device opened either by a helper thread
 * (openSoon) or at the first sound. Playing goes through ensureOpen, which joins that thread,
 * takes over its result and settles opened_ or failed_. The helper writes nothing but openCause_,
 * which is read after the join, so no lock is needed. Effects stay cached by name until end, while
 * music holds one piece at a time.
 */
#include "engine/platform/Audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"
#include "engine/platform/QuietStderr.h"

namespace engine {

std::string AudioEngine::openDevice() {
    // The sound libraries print their own lines while probing devices;
    // the one message in ensureOpen says all that matters.
    QuietStderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return SDL_GetError();
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        // Copied before the subsystem is shut down, since later SDL calls may replace the error
        // text.
        std::string cause = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        // An empty string means success to ensureOpen, so a failure without a text must still
        // return one.
        return cause.empty() ? "unknown error" : cause;
    }
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    Mix_AllocateChannels(16);
    return "";
}

void AudioEngine::openSoon() {
    // A finished thread stays joinable until joined, so a second call cannot assign over it, which
    // would end the program.
    if (silent_ || failed_ || opened_ || opening_.joinable()) return;
    opening_ = std::thread([this] {
        openCause_ = openDevice();
        SDL_TLSCleanup();  // SDL keeps its error text per thread, freed only for threads it made itself
    });
}

AudioEngine::~AudioEngine() {
    // Destroying a std::thread that is still joinable terminates the process.
    if (opening_.joinable()) opening_.join();
}

bool AudioEngine::ensureOpen() {
    if (silent_ || failed_) return false;
    if (opened_) return true;
    std::string cause;
    if (opening_.joinable()) {
        opening_.join();  // long done by the time anything plays
        cause = openCause_;
    } else {
        cause = openDevice();
    }
    if (!cause.empty()) {
        // Failure is remembered, so later sounds return at once and the message is logged once.
        failed_ = true;
        logMessage("no audio device (" + cause + "); the game plays silently");
        return false;
    }
    opened_ = true;
    return true;
}

void* AudioEngine::loadEffect(const std::string& file) {
    auto it = effects_.find(file);
    // A null entry counts as found too: a bad file is neither searched for nor reported here
    // again.
    if (it != effects_.end()) return it->second;
    Mix_Chunk* chunk = nullptr;
    std::string path = FileUtils::getInstance()->fullPathForFilename(file);
    if (path.empty()) {
        reportMissingAsset(file, "sound \"" + file + "\" not found in " +
                                     FileUtils::getInstance()->getAssetsDirectory());
    } else if (!(chunk = Mix_LoadWAV(path.c_str()))) {
        reportMissingAsset(file, "cannot read sound \"" + path + "\": " + Mix_GetError());
    }
    effects_[file] = chunk;
    return chunk;
}

void AudioEngine::playEffect(const std::string& file, float volume) {
    played_.push_back(file);
    if (!ensureOpen()) {
        // Silent, but a sound the game names and lacks is still reported.
        if (checked_.insert(file).second && !FileUtils::getInstance()->isFileExist(file))
            reportMissingAsset(file, "sound \"" + file + "\" not found in " +
                                         FileUtils::getInstance()->getAssetsDirectory());
        return;
    }
    // An effect asked for during a pause is dropped, not kept for resumeAll.
    if (paused_) return;
    auto* chunk = static_cast<Mix_Chunk*>(loadEffect(file));
    if (!chunk) return;
    // Volume 0.5 gives 64 of SDL_mixer's 128. It belongs to the cached chunk, so it also reaches
    // earlier plays of the same file that still sound.
    Mix_VolumeChunk(chunk, int(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
    Mix_PlayChannel(-1, chunk, 0);  // no free channel: the effect is skipped
}

void AudioEngine::playMusic(const std::string& file, bool loop) {
    played_.push_back(file);
    if (!ensureOpen()) return;
    stopMusic();
    std::string path = FileUtils::getInstance()->fullPathForFilename(file);
    if (path.empty()) {
        reportMissingAsset(file, "music \"" + file + "\" not found in " +
                                     FileUtils::getInstance()->getAssetsDirectory());
        return;
    }
    Mix_Music* m = Mix_LoadMUS(path.c_str());
    if (!m) {
        reportMissingAsset(file, "cannot read music \"" + path + "\": " + Mix_GetError());
        return;
    }
    music_ = m;
    Mix_PlayMusic(m, loop ? -1 : 0);
    // Music begun during a pause is loaded and held at its start, ready for resumeAll.
    if (paused_) Mix_PauseMusic();
}

void AudioEngine::stopMusic() {
    if (!music_) return;
    Mix_HaltMusic();
    Mix_FreeMusic(static_cast<Mix_Music*>(music_));
    music_ = nullptr;
}

void AudioEngine::pauseAll() {
    paused_ = true;
    // Waits for an opening under way, but never opens a device merely to pause it.
    if (!opened_ && !(opening_.joinable() && ensureOpen())) return;
    Mix_Pause(-1);
    Mix_PauseMusic();
}

void AudioEngine::resumeAll() {
    paused_ = false;
    if (!opened_ && !(opening_.joinable() && ensureOpen())) return;
    Mix_Resume(-1);
    Mix_ResumeMusic();
}

void AudioEngine::end() {
    if (opening_.joinable()) ensureOpen();
    if (opened_) {
        Mix_HaltChannel(-1);
        stopMusic();
        for (auto& [name, chunk] : effects_)
            if (chunk) Mix_FreeChunk(static_cast<Mix_Chunk*>(chunk));
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    effects_.clear();
    // With opened_ cleared, a later sound opens the device afresh; failed_ is left as it was.
    opened_ = false;
    paused_ = false;
}

}  // namespace engine
