// Sound effects through SDL2_mixer, or silence that records what was played
// (headless runs, or no audio device: then one message says so).
#pragma once

#include <string>
#include <vector>

namespace engine {

class AudioEngine {
public:
    static AudioEngine* getInstance();
    // Plays the file once (no loop), at `volume` 0..1, and forgets it.
    void playEffect(const std::string& file, float volume = 1.0f);
    void pauseAll();
    void resumeAll();
    void end();  // shuts audio down
    bool isPaused() const { return paused_; }

    // Every file asked for since the last take, in order (also when real audio plays).
    std::vector<std::string> takePlayed();
    // Silent mode: nothing reaches a device (headless).
    void setSilent(bool silent) { silent_ = silent; }

private:
    AudioEngine() = default;
    bool ensureOpen();
    bool silent_ = false, opened_ = false, failed_ = false, paused_ = false;
    std::vector<std::string> played_;
};

}  // namespace engine
