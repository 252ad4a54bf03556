#pragma once
// SDL2, loaded when a window is opened rather than when the program starts: with it come the X11,
// Wayland, sound-server and input-method client libraries, and a headless run needs none of them.
// Inside the window layer the SDL functions it uses are pointers of the same names, filled by
// LoadSdlLibrary, so code calls them as it would call SDL itself (the type checks of SDL.h
// included).
#include <SDL.h>

#include "platform/base/SharedLibrary.h"

#define SDL_LIBRARY_FUNCTIONS(F) \
  F(SDL_CloseAudioDevice)        \
  F(SDL_ConvertPixels)           \
  F(SDL_CreateWindow)            \
  F(SDL_DestroyWindow)           \
  F(SDL_FillRects)               \
  F(SDL_GetCurrentVideoDriver)   \
  F(SDL_GetDisplayUsableBounds)  \
  F(SDL_GetError)                \
  F(SDL_GetQueuedAudioSize)      \
  F(SDL_GetWindowSize)           \
  F(SDL_GetWindowSurface)        \
  F(SDL_InitSubSystem)           \
  F(SDL_MapRGB)                  \
  F(SDL_OpenAudioDevice)         \
  F(SDL_PauseAudioDevice)        \
  F(SDL_PollEvent)               \
  F(SDL_QueueAudio)              \
  F(SDL_SetHint)                 \
  F(SDL_UpdateWindowSurface)

namespace window {

// Loads SDL2 and fills the pointers below, once; raises std::runtime_error naming what is missing
// when it cannot.
void LoadSdlLibrary();

SDL_LIBRARY_FUNCTIONS(BASE_LAZY_FUNCTION)

}  // namespace window
