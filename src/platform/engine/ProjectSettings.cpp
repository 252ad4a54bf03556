#include "ProjectSettings.h"

#include <cmath>
#include <system_error>

#include "Fields.h"
#include "GameClock.h"
#include "JsonFile.h"

namespace engine {

void ApplyProjectSettings(const std::filesystem::path& contentPath, GameClock& clock) {
  const std::filesystem::path file = contentPath / "Game" / "ProjectSettings.json";
  std::error_code missing;
  if (!std::filesystem::is_regular_file(file, missing)) return;
  const nlohmann::json authored = ReadJsonFile(file);
  FieldReader settings(file.string(), authored);
  float fixedTimestep = clock.FixedDeltaTime;
  settings.Read("fixedTimestep", fixedTimestep);
  if (!(fixedTimestep > 0 && std::isfinite(fixedTimestep)))
    settings.Fail("fixedTimestep", "a number of seconds above 0 expected");
  settings.RejectUnknown();
  clock.FixedDeltaTime = fixedTimestep;
}

}  // namespace engine
