#pragma once
// Makes the host's components and data assets known to the engine by their type names, so scene,
// template and data-asset files can name them.

namespace host {

void RegisterHostTypes();

}  // namespace host
