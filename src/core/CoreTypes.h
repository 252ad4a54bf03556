#pragma once
// Makes the root, the event holder and the settings assets known to the engine by their type
// names, so scene, template and data-asset files can name them.

namespace host {

void RegisterCoreTypes();

}  // namespace host
