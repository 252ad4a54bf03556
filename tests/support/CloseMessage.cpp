/*
 * Sends one window the WM_DELETE_WINDOW client message, over a display connection opened for that
 * call alone.
 */
#include "CloseMessage.h"

#include <X11/Xlib.h>

bool SendCloseMessage(unsigned long window) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return false;
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window, False, NoEventMask, &event);
  // Closing the connection also flushes Xlib's output buffer, which may still hold the event.
  XCloseDisplay(display);
  return true;
}
