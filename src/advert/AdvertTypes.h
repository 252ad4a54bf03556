#pragma once
// Makes the advertising system, the ad provider and the ad network settings known to the engine
// by their type names.

namespace host {

void RegisterAdvertTypes();

}  // namespace host
