#pragma once
// The system that owns the one Lua environment of the process: it installs the module loader,
// starts the Lua game when StartPlay arrives, gives the environment a maintenance tick about once
// a second of game time, and offers host code the entry calls into the Lua game.
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "LuaArg.h"
#include "core/Events.h"
#include "core/GameSystem.h"
#include "platform/luabridge/LuaEnv.h"

namespace engine {
class SceneObject;
}

namespace host {

class LuaSystem : public GameSystem {
  ENGINE_TYPE_NAME(LuaSystem)
 public:
  using ArgList = std::shared_ptr<std::vector<LuaArg>>;

  // The static members come into being together on first use: the environment, then the
  // signature cache, then the tick time.
  static std::shared_ptr<luabridge::LuaEnv>& LuaEnv();
  // Makes the environment with every host class bound. The composition root installs it, since
  // the bindings reach every folder of the host, this one's users included.
  static inline std::shared_ptr<luabridge::LuaEnv> (*CreateEnvironment)() = nullptr;
  static std::unordered_map<std::string, ArgList>& VerifyArgsDic();
  static float& lastGCTime();
  static constexpr float GCInterval = 1.0f;

  int whereCallIndex = 0;  // written by the Lua scripts; 1 lets LuaBackLobby act

  void StartPlayCallback(const StartPlay& event);
  void EachFrame() override;
  void Release() override;
  // Resolves a module name (replaced by the path it resolves to) to its source.
  std::optional<std::string> CustomLoader(std::string& moduleName);

  static std::string LuaRoot();
  // Whether a Lua system has installed its loader, the one way require reaches the game's sources.
  static bool GameLoaderInstalled();
  // Runs the module functions.Hotfix, then has every bound component read its class again.
  static void HotReload();

  void LuaVideoAward();
  void LuaTip(const std::string& content);
  void LuaBackLobby();

  // The instance bound on the object for that class table; an empty handle when there is none.
  static luabridge::LuaTable GetLua(engine::SceneObject& sceneObject, const luabridge::LuaTable& luaClass);
  static std::vector<luabridge::LuaValue> GetAllChange(const ArgList& args, const std::string& className);
  static int ChangeInt(const std::optional<std::string>& text);
  static float ChangeFloat(const std::optional<std::string>& text);
  static std::string ChangeString(const std::string& text);
  static bool ChangeBoolean(const std::optional<std::string>& text);
  [[noreturn]] static luabridge::LuaTable ChangeTable(const std::string& text);
  [[noreturn]] static luabridge::LuaFunction ChangeFunction(const std::string& text);
  static engine::SceneObject* ChangeSceneObject(const std::string& text);

  // The environment, which must not have been released.
  static luabridge::LuaEnv& Env();

 protected:
  void Awake() override;  // subscribes StartPlayCallback, at most once
  void OnDestroy() override;

 private:
  static bool VerifyArgsRight(const std::vector<LuaArg>& cached, const std::vector<LuaArg>& args);
  static luabridge::LuaTable GlobalTable(const char* name);
};

}  // namespace host
