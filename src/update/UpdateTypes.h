#pragma once
// Makes the content-update system and its settings asset known to the engine by their type names.

namespace host {

void RegisterUpdateTypes();

}  // namespace host
