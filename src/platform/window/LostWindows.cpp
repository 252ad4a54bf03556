#include "LostWindows.h"

#include <X11/Xlib.h>

#include <atomic>
#include <stdexcept>

#include "platform/base/SharedLibrary.h"

namespace window {
namespace {

std::atomic<bool> lost = false;
XErrorHandler previousHandler = nullptr;

int OnError(Display* display, XErrorEvent* error) {
  if (error->error_code == BadWindow || error->error_code == BadDrawable) {
    lost = true;
    return 0;
  }
  return previousHandler ? previousHandler(display, error) : 0;
}

}  // namespace

void CatchLostWindows() {
  try {
    // SDL has loaded libX11 already; opening it again only finds it.
    base::OpenLibrary("libX11.so.6", "X");
    const auto setHandler = reinterpret_cast<decltype(&XSetErrorHandler)>(base::FindFunction("XSetErrorHandler", "X"));
    previousHandler = setHandler(&OnError);
  } catch (const std::runtime_error&) {
  }
}

bool WindowLost() { return lost; }

}  // namespace window
