#pragma once
// What a window manager sends a window when the player clicks its close button, sent by a test
// on an X server that has no window manager. False when the display cannot be reached.
bool SendCloseMessage(unsigned long window);
