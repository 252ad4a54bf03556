#include <algorithm>
#include <cstdlib>
#include <string>

#include "HalvedPixels.h"
#include "Letterbox.h"
#include "LinearScaler.h"
#include "LostWindows.h"
#include "SdlLibrary.h"
#include "Window.h"
#include "platform/base/SharedLibrary.h"
#include "platform/engine/EngineLog.h"

namespace window {
namespace {

constexpr int SoundRate = 44100;
constexpr int SoundChannels = 2;
// Sound queued ahead of the device, so that a frame that comes a little late leaves no gap: a
// few frames at 60 per second.
constexpr int SoundLeadFrames = SoundRate / 15;
// The part of the desktop a new window may take, leaving room for its frame and the panels.
constexpr double DesktopShare = 0.9;

std::string SdlError() { return SDL_GetError(); }

std::string DisplayName() {
  if (const char* x11 = std::getenv("DISPLAY")) return x11;
  if (const char* wayland = std::getenv("WAYLAND_DISPLAY")) return wayland;
  return "SDL_VIDEODRIVER names";
}

void Silent(const char*, int, const char*, int, const char*, ...) {}

// ALSA writes lines of its own to standard error when the machine has no sound card; the warning
// of the window says it once. Where there is no ALSA there is nothing to quieten.
void QuietenAlsa() {
  try {
    base::OpenLibrary("libasound.so.2", "ALSA");
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    const auto setHandler = reinterpret_cast<int (*)(Handler)>(base::FindFunction("snd_lib_error_set_handler", "ALSA"));
    setHandler(&Silent);
  } catch (const std::runtime_error&) {
  }
}

class SdlWindow final : public Window {
 public:
  SdlWindow(ScreenSize screen, const char* title) : _screen(screen) {
    // The picture is scaled to the window's size before it is shown, so the display's own
    // framebuffer (shared memory with an X server) takes it with one copy. Drawn through OpenGL
    // instead, it would cost an upload and a draw, which under a software OpenGL (a virtual
    // machine, CI, a remote desktop) take longer than drawing the screen.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // Only the drivers of the displays named, or the ones asked for by name: SDL's own fallbacks
    // draw nowhere, and a display library that is tried in vain writes lines of its own.
    if (!std::getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, std::getenv("DISPLAY") ? "x11" : "wayland");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) Fail("cannot reach the display " + DisplayName() + ": " + SdlError());
    if (std::string(SDL_GetCurrentVideoDriver()) == "x11") CatchLostWindows();
    SDL_Rect usable{0, 0, screen.Width, screen.Height};
    SDL_GetDisplayUsableBounds(0, &usable);
    const ScreenSize size = Letterbox::WindowFor(
        screen, {static_cast<int>(usable.w * DesktopShare), static_cast<int>(usable.h * DesktopShare)});
    _window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.Width, size.Height,
                               SDL_WINDOW_RESIZABLE);
    if (!_window) Fail("cannot open a window: " + SdlError());
    if (!SDL_GetWindowSurface(_window)) Fail("cannot draw into the window: " + SdlError());
    OpenSound();
  }
  ~SdlWindow() override { Close(); }

  void Show(const render::ScreenPixels& pixels) override {
    if (pixels.Width != _screen.Width || pixels.Height != _screen.Height) return;
    // Made anew by SDL when the window's size changed.
    SDL_Surface* surface = SDL_GetWindowSurface(_window);
    if (!surface) return;
    const Area area = Letterbox(_screen, {surface->w, surface->h}).PictureArea();
    _scaler.Scale(_halved.Reduce(pixels, area.Width, area.Height), PictureTarget(surface, area));
    if (!_converted.empty()) {
      const SDL_PixelFormat& format = *surface->format;
      SDL_ConvertPixels(area.Width, area.Height, SDL_PIXELFORMAT_ARGB8888, _converted.data(), area.Width * 4,
                        format.format, At(surface, area.X, area.Y), surface->pitch);
    }
    FillAround(surface, area);
    SDL_UpdateWindowSurface(_window);
  }

