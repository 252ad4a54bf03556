#include "LuaSettings.h"

#include <string>

#include "core/Factorys.h"
#include "platform/engine/Fields.h"

namespace host {

namespace {

// A whole number from 0 to most, read into value; expected says what is.
void ReadCount(engine::FieldReader& fields, const char* field, double most, const std::string& expected,
               std::int64_t& value) {
  double read = static_cast<double>(value);
  fields.Read(field, read);
  if (!(read >= 0 && read <= most) || read != static_cast<double>(static_cast<std::int64_t>(read)))
    fields.Fail(field, expected);
  value = static_cast<std::int64_t>(read);
}

}  // namespace

void LuaSettings::ReadFields(engine::FieldReader& fields) {
  // A double holds every whole number up to 2^53 exactly, far beyond any budget worth having.
  ReadCount(fields, "BudgetMilliseconds", 0x1p53, "a whole number of milliseconds, 0 or more, expected",
            BudgetMilliseconds);
  ReadCount(fields, "MemoryLimitMegabytes", static_cast<double>(MaxMemoryLimitMegabytes),
            "a whole number of megabytes, 0 to " + std::to_string(MaxMemoryLimitMegabytes) + ", expected",
            MemoryLimitMegabytes);
}

LuaSettings& LuaSettings::Current() {
  if (const auto settings = Factorys::GetAssetFactory()->LoadDataAsset<LuaSettings>()) return *settings;
  static LuaSettings defaults;
  return defaults;
}

}  // namespace host
