/*
 * Fixes JsonPrefsSave as the backend for the system's whole lifetime.
 */
#include "SaveSystem.h"

#include "JsonPrefsSave.h"

namespace host {

SaveSystem::SaveSystem() : CurSave(std::make_unique<JsonPrefsSave>()) {}

}  // namespace host
