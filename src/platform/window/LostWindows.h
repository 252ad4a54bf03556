#pragma once
// A window destroyed from outside the game (by another program, or an X server that lets go of
// it) makes X report errors about it, which by default end the process with a page of X's own
// output. Caught, they only mark the window as lost, and the run ends as if it had been closed.
namespace window {

// Once SDL has opened its X display; does nothing where there is no X.
void CatchLostWindows();
// True once X has reported a window that is gone.
bool WindowLost();

}  // namespace window
