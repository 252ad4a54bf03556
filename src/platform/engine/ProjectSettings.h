#pragma once
// The project's settings, authored in the content as "Game/ProjectSettings.json" (docs/content.md).
// Each setting is optional; the file is too.
#include <filesystem>

namespace engine {

struct GameClock;
class LayerTable;

// Raises an AuthoringError naming the file for a file that cannot be used as authored.
void ApplyProjectSettings(const std::filesystem::path& contentPath, GameClock& clock, LayerTable& layers);

}  // namespace engine
