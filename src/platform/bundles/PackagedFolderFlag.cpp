#include "PackagedFolderFlag.h"

#include <optional>
#include <string_view>

#include "platform/engine/Engine.h"
#include "platform/storage/Preferences.h"

namespace bundles {
namespace {

// The preference store is shared with the host, so the kit's key says whose it is.
constexpr std::string_view Key = "bundles.UsePackagedFolder";

}  // namespace

bool PackagedFolderFlag::Get() {
  // Only a stored "False" clears it: a value the kit never wrote leaves the packaged bundles,
  // which every installation has.
  const std::optional<std::string> stored = engine::Engine::Get().Prefs.GetString(Key);
  return !(stored && *stored == "False");
}

void PackagedFolderFlag::Set(bool value) { engine::Engine::Get().Prefs.SetString(Key, value ? "True" : "False"); }

}  // namespace bundles
