#pragma once
// The project's settings, authored in the content as "Game/ProjectSettings.json":
//   {"fixedTimestep": seconds}
// Each setting is optional; the file is too. Without it the physics step is 0.02 s.
#include <filesystem>

namespace engine {

struct GameClock;

// Raises an AuthoringError naming the file for a file that cannot be used as authored.
void ApplyProjectSettings(const std::filesystem::path& contentPath, GameClock& clock);

}  // namespace engine
