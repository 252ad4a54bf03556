#pragma once
// Makes the UI folder's components known to the engine: the panels, the loading screen and the
// spotlight masks.

namespace host {

void RegisterUiTypes();

}  // namespace host