  std::vector<WindowEvent> TakeEvents() override {
    std::vector<WindowEvent> events;
    if (WindowLost()) {
      engine::EngineLog::Warning("The window was closed from outside the game; the run ends as on close");
      return {{WindowEvent::Kind::Close}};
    }
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      switch (event.type) {
        case SDL_QUIT: events.push_back({WindowEvent::Kind::Close}); break;
        case SDL_WINDOWEVENT:
          if (event.window.event == SDL_WINDOWEVENT_CLOSE) events.push_back({WindowEvent::Kind::Close});
          break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
          if (event.button.button == SDL_BUTTON_LEFT)
            events.push_back(
                Pointer(event.type == SDL_MOUSEBUTTONDOWN ? WindowEvent::Kind::Press : WindowEvent::Kind::Release,
                        event.button.x, event.button.y));
          break;
        case SDL_MOUSEMOTION:
          if (event.motion.state & SDL_BUTTON_LMASK)
            events.push_back(Pointer(WindowEvent::Kind::Move, event.motion.x, event.motion.y));
          break;
        case SDL_KEYDOWN:
          if (event.key.repeat) break;
          events.push_back({event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK
                                ? WindowEvent::Kind::Back
                                : WindowEvent::Kind::Key});
          break;
        default: break;
      }
    }
    return events;
  }

  void Play(std::span<const float> frames) override {
    if (!_sound || frames.empty()) return;
    // Run dry (the game stalled): start again with the lead, so one stall costs one gap.
    if (SDL_GetQueuedAudioSize(_sound) == 0) QueueSilence(SoundLeadFrames);
    SDL_QueueAudio(_sound, frames.data(), static_cast<Uint32>(frames.size_bytes()));
  }

 private:
  [[noreturn]] void Fail(const std::string& message) {
    Close();
    throw NoDisplay(message);
  }

  // The window's pixel at (x, y), whatever its size.
  static void* At(SDL_Surface* surface, int x, int y) {
    return static_cast<std::uint8_t*>(surface->pixels) + static_cast<std::size_t>(y) * surface->pitch +
           static_cast<std::size_t>(x) * surface->format->BytesPerPixel;
  }

  // Where the picture is drawn: straight into the window's pixels where they are words of the
  // screen's own layout (as X servers of 24 and 32 bits keep them), else into a buffer that is
  // converted into them.
  render::ScreenPixels PictureTarget(SDL_Surface* surface, const Area& area) {
    const SDL_PixelFormat& format = *surface->format;
    if (format.BytesPerPixel == 4 && format.Rmask == 0x00ff0000 && format.Gmask == 0x0000ff00 &&
        format.Bmask == 0x000000ff) {
      _converted.clear();
      return {static_cast<std::uint32_t*>(At(surface, area.X, area.Y)), area.Width, area.Height, surface->pitch / 4};
    }
    _converted.resize(static_cast<std::size_t>(area.Width) * area.Height);
    return {_converted.data(), area.Width, area.Height, area.Width};
  }

  // Black beside the picture, where the window's aspect differs from the screen's.
  static void FillAround(SDL_Surface* surface, const Area& area) {
    const Uint32 black = SDL_MapRGB(surface->format, 0, 0, 0);
    const int below = area.Y + area.Height, right = area.X + area.Width;
    const SDL_Rect around[] = {{0, 0, surface->w, area.Y},
                               {0, below, surface->w, surface->h - below},
                               {0, area.Y, area.X, area.Height},
                               {right, area.Y, surface->w - right, area.Height}};
    SDL_FillRects(surface, around, 4, black);
  }

  void OpenSound() {
    SDL_AudioSpec wanted{};
    wanted.freq = SoundRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = SoundChannels;
    wanted.samples = 1024;
    QuietenAlsa();
    // SDL converts to whatever the device takes.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) _sound = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (!_sound) {
      engine::EngineLog::Warning("No sound device, the window plays silent: " + SdlError());
      return;
    }
    QueueSilence(SoundLeadFrames);
    SDL_PauseAudioDevice(_sound, 0);
  }

  void QueueSilence(int frames) {
    const std::vector<float> silence(static_cast<std::size_t>(frames) * SoundChannels, 0.0f);
    SDL_QueueAudio(_sound, silence.data(), static_cast<Uint32>(silence.size() * sizeof(float)));
  }

  WindowEvent Pointer(WindowEvent::Kind kind, int x, int y) const {
    int width = 0, height = 0;
    SDL_GetWindowSize(_window, &width, &height);
    WindowEvent event{kind};
    Letterbox(_screen, {width, height}).ToScreen(static_cast<float>(x), static_cast<float>(y), event.X, event.Y);
    return event;
  }

  void Close() {
    if (_sound) SDL_CloseAudioDevice(_sound);
    if (_window) SDL_DestroyWindow(_window);
    // SDL itself is left to the end of the process, which follows: quitting it would unload the
    // display and sound libraries it loaded, and the leak checker could no longer tell whose
    // memory they leave behind.
    _sound = 0;
    _window = nullptr;
  }

  ScreenSize _screen;
  SDL_Window* _window = nullptr;
  HalvedPixels _halved;
  LinearScaler _scaler;
  std::vector<std::uint32_t> _converted;
  SDL_AudioDeviceID _sound = 0;
};

}  // namespace

std::unique_ptr<Window> OpenDesktopWindow(ScreenSize screen, const char* title) {
  // Checked first, so that the display libraries do not add lines of their own to the one.
  if (!std::getenv("SDL_VIDEODRIVER") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
    throw NoDisplay("no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is set)");
  try {
    LoadSdlLibrary();
  } catch (const std::runtime_error& error) {
    throw NoDisplay(error.what());
  }
  return std::make_unique<SdlWindow>(screen, title);
}

}  // namespace window
