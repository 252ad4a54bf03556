#pragma once
// The sample game's set-up in a test's own content folder: the scene "Start" with the root, its
// canvas and layers, the log console and the three systems, plus the three settings assets. Each
// piece can be changed before the game starts, to show one fault at a time. The systems are spies
// that journal their calls.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "advert/AdvertSystem.h"
#include "app/Composition.h"
#include "core/Game.h"
#include "lua/LuaSystem.h"
#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Scenes.h"
#include "platform/engine/TypeRegistry.h"
#include "support/RegisterOnce.h"
#include "support/TestContent.h"
#include "update/HotUpdateSystem.h"

inline std::vector<std::string>& Journal() {
  static std::vector<std::string> journal;
  return journal;
}

template <class System>
class Spy : public System {
 public:
  void Initialize() override {
    System::Initialize();
    Journal().push_back(std::string(System::ClassName) + ".Initialize");
  }
  void EachFrame() override { Journal().push_back(std::string(System::ClassName) + ".EachFrame"); }
  void Release() override { Journal().push_back(std::string(System::ClassName) + ".Release"); }
};

class SpyAdvertSystem : public Spy<host::AdvertSystem> {
  ENGINE_TYPE_NAME(SpyAdvertSystem)
};
class SpyHotUpdateSystem : public Spy<host::HotUpdateSystem> {
  ENGINE_TYPE_NAME(SpyHotUpdateSystem)
};
class SpyLuaSystem : public Spy<host::LuaSystem> {
  ENGINE_TYPE_NAME(SpyLuaSystem)
};

class GameContentTest : public EngineTest {
 protected:
  void SetUp() override {
    Journal().clear();
    Root = Object("Game", {"Game", "SpyAdvertSystem", "SpyHotUpdateSystem", "SpyLuaSystem"});
    Root["children"] = nlohmann::json::array({Canvas()});
    Reporter = Object("Reporter", {"LogConsole"});
    BuildSettings = {
        {"type", "VersionToolData"},
        {"fields", {{"androidChannel", "Google"}, {"OpenAPK", false}, {"OpenLog", false}, {"OpenTestAD", true}}}};
    ScreenSettings = {{"type", "ProductConfigList"}, {"fields", {{"list", nlohmann::json::array({ProductConfig()})}}}};
    AdSettings = {{"type", "MediationSettings"},
                  {"fields", {{"DefaultGameId", "1000001"}, {"AndroidGameId", "1000002"}, {"IOSGameId", "1000003"}}}};
  }

  // An authored object with components of the given types and no fields.
  static nlohmann::json Object(const std::string& name, std::initializer_list<const char*> componentTypes = {}) {
    nlohmann::json object = nlohmann::json::object();
    object["name"] = name;
    object["components"] = nlohmann::json::array();
    for (const char* type : componentTypes) object["components"].push_back(nlohmann::json::object({{"type", type}}));
    return object;
  }

  static nlohmann::json ProductConfig() {
    return nlohmann::json::object({{"ID", "sample"}, {"ScreenLong", 2400}, {"ScreenShort", 1080}, {"LandScape", true}});
  }

  static nlohmann::json Canvas() {
    nlohmann::json canvas = Object("Canvas", {"Canvas", "CanvasScaler"});
    canvas["rect"] = true;
    canvas["children"] = nlohmann::json::array();
    for (const char* layer : {"Default", "PopUp", "AlwaysInFront", "Guide", "Effect", "Curtain"}) {
      nlohmann::json child = Object(layer);
      child["rect"] = true;
      canvas["children"].push_back(child);
    }
    return canvas;
  }

  // Writes the content as it stands and loads the scene; the root starts on the first frame.
  void LoadGame(engine::EngineSettings settings = {}) {
    nlohmann::json objects = nlohmann::json::array();
    objects.push_back(Root);
    if (!Reporter.is_null()) objects.push_back(Reporter);
    Content.WriteJson("Game/Scenes/Start.scene.json", nlohmann::json::object({{"objects", objects}}));
    WriteOrRemove("Game/Resources/VersionToolData.asset.json", BuildSettings);
    WriteOrRemove("Game/Resources/ProductConfigList.asset.json", ScreenSettings);
    WriteOrRemove("Game/Resources/MediationSettings.asset.json", AdSettings);
    Content.Write("Game/Resources/Text/LuaFiles/main.lua.txt", MainSource);
    Content.Write("Game/Resources/Text/LuaFiles/root.lua.txt", RootSource);
    StartEngine(settings);
    host::ComposeHost();
    RegisterOnce<&engine::TypeRegistry<engine::Component>::Register<SpyAdvertSystem>>();
    RegisterOnce<&engine::TypeRegistry<engine::Component>::Register<SpyHotUpdateSystem>>();
    RegisterOnce<&engine::TypeRegistry<engine::Component>::Register<SpyLuaSystem>>();
    Engine().Scenes.LoadScene("Start");
  }

  void StartGame(engine::EngineSettings settings = {}) {
    LoadGame(settings);
    StepFrames(1);
  }

  void WriteOrRemove(std::string_view path, const nlohmann::json& value) {
    if (value.is_null())
      Content.Remove(path);
    else
      Content.WriteJson(path, value);
  }

  host::Game& TheGame() { return *Engine().FindObjectOfType<host::Game>(); }
  std::vector<std::string> Registered() { return TheGame().Systems().Keys(); }
  // The Lua game that StartPlay starts: a main module and a root class that do nothing.
  static constexpr const char* MainSource = "-- main";
  static constexpr const char* RootSource = "return { new = function() return {} end }";

  std::vector<std::string> InfoLines() const {
    std::vector<std::string> lines;
    for (const auto& line : Log.Lines())
      if (line.starts_with("[info] ")) lines.push_back(line);
    return lines;
  }
  std::vector<std::string> Exceptions() const { return Log.Texts(engine::LogLevel::Exception); }

 public:
  // The authored pieces, public so that a table of faults can change them.
  nlohmann::json Root;
  nlohmann::json Reporter;
  nlohmann::json BuildSettings;
  nlohmann::json ScreenSettings;
  nlohmann::json AdSettings;
};
