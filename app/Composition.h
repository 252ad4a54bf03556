#pragma once
// The composition root: the one place that names every concrete host type. It makes each folder's
// components and data assets known to the engine and tells the root which systems it registers,
// in which order. The runner, its commands and the tests call it once the engine is up.

namespace host {

void ComposeHost();

}  // namespace host
