/*
 * Runs the base set-up first, then shows the panel.
 */
#include "MainPanel.h"

namespace host {

void MainPanel::Initialize() {
  Panel::Initialize();
  Show();
}

}  // namespace host
