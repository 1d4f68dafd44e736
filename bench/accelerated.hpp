#pragma once
// The accelerated path of a drawing benchmark: a hidden window of whatever
// video driver SDL finds (SDL_VIDEODRIVER picks one), its accelerated
// renderer and a canvas on it. Without a display or a GPU driver the case is
// skipped; the renderer's name labels the result, so a CPU rasteriser shows.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include "canvas/sdl_canvas.hpp"

namespace cranklet::bench {

template <class Body>
void with_accelerated_canvas(benchmark::State& state, Body&& body) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    state.SkipWithError("no video driver");
    return;
  }
  SDL_Window* window = SDL_CreateWindow("bench", 0, 0, 480, 920, SDL_WINDOW_HIDDEN);
  SDL_Renderer* renderer =
      window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE) : nullptr;
  if (!renderer) {
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    state.SkipWithError("no accelerated renderer here");
    return;
  }
  SDL_RendererInfo info;
  SDL_GetRendererInfo(renderer, &info);
  state.SetLabel(info.name);
  {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    gfx::SdlCanvas canvas(renderer, gfx::DesignView::fit({480, 920}, {float(w), float(h)}), false);
    body(canvas, renderer);
  }
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace cranklet::bench
