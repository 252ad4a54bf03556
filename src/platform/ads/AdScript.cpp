/*
 * Reads an ad script from JSON into per-attempt lists and picks the entry that a given attempt
 * plays. Load feeds Parse, which hands list entries to the Read functions below; these check
 * ranges and fail at the offending key. InitialisationAt and AdAt then look up the finished script
 * through Pick and change nothing in it, so the caller does the counting of attempts.
 */
#include "AdScript.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Fields.h"
#include "platform/engine/JsonFile.h"

namespace ads {
namespace {

// Clamps the attempt to the last entry: of three entries, attempt 5 takes index 2. The empty case
// has to be handled first, since size() - 1 would wrap round on an empty list.
template <class Attempt>
Attempt Pick(const std::vector<Attempt>* attempts, std::size_t attempt) {
  if (!attempts || attempts->empty()) return Attempt{};
  return (*attempts)[std::min(attempt, attempts->size() - 1)];
}

void ReadSeconds(engine::FieldReader& fields, std::string_view key, float& seconds) {
  fields.Read(key, seconds);
  // Infinity passes the first test and is caught by the second; NaN compares false and fails at
  // the first.
  if (!(seconds >= 0 && std::isfinite(seconds))) fields.Fail(key, "a number of seconds, 0 or more, expected");
}

// The key's presence decides the outcome: without it the optional stays empty and the attempt
// succeeds. The string is made first so that Read has something to write into.
void ReadMessage(engine::FieldReader& fields, std::string_view key, std::optional<std::string>& message) {
  if (!fields.Has(key)) return;
  message.emplace();
  fields.Read(key, *message);
}

void ReadInitialisation(engine::FieldReader& fields, InitialisationAttempt& attempt) {
  ReadSeconds(fields, "seconds", attempt.Seconds);
  ReadMessage(fields, "error", attempt.Error);
}

void ReadImpression(engine::FieldReader& fields, ImpressionData& record) {
  fields.Read("network", record.NetworkName);
  fields.Read("revenue", record.Revenue);
  if (!(record.Revenue >= 0 && std::isfinite(record.Revenue))) fields.Fail("revenue", "0 or more expected");
}

void ReadAd(engine::FieldReader& fields, AdAttempt& attempt) {
  ReadSeconds(fields, "loadSeconds", attempt.LoadSeconds);
  ReadMessage(fields, "loadError", attempt.LoadError);
  ReadSeconds(fields, "showSeconds", attempt.ShowSeconds);
  ReadMessage(fields, "showError", attempt.ShowError);
  fields.Read("click", attempt.Click);
  fields.ReadEnum("reward", attempt.Reward,
                  {{"beforeClose", RewardReport::BeforeClose},
                   {"afterClose", RewardReport::AfterClose},
                   {"never", RewardReport::Never}});
  fields.Read("rewardType", attempt.RewardType);
  fields.Read("rewardAmount", attempt.RewardAmount);
  // The record can be dereferenced because a new AdAttempt starts with a default one, which also
  // stays when the key is absent. If ReadRecord returns false, the record is dropped and the
  // impression comes without one.
  if (fields.Has("impression") && !fields.ReadRecord("impression", [&](engine::FieldReader& record) {
        ReadImpression(record, *attempt.Impression);
      }))
    attempt.Impression.reset();
}

// Holds a unit while its entry is read; the script itself keeps the ads by id.
struct UnitEntry {
  std::string Id;
  std::vector<AdAttempt> Ads;
};

}  // namespace

InitialisationAttempt AdScript::InitialisationAt(std::size_t attempt) const { return Pick(&Initialisation, attempt); }

AdAttempt AdScript::AdAt(std::string_view adUnitId, std::size_t attempt) const {
  // An unnamed unit becomes a null list, for which Pick gives the default attempt.
  const auto unit = Units.find(adUnitId);
  return Pick(unit == Units.end() ? nullptr : &unit->second, attempt);
}

AdScript AdScript::Parse(const std::string& where, std::string_view text,
                         const std::vector<std::string>& knownUnitIds) {
  const nlohmann::json tree = engine::ParseJson(where, text);
  engine::FieldReader fields(where + ": script", tree);
  AdScript script;
  fields.ReadList<InitialisationAttempt>("initialisation", script.Initialisation, ReadInitialisation);
  std::vector<UnitEntry> units;
  fields.ReadList<UnitEntry>("units", units, [&](engine::FieldReader& unit, UnitEntry& entry) {
    unit.Read("id", entry.Id);
    if (std::find(knownUnitIds.begin(), knownUnitIds.end(), entry.Id) == knownUnitIds.end()) {
      std::string known;
      for (const auto& id : knownUnitIds) known += (known.empty() ? "" : ", ") + id;
      unit.Fail("id", "unknown ad unit id \"" + entry.Id + "\" (known: " + known + ")");
    }
    // Finds duplicates because the callback stores its unit in script.Units before the next entry
    // is read.
    if (script.Units.contains(entry.Id)) unit.Fail("id", "the unit \"" + entry.Id + "\" is listed twice");
    unit.ReadList<AdAttempt>("ads", entry.Ads, ReadAd);
    // Pick would quietly turn an empty list into the defaults, so a listed unit has to give its
    // ads.
    if (entry.Ads.empty()) unit.Fail("ads", "a list of one ad or more expected");
    script.Units.emplace(entry.Id, entry.Ads);
  });
  fields.RejectUnknown();
  return script;
}

// The file's path becomes the place that errors name.
AdScript AdScript::Load(const std::filesystem::path& file, const std::vector<std::string>& knownUnitIds) {
  return Parse(file.string(), engine::ReadBinaryFile(file, engine::MaxScriptBytes), knownUnitIds);
}

}  // namespace ads
