/*
 * Runs the process's one Lua environment: builds it on first use, feeds it the game's modules,
 * ticks it, and carries calls and constructor arguments from the host into Lua. The environment,
 * the signature cache, the tick time and the loader flag live in one lazily built static, so they
 * outlast a single system component. StartPlay drives the start: the loader goes in first, then
 * the main module runs through it, then a LuaMono is added. Entry calls fetch a global table
 * afresh each time and call one of its functions. Release empties the environment handle, after
 * which whatever goes through Env throws.
 */
#include "LuaSystem.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "ArgText.h"
#include "LuaMono.h"
#include "LuaSettings.h"
#include "core/Differences.h"
#include "core/Factorys.h"
#include "core/Incident.h"
#include "platform/base/Text.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/NumberText.h"
#include "platform/luabridge/LuaClass.h"

namespace host {
namespace {

std::shared_ptr<luabridge::LuaEnv> CreateEnvironment() {
  if (!LuaSystem::CreateEnvironment)
    throw std::logic_error("The host was not composed: no Lua environment with the host classes is installed");
  auto env = LuaSystem::CreateEnvironment();
  // Without a running engine (the static members used on their own) there is no content and no
  // development flag to read: the environment is the packaged game's, with the default settings.
  const bool running = engine::Engine::Exists();
  // The test short-circuits, so the development flag is read only while an engine runs.
  if (!running || !Differences::Ediotr()) env->RestrictForGame();
  static const LuaSettings defaults;
  const LuaSettings& settings = running ? LuaSettings::Current() : defaults;
  env->SetCallBudget(std::chrono::milliseconds(settings.BudgetMilliseconds));
  // Megabytes become bytes by a shift of 20: 256 gives 268,435,456. The largest setting, 2^20,
  // gives 2^40, which fits a 64-bit size, and 0 stays 0, meaning no limit.
  env->SetMemoryLimit(static_cast<std::size_t>(settings.MemoryLimitMegabytes) << 20);
  return env;
}

// Members are initialized in this order, so the environment exists before the cache. If making it
// throws, nothing here counts as built and the next access tries again.
struct Statics {
  std::shared_ptr<luabridge::LuaEnv> LuaEnv = CreateEnvironment();
  std::unordered_map<std::string, LuaSystem::ArgList> VerifyArgsDic;
  float lastGCTime = 0;
  bool GameLoaderInstalled = false;
};

// Every static accessor passes through here, so even asking for the tick time or the loader flag
// creates the environment, and the creation function must be installed before any of them is
// called.
Statics& TheStatics() {
  static Statics statics;
  return statics;
}

std::string Replace(std::string text, char from, char to) {
  std::replace(text.begin(), text.end(), from, to);
  return text;
}

// Binary mode hands over the bytes as they are on disk, with no line-ending translation.
std::string ReadWholeFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error("No Lua source file " + path);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

}  // namespace

std::shared_ptr<luabridge::LuaEnv>& LuaSystem::LuaEnv() { return TheStatics().LuaEnv; }
std::unordered_map<std::string, LuaSystem::ArgList>& LuaSystem::VerifyArgsDic() { return TheStatics().VerifyArgsDic; }
float& LuaSystem::lastGCTime() { return TheStatics().lastGCTime; }
bool LuaSystem::GameLoaderInstalled() { return TheStatics().GameLoaderInstalled; }

luabridge::LuaEnv& LuaSystem::Env() {
  auto& env = LuaEnv();
  if (!env) throw std::logic_error("The Lua environment has been released");
  return *env;
}

void LuaSystem::Awake() {
  // Removing the handler before adding it keeps one subscription when Awake runs again; otherwise
  // one StartPlay could start the game twice.
  const auto handler = EventHandler<StartPlay>::Of<&LuaSystem::StartPlayCallback>(*this);
  Incident::DeleteEvent(handler);
  Incident::RigisterEvent(handler);
}

void LuaSystem::OnDestroy() {
  // The bus holds the receiver's address: a handler left behind would call a freed component.
  Incident::DeleteEvent(EventHandler<StartPlay>::Of<&LuaSystem::StartPlayCallback>(*this));
}

void LuaSystem::StartPlayCallback(const StartPlay&) {
  // The environment keeps the loader and may outlive this component, so the lambda holds a checked
  // reference instead of a bare this.
  engine::Ref<LuaSystem> self(this);
  Env().AddLoader([self](std::string& moduleName) -> std::optional<std::string> {
    if (!self) return std::nullopt;  // a loader of a gone system steps aside for the others
    return self->CustomLoader(moduleName);
  });
  TheStatics().GameLoaderInstalled = true;
  // The require needs the loader added above. The component comes last, so main has finished
  // before a class module is loaded for it; with no path set, that is "root".
  Env().DoString("require('main')", "main");
  Owner().AddComponent<LuaMono>();
}

// For "functions.Hotfix" the packaged game reads the text asset "LuaFiles/functions/Hotfix.lua",
// while development reads functions/Hotfix.lua under LuaRoot. The name is overwritten with the
// path before the source is looked up. A missing source throws an error that says where it was
// sought, instead of returning nothing.
std::optional<std::string> LuaSystem::CustomLoader(std::string& moduleName) {
  if (!Differences::Ediotr()) {
    const std::string path = "LuaFiles/" + Replace(moduleName, '.', '/') + ".lua";
    moduleName = path;
    engine::EngineLog::Info("filePath:" + path);
    const auto asset = Factorys::GetAssetFactory()->LoadTextAsset(path);
    if (!asset) {
      const auto store = engine::Engine::Get().Application.DataPath / "Game/Resources/Text";
      throw std::runtime_error("no text asset " + path + " in the resource store's folder " + store.string() +
                               ", where gamehost pack puts the game's Lua sources");
    }
    engine::EngineLog::Info(asset->Text());
    return asset->Bytes();
  }
  // The native debugger's module is left to the other searchers: only a preloaded one is found.
  if (moduleName == "emmy_core") return std::nullopt;
  const std::string file = Replace(moduleName, '.', '/') + ".lua";
  const std::string path = LuaRoot() + "/" + file;
  moduleName = path;
  // With an error code passed in, a path that can't be examined yields false instead of a
  // filesystem exception, so it ends in the message below.
  std::error_code missing;
  if (!std::filesystem::is_regular_file(path, missing))
    throw std::runtime_error("no file " + file + " in the game's Lua folder " + LuaRoot());
  return ReadWholeFile(path);
}

void LuaSystem::EachFrame() {
  GameSystem::EachFrame();
  const auto now = static_cast<float>(engine::Engine::Get().Time.Time);
  // The comparison is strict: after a tick at 5.0 seconds, a frame at exactly 6.0 does not tick,
  // and the first later one does.
  if (now - lastGCTime() > GCInterval) {
    Env().Tick();
    lastGCTime() = static_cast<float>(engine::Engine::Get().Time.Time);
  }
}

void LuaSystem::Release() {
  GameSystem::Release();
  // Drops only this share of the environment. The static is not built a second time, so no new
  // environment replaces it.
  LuaEnv() = nullptr;
}

std::string LuaSystem::LuaRoot() { return engine::Engine::Get().Application.DataPath.string() + "/Game/LuaFiles"; }

void LuaSystem::HotReload() {
  Env().DoString("require('functions.Hotfix')", "chunk");
  // The components hold their classes' functions as read at binding; the hotfix may have replaced them.
  if (engine::Engine::Exists()) LuaMono::ReadAllClassesAgain();
}

luabridge::LuaTable LuaSystem::GlobalTable(const char* name) {
  // The name is pasted into Lua source, so it must be a valid expression. An undefined global
  // gives nil, which fails the table test below.
  auto results = Env().DoString(std::string("return ") + name, "chunk");
  auto* table = results.empty() ? nullptr : results.front().TryGet<luabridge::LuaTable>();
  if (!table) throw std::runtime_error(std::string("The Lua global '") + name + "' is not a table");
  return *table;
}

namespace {

luabridge::LuaFunction EntryFunction(const luabridge::LuaTable& table, const char* tableName, const char* field) {
  auto function = table.GetFunction(field);
  if (!function)
    throw std::runtime_error(std::string("The Lua table '") + tableName + "' has no function '" + field + "'");
  return std::move(*function);
}

}  // namespace

void LuaSystem::LuaVideoAward() { EntryFunction(GlobalTable("ad"), "ad", "playVideoSuccess").Action(); }

void LuaSystem::LuaTip(const std::string& content) {
  const auto tipPanel = GlobalTable("tipPanel");
  // The table goes first as the function's self, as in tipPanel:createTip(content);
  // playVideoSuccess above is called without one.
  EntryFunction(tipPanel, "tipPanel", "createTip").Action(tipPanel, content);
}

void LuaSystem::LuaBackLobby() {
  if (whereCallIndex != 1) return;
  const auto barPanel = GlobalTable("barPanel");
  EntryFunction(barPanel, "barPanel", "back_lobby").Action(barPanel);
}

luabridge::LuaTable LuaSystem::GetLua(engine::SceneObject& sceneObject, const luabridge::LuaTable& luaClass) {
  for (const auto& component : sceneObject.Components()) {
    const auto* mono = dynamic_cast<const LuaMono*>(component.get());
    // Components with no class table are passed over. Tables match by identity, not content, and
    // the first match in component order wins.
    if (mono && mono->LuaClass() && mono->LuaClass().IdentityHash() == luaClass.IdentityHash()) return mono->TableIns();
  }
  return {};
}

bool LuaSystem::VerifyArgsRight(const std::vector<LuaArg>& cached, const std::vector<LuaArg>& args) {
  // Compares length and types, never values: a cached (Int 1, String "a") accepts (Int 7, String
  // "b") but rejects (Int 7) alone.
  return std::equal(cached.begin(), cached.end(), args.begin(), args.end(),
                    [](const LuaArg& a, const LuaArg& b) { return a.ArgType == b.ArgType; });
}

// The first list seen for a class name fixes its signature; later lists must agree with it before
// any value is converted. The results keep the order of the arguments.
std::vector<luabridge::LuaValue> LuaSystem::GetAllChange(const ArgList& args, const std::string& className) {
  if (!args) throw std::invalid_argument("The argument list is none");
  auto& cache = VerifyArgsDic();
  if (const auto cached = cache.find(className); cached != cache.end()) {
    if (!VerifyArgsRight(*cached->second, *args))
      throw std::runtime_error("LuaTable " + className + " 's ctor args disunion.");
  } else {
    // Stores a share of the caller's list, not a copy, so changing that list's types later changes
    // the signature too. The entry stays even if a conversion below throws.
    cache.emplace(className, args);
  }
  std::vector<luabridge::LuaValue> values;
  values.reserve(args->size());
  for (const LuaArg& arg : *args) {
    switch (arg.ArgType) {
      case ArgTypes::Float: values.emplace_back(ChangeFloat(arg.ArgValue)); break;
      case ArgTypes::Int: values.emplace_back(ChangeInt(arg.ArgValue)); break;
      case ArgTypes::Boolean: values.emplace_back(std::in_place_type<bool>, ChangeBoolean(arg.ArgValue)); break;
      case ArgTypes::String: values.emplace_back(ChangeString(arg.ArgValue)); break;
      // An object that isn't found still adds an empty value, so the arguments after it keep their
      // positions.
      case ArgTypes::SceneObject:
        if (auto* object = ChangeSceneObject(arg.ArgValue))
          values.emplace_back(luabridge::MakeHostObject(*object));
        else
          values.emplace_back();
        break;
      case ArgTypes::LuaTable: values.emplace_back(ChangeTable(arg.ArgValue)); break;
      case ArgTypes::LuaFunction: values.emplace_back(ChangeFunction(arg.ArgValue)); break;
      default:
        throw std::out_of_range("The argument type " + std::to_string(static_cast<std::int32_t>(arg.ArgType)) +
                                " is none of the types 0..6 that a Lua argument converts by");
    }
  }
  return values;
}

int LuaSystem::ChangeInt(const std::optional<std::string>& text) { return text ? ArgText::ParseInt(*text) : 0; }

float LuaSystem::ChangeFloat(const std::optional<std::string>& text) {
  return text ? ArgText::ParseFloat(*text) : 0.0f;
}

std::string LuaSystem::ChangeString(const std::string& text) { return text; }

bool LuaSystem::ChangeBoolean(const std::optional<std::string>& text) {
  return text ? ArgText::ParseBoolean(*text) : false;
}

luabridge::LuaTable LuaSystem::ChangeTable(const std::string&) { throw std::logic_error("Wait realize."); }

luabridge::LuaFunction LuaSystem::ChangeFunction(const std::string&) { throw std::logic_error("Wait realize."); }

engine::SceneObject* LuaSystem::ChangeSceneObject(const std::string& text) { return engine::SceneObject::Find(text); }

}  // namespace host
