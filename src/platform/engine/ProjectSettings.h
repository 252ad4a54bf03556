#pragma once
// The project's settings, authored in the content as "Game/ProjectSettings.json":
//   {"fixedTimestep": seconds, "sortingLayers": ["Default", "Characters", ...]}
// Each setting is optional; the file is too. Without it the physics step is 0.02 s and "Default"
// is the only sorting layer.
#include <filesystem>

namespace engine {

struct GameClock;
class LayerTable;

// Raises an AuthoringError naming the file for a file that cannot be used as authored.
void ApplyProjectSettings(const std::filesystem::path& contentPath, GameClock& clock, LayerTable& layers);

}  // namespace engine
