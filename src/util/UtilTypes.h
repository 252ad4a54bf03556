#pragma once
// Makes the utility components known to the engine by their type names.

namespace host {

void RegisterUtilTypes();

}  // namespace host
