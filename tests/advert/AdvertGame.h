#pragma once
// The test game with its ads: the advert system on a child object "Adverts" of the root (so a test
// can destroy or deactivate the provider), a Lua game whose ad table counts rewards and whose
// lobby table counts returns, and an ad script chosen before the first frame. Tests step frames
// one at a time and read the engine log's information lines.
#include <gmock/gmock.h>

#include <algorithm>
#include <string>
#include <vector>

#include "advert/AdvertSystem.h"
#include "advert/MediationAdvert.h"
#include "core/GameContent.h"
#include "platform/ads/AdNetwork.h"
#include "platform/ads/AdScript.h"
#include "platform/engine/SceneObject.h"

// A script that gives the three units of the Google build these ads.
inline std::string EveryUnit(const std::string& ads) {
  std::string units;
  for (const char* id : {"Int_Start_Android", "Interstitial_Android", "Rewarded_Android"})
    units += std::string(units.empty() ? "" : ", ") + R"({"id": ")" + id + R"(", "ads": )" + ads + "}";
  return R"({"units": [)" + units + "]}";
}

class AdvertGameTest : public GameContentTest {
 protected:
  static constexpr const char* LuaGame = R"(
rewards, lobbies = 0, 0
ad = { playVideoSuccess = function() rewards = rewards + 1 print("lua: reward " .. rewards) end }
barPanel = { back_lobby = function(self) lobbies = lobbies + 1 print("lua: lobby " .. lobbies) end }
)";

  void SetUp() override {
    GameContentTest::SetUp();
    Root["components"] =
        nlohmann::json::array({{{"type", "Game"}}, {{"type", "HotUpdateSystem"}}, {{"type", "LuaSystem"}}});
    Root["children"].push_back(Object("Adverts", {"AdvertSystem"}));
  }

  // Runs the first frame, in which the root registers the systems, with the ad script given.
  void StartAds(const std::string& script = "{}", engine::EngineSettings settings = {}) {
    LoadGame(settings);
    Content.Write("Game/Resources/Text/LuaFiles/main.lua.txt", LuaGame);
    ads::AdNetwork::Start(ads::AdScript::Parse("test script", script, host::MediationAdvert::KnownUnitIds()));
    Log.Clear();
    StepFrames(1);
  }

  // Steps frames one at a time until the information line has been written, at most 10 s worth.
  void StepUntil(const std::string& text) {
    for (int frame = 0; frame < 600; ++frame) {
      if (Log.Contains(engine::LogLevel::Info, text)) return;
      StepFrames(1);
    }
    FAIL() << "never logged: " << text;
  }

  // The information lines from the first one with this text on (all when empty), as texts.
  std::vector<std::string> LinesFrom(const std::string& first = {}) const {
    std::vector<std::string> texts;
    for (const auto& entry : Log.Entries())
      if (entry.Level == engine::LogLevel::Info && (!texts.empty() || first.empty() || entry.Text == first))
        texts.push_back(entry.Text);
    return texts;
  }

  static void RunLua(const std::string& chunk) { host::LuaSystem::Env().DoString(chunk, "test"); }
  // The Lua expression's value as tostring gives it.
  static std::string LuaText(const std::string& expression) {
    const auto results = host::LuaSystem::Env().DoString("return tostring(" + expression + ")", "test");
    return *results.at(0).TryGet<std::string>();
  }

  host::AdvertSystem& Adverts() { return *Engine().FindObjectOfType<host::AdvertSystem>(); }
  host::MediationAdvert& Provider() { return dynamic_cast<host::MediationAdvert&>(*Adverts().CurAdvert); }
  static ads::AdNetwork& Network() { return ads::AdNetwork::Current(); }

  // The impression lines of sets of the three units' handlers, subscribed set after set, for an
  // impression without record.
  static std::vector<std::string> ImpressionLines(const std::string& unitId, int sets = 1) {
    std::vector<std::string> lines;
    for (int set = 0; set < sets; ++set)
      for (const char* prefix : {"Impression event from ad unit id ", "Impression 2 event from ad unit id ",
                                 "Impression 3 event from ad unit id "})
        lines.push_back(prefix + unitId + " null");
    return lines;
  }
};
