/* The floor a game cannot go below: a bare SDL window with one of the
 * renderers the game uses, one cleared frame presented, then asleep until it
 * is closed. The measuring script compiles it and runs it beside the game.
 *
 *     bare_window [opengl|software] [textured]
 *
 * opengl (the default): SDL's OpenGL renderer with vsync, in a window made
 * for OpenGL. software: SDL's software renderer straight into the window's
 * pixels (no GL library, no texture in between), as the game draws where
 * OpenGL would only be a software rasteriser. textured: the frame also has
 * the least a game draws, one small texture and one solid triangle blended
 * over the clear colour (with Mesa's llvmpipe, the shaders this needs are
 * compiled with LLVM when first drawn).
 */
#include <SDL.h>
#include <stdio.h>
#include <string.h>

static void draw_textured(SDL_Renderer* r) {
    static Uint32 pixels[64 * 64];
    for (int i = 0; i < 64 * 64; ++i) pixels[i] = 0xc0f0a040u ^ (Uint32)(i * 2654435761u >> 8);
    SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 64, 64);
    if (!t) return;
    SDL_UpdateTexture(t, NULL, pixels, 64 * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    const SDL_Vertex tex[3] = {{{40, 40}, {255, 255, 255, 255}, {0, 0}},
                               {{240, 40}, {255, 255, 255, 200}, {1, 0}},
                               {{40, 240}, {255, 255, 255, 255}, {0, 1}}};
    SDL_RenderGeometry(r, t, tex, 3, NULL, 0);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    const SDL_Vertex solid[3] = {{{100, 300}, {255, 80, 40, 128}, {0, 0}},
                                 {{300, 300}, {255, 80, 40, 128}, {0, 0}},
                                 {{100, 500}, {255, 80, 40, 128}, {0, 0}}};
    SDL_RenderGeometry(r, NULL, solid, 3, NULL, 0);
}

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
    if (argc > 2 && strcmp(argv[2], "textured") == 0) draw_textured(r);
    SDL_RenderPresent(r);
    SDL_Event e;
    while (SDL_WaitEvent(&e)) {
        if (e.type == SDL_QUIT) break;
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_EXPOSED) {
            SDL_RenderClear(r);
            if (argc > 2 && strcmp(argv[2], "textured") == 0) draw_textured(r);
            SDL_RenderPresent(r);
        }
    }
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(w);
    SDL_Quit();
    return 0;
}
