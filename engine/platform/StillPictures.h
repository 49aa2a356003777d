// Platform-internal: drawing in software is slow, and most frames begin with
// the same draws as the frame before (the background, a board's frame, the
// stars that did not move). The picture such a run of draws leaves is kept,
// and a frame that begins with the same run again starts from a copy of it.
// SDL would draw exactly what the copy holds (the same draws, from the same
// cleared frame), so every pixel is the same as drawing it all; only the
// time differs. Two pictures are kept: a shallow one that changes rarely and
// the latest, deeper one.
#pragma once

#include <SDL.h>

#include <functional>
#include <vector>

namespace engine {

class StillPictures {
public:
    struct Opening {  // what a frame is cleared to
        Uint8 r = 0, g = 0, b = 0;
        SDL_Rect viewport{0, 0, 0, 0};
        int frameW = 0, frameH = 0;
        bool operator==(const Opening& o) const;
    };
    struct Draw {
        SDL_Texture* texture = nullptr;
        unsigned long upload = 0;  // which upload: a freed texture's address may come back
        SDL_Rect clip{0, 0, 0, 0};
        std::vector<SDL_Vertex> vertices;
        bool operator==(const Draw& o) const;
    };
    // What the renderer does for it: clear the frame, draw one draw (with
    // its clip), and the surface drawn into (null when there is none).
    struct Canvas {
        std::function<void(const Opening&)> clear;
        std::function<void(const Draw&)> draw;
        std::function<SDL_Surface*()> surface;  // flushed: every draw so far is in it
    };

    explicit StillPictures(Canvas canvas) : canvas_(std::move(canvas)) {}
    void begin(const Opening& opening);
    void draw(Draw d);
    void end();             // before the frame is shown
    void settle();          // draws what is only noted (before a texture goes)
    static unsigned long reusedCount();  // frames begun from a copy, in this process (tests)

private:
    struct Picture {
        Opening opening;
        std::vector<Draw> draws;
        SDL_Surface* surface = nullptr;  // the one it was taken from
        int pitch = 0, h = 0;
        std::vector<Uint8> pixels;
        bool matching = false;  // in this frame, so far
    };
    void keep();
    bool restore(const Picture& p);

    Canvas canvas_;
    Opening opening_;
    std::vector<Draw> draws_, lastDraws_;  // this frame's so far, and the last frame's
    bool matchesLast_ = false;
    bool holding_ = false;       // draws only noted: nothing drawn yet this frame
    int ready_ = -1;             // the deepest picture whose draws all came
    std::vector<Picture> pictures_;
};

}  // namespace engine
