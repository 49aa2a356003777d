/* The floor a game cannot go below: a bare SDL window with one of the
 * renderers the game uses, one cleared frame presented, then asleep until it
 * is closed. The measuring script compiles it and runs it beside the game.
 *
 *     bare_window [opengl|software]
 *
 * opengl (the default): SDL's OpenGL renderer with vsync, in a window made
 * for OpenGL. software: SDL's software renderer straight into the window's
 * pixels (no GL library, no texture in between), as the game draws where
 * OpenGL would only be a software rasteriser.
 */
#include <SDL.h>
#include <stdio.h>
#include <string.h>

int main(int argc, char** argv) {
    const int software = argc > 1 && strcmp(argv[1], "software") == 0;
    if (software) {
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        fprintf(stderr, "bare_window: %s\n", SDL_GetError());
        return 1;
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (software ? 0 : SDL_WINDOW_OPENGL);
    SDL_Window* w = SDL_CreateWindow("bare window", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 518, 921, flags);
    SDL_Renderer* r = w ? SDL_CreateRenderer(w, -1, software ? SDL_RENDERER_SOFTWARE
                                                             : SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC)
                        : NULL;
    if (!r) {
        fprintf(stderr, "bare_window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_SetRenderDrawColor(r, 20, 16, 60, 255);
    SDL_RenderClear(r);
    SDL_RenderPresent(r);
    SDL_Event e;
    while (SDL_WaitEvent(&e)) {
        if (e.type == SDL_QUIT) break;
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_EXPOSED) {
            SDL_RenderClear(r);
            SDL_RenderPresent(r);
        }
    }
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(w);
    SDL_Quit();
    return 0;
}
