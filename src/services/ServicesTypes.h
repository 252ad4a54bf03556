#pragma once
// Registers the game services' components and data assets with the engine.
namespace host {

void RegisterServicesTypes();

}  // namespace host
