/*
 * Reads the optional settings file and applies it to the clock and the sorting layers. Both values
 * start from what the clock and the table hold, so a setting left out keeps its present value.
 * They are written back only after the last check, so a file that is refused changes neither.
 */
#include "ProjectSettings.h"

#include <algorithm>
#include <cmath>
#include <system_error>

#include "Fields.h"
#include "GameClock.h"
#include "JsonFile.h"
#include "Layers.h"

namespace engine {

void ApplyProjectSettings(const std::filesystem::path& contentPath, GameClock& clock, LayerTable& layers) {
  const std::filesystem::path file = contentPath / "Game" / "ProjectSettings.json";
  std::error_code missing;
  if (!std::filesystem::is_regular_file(file, missing)) return;
  const nlohmann::json authored = ReadJsonFile(file);
  FieldReader settings(file.string(), authored);
  float fixedTimestep = clock.FixedDeltaTime;
  settings.Read("fixedTimestep", fixedTimestep);
  if (!(fixedTimestep > 0 && std::isfinite(fixedTimestep)))
    settings.Fail("fixedTimestep", "a number of seconds above 0 expected");
  std::vector<std::string> sortingLayers = layers.SortingLayers();
  settings.Read("sortingLayers", sortingLayers);
  // Each name is sought among those before it: in A, B, A the third is found at index 0 rather
  // than at its own index 2, and fails.
  for (std::size_t i = 0; i < sortingLayers.size(); ++i)
    if (std::find(sortingLayers.begin(), sortingLayers.begin() + i, sortingLayers[i]) != sortingLayers.begin() + i)
      settings.Fail("sortingLayers", "the sorting layer \"" + sortingLayers[i] + "\" is named twice");
  settings.RejectUnknown();
  clock.FixedDeltaTime = fixedTimestep;
  layers.SetSortingLayers(std::move(sortingLayers));
}

}  // namespace engine
