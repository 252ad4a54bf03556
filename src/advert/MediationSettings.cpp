/*
 * Checks the form of the game ids while the asset is being read, so a malformed id is reported
 * against its own key, and gives the advert code one place to fetch the settings.
 */
#include "MediationSettings.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "core/Factorys.h"
#include "platform/engine/Fields.h"

namespace host {
namespace {

constexpr std::size_t GameIdDigits = 7;

// The length test is needed beside the digit test, since all_of holds for an empty string: "" and
// "123456" fail on length, "12345a7" on the letter.
void ReadGameId(engine::FieldReader& fields, std::string_view key, std::string& gameId) {
  fields.Read(key, gameId);
  const bool digits = std::all_of(gameId.begin(), gameId.end(), [](char c) { return c >= '0' && c <= '9'; });
  if (gameId.size() != GameIdDigits || !digits) fields.Fail(key, "a game id of seven decimal digits expected");
}

}  // namespace

void MediationSettings::ReadFields(engine::FieldReader& fields) {
  ReadGameId(fields, "DefaultGameId", DefaultGameId);
  ReadGameId(fields, "AndroidGameId", AndroidGameId);
  ReadGameId(fields, "IOSGameId", IOSGameId);
}

std::shared_ptr<const MediationSettings> MediationSettings::Current() {
  auto settings = Factorys::GetAssetFactory()->LoadDataAsset<MediationSettings>();
  if (!settings) throw std::runtime_error("The data asset MediationSettings is missing");
  return settings;
}

}  // namespace host
