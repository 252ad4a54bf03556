#pragma once
// Makes the advertising system known to the engine by its type name.

namespace host {

void RegisterAdvertTypes();

}  // namespace host
