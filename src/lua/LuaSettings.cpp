#include "LuaSettings.h"

#include "core/Factorys.h"
#include "platform/engine/Fields.h"

namespace host {

void LuaSettings::ReadFields(engine::FieldReader& fields) {
  double budget = static_cast<double>(BudgetMilliseconds);
  fields.Read("BudgetMilliseconds", budget);
  // A double holds every whole number up to 2^53 exactly, far beyond any budget worth having.
  if (budget < 0 || budget != static_cast<double>(static_cast<std::int64_t>(budget)))
    fields.Fail("BudgetMilliseconds", "a whole number of milliseconds, 0 or more, expected");
  BudgetMilliseconds = static_cast<std::int64_t>(budget);
}

LuaSettings& LuaSettings::Current() {
  if (const auto settings = Factorys::GetAssetFactory()->LoadDataAsset<LuaSettings>()) return *settings;
  static LuaSettings defaults;
  return defaults;
}

}  // namespace host
