#pragma once
// The engine's own components, which scene and template files name like any host type.

namespace engine {

// Registers them the first time a process asks and does nothing after: every engine asks as it
// starts, and a process may make more than one engine.
void RegisterEngineTypes();

}  // namespace engine
