#pragma once
// A Lua game in a test's own content folder: modules packaged in the resource store where the
// device build's loader asks for them (or laid out on disk for the development environment),
// the host types registered, and a LuaSystem on an object that survives scene changes, as the
// root's object does. The class modules are the files of fixtures/ beside the tests.
#include <gmock/gmock.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "app/Composition.h"
#include "core/Events.h"
#include "core/Incident.h"
#include "lua/LuaMono.h"
#include "lua/LuaSystem.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Scenes.h"
#include "platform/luabridge/LuaClass.h"
#include "support/TestContent.h"

class LuaHostTest : public EngineTest {
 protected:
  // Composed before anything touches the Lua system, whose environment comes from the composition.
  LuaHostTest() { host::ComposeHost(); }

  void TearDown() override {
    if (host::LuaSystem::LuaEnv()) {
      EXPECT_EQ(lua_gettop(Env().State()), 1) << "the Lua stack is unbalanced";
    }
  }

  // "a.b.c" -> "a/b/c", the module's path below the Lua source root.
  static std::string ModulePath(std::string_view module) {
    std::string path(module);
    std::replace(path.begin(), path.end(), '.', '/');
    return path;
  }

  static std::string Fixture(std::string_view file) {
    const std::string path = std::string(GAMEHOST_LUA_FIXTURES) + "/" + std::string(file);
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("no Lua fixture " + std::string(file));
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // Where the device build's loader finds the module: a text asset below Text/LuaFiles.
  void PackageModule(std::string_view module, std::string_view source) {
    Content.Write("Game/Resources/Text/LuaFiles/" + ModulePath(module) + ".lua.txt", source);
  }
  // Packages a fixture file as the module; the file named after the module unless told.
  void PackageFixture(std::string_view module, std::string_view file = {}) {
    PackageModule(module, Fixture(file.empty() ? ModulePath(module) + ".lua" : std::string(file)));
  }
  // Where the development environment's loader finds the module: on disk below Game/LuaFiles.
  void PlaceModuleOnDisk(std::string_view module, std::string_view source) {
    Content.Write("Game/LuaFiles/" + ModulePath(module) + ".lua", source);
  }

  // Starts the engine over the content written so far, with a LuaSystem on the object "Lua".
  host::LuaSystem& StartHost(engine::EngineSettings settings = {}) {
    StartEngine(settings);
    host::ComposeHost();
    auto& holder = engine::SceneObject::Create("Lua");
    holder.DontDestroyOnLoad();
    return holder.AddComponent<host::LuaSystem>();
  }
  static void SendStartPlay() { host::Incident::SendEvent(host::StartPlay{}); }

  // Replaces the objects of the last scene with these.
  // (Lists are vectors: a braced list of one JSON value would be that value, not a list.)
  void LoadScene(const std::vector<nlohmann::json>& objects) {
    Content.WriteJson("Game/Scenes/Test.scene.json", nlohmann::json::object({{"objects", objects}}));
    Engine().Scenes.LoadScene("Test");
  }
  static nlohmann::json Arg(const char* type, const char* value) {
    return nlohmann::json::object({{"ArgType", type}, {"ArgValue", value}});
  }
  // An object with one LuaMono for each module path given.
  static nlohmann::json LuaObject(const std::string& name, const std::vector<nlohmann::json>& monos) {
    nlohmann::json components = nlohmann::json::array();
    for (const auto& fields : monos) components.push_back({{"type", "LuaMono"}, {"fields", fields}});
    return nlohmann::json::object({{"name", name}, {"components", components}});
  }
  static nlohmann::json Mono(const std::string& filePath, const std::vector<nlohmann::json>& args = {},
                             bool singleton = false) {
    return nlohmann::json::object({{"FilePath", filePath}, {"Args", args}, {"Singleton", singleton}});
  }
  // The active object at that name or path.
  static engine::SceneObject& Object(std::string_view nameOrPath) {
    engine::SceneObject* found = engine::SceneObject::Find(nameOrPath);
    if (!found) throw std::runtime_error("no active object " + std::string(nameOrPath));
    return *found;
  }
  // The index-th LuaMono of the active object at that name or path.
  static host::LuaMono& MonoOn(std::string_view object, std::size_t index = 0) {
    std::vector<host::LuaMono*> monos;
    for (const auto& component : Object(object).Components())
      if (auto* mono = dynamic_cast<host::LuaMono*>(component.get())) monos.push_back(mono);
    if (index >= monos.size()) throw std::runtime_error("too few LuaMonos on " + std::string(object));
    return *monos[index];
  }

  static luabridge::LuaEnv& Env() { return host::LuaSystem::Env(); }
  static luabridge::LuaValue Run(const std::string& chunk) {
    auto results = Env().DoString(chunk, "test");
    return results.empty() ? luabridge::LuaValue{} : std::move(results.front());
  }
  template <class T>
  static T RunAs(const std::string& chunk) {
    const auto value = Run(chunk);
    const T* held = value.TryGet<T>();
    if (!held) throw std::runtime_error("the chunk did not return the expected type: " + chunk);
    return *held;
  }
  // The Lua error the chunk raises, message and traceback.
  static std::string ErrorOf(const std::string& chunk) {
    try {
      Env().DoString(chunk, "test");
    } catch (const luabridge::LuaException& error) {
      return error.what();
    }
    return "no error";
  }
  // The field when it holds a T; none otherwise, so a wrong value fails the check, not the test run.
  template <class T>
  static std::optional<T> FieldOf(const luabridge::LuaTable& table, std::string_view field) {
    const auto value = table.Get(field);
    const T* held = value.TryGet<T>();
    return held ? std::optional<T>(*held) : std::nullopt;
  }
  static void SetGlobal(const std::string& name, const luabridge::LuaValue& value) {
    RunAs<luabridge::LuaTable>("return _G").Set(name, value);
  }
  static bool SameTable(const luabridge::LuaTable& table, const std::string& chunk) {
    return table && table == RunAs<luabridge::LuaTable>(chunk);
  }

  // The lines the Lua fixtures wrote into their global journal.
  static std::vector<std::string> LuaJournal() {
    const std::string text = RunAs<std::string>("return table.concat(journal, '\\n')");
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  static void ClearLuaJournal() { Run("journal = {}"); }

  std::vector<std::string> Exceptions() const {
    std::vector<std::string> texts;
    for (const auto& entry : Log.Entries())
      if (entry.Level == engine::LogLevel::Exception) texts.push_back(entry.Text);
    return texts;
  }
};
