#include "LostWindows.h"

#include <X11/Xlib.h>

#include <atomic>
#include <stdexcept>

#include "platform/base/SharedLibrary.h"

namespace window {
namespace {

std::atomic<bool> lost = false;
XErrorHandler previousHandler = nullptr;
// The GLX extension's first error code on this server, or none: SDL presents through GLX, whose
// own errors about a drawable that is gone come before the core ones when the timing falls so.
int glxFirstError = -1;

// GLX's errors about a drawable, a current drawable and a window, in its protocol's numbering.
bool IsGlxLostDrawable(int code) {
  const int glx = code - glxFirstError;
  return glxFirstError >= 0 && (glx == 2 || glx == 11 || glx == 12);
}

int OnError(Display* display, XErrorEvent* error) {
  if (error->error_code == BadWindow || error->error_code == BadDrawable || IsGlxLostDrawable(error->error_code)) {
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
    // Asked on a connection of its own: an error handler may not send requests, and the codes are
    // the server's, the same on every connection.
    const auto open = reinterpret_cast<decltype(&XOpenDisplay)>(base::FindFunction("XOpenDisplay", "X"));
    const auto query = reinterpret_cast<decltype(&XQueryExtension)>(base::FindFunction("XQueryExtension", "X"));
    const auto close = reinterpret_cast<decltype(&XCloseDisplay)>(base::FindFunction("XCloseDisplay", "X"));
    if (Display* display = open(nullptr)) {
      int opcode = 0, firstEvent = 0, firstError = 0;
      if (query(display, "GLX", &opcode, &firstEvent, &firstError)) glxFirstError = firstError;
      close(display);
    }
    previousHandler = setHandler(&OnError);
  } catch (const std::runtime_error&) {
  }
}

bool WindowLost() { return lost; }

}  // namespace window
