#pragma once
// The one Lua environment: an interpreter with the standard libraries, the host namespace table
// "host" through which Lua reaches bound classes, and Lua's print writing to the engine log.
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "Lua.h"
#include "LuaAllocator.h"
#include "LuaCall.h"
#include "LuaValue.h"

namespace luabridge {

class ClassRegistry;
class FunctionSet;

class LuaEnv : public LuaHandleHost, public std::enable_shared_from_this<LuaEnv> {
 public:
  static std::shared_ptr<LuaEnv> Create();
  ~LuaEnv();
  LuaEnv(const LuaEnv&) = delete;
  LuaEnv& operator=(const LuaEnv&) = delete;

  // The environment a state belongs to.
  static LuaEnv& Of(lua_State* state) { return static_cast<LuaEnv&>(HostOf(state)); }

  // Runs source text (never precompiled bytecode) and returns every value it returns.
  std::vector<LuaValue> DoString(std::string_view chunk, const std::string& chunkName);
  // The same, compiling each distinct chunk and name once: for the few chunks that run again and
  // again, such as a binding's require, whose compilation would leave garbage among the objects
  // that each run makes.
  std::vector<LuaValue> DoCachedString(const std::string& chunk, const std::string& chunkName);
  // The same, the results left to visit on the stack, at indexes first to first + count - 1, for a
  // caller that keeps few of them: taking none keeps the registry from growing with each run.
  using ResultsVisitor = std::function<void(int first, int count)>;
  void DoCachedString(const std::string& chunk, const std::string& chunkName, const ResultsVisitor& visit);
  // Pushes the function that the host's own generated source returns, compiled at the first push
  // of its key and kept while the environment lives: small functions that the host runs again and
  // again then cost what the same lines cost in a script. The key is the maker of the source and
  // the lists of names it makes it from, which outlive the environment.
  struct CompiledKey {
    using Names = std::span<const char* const>;
    std::string (*Make)(Names from, Names alsoFrom);
    Names From;
    Names AlsoFrom = {};
    auto Tie() const {
      return std::tuple(reinterpret_cast<std::uintptr_t>(Make), From.data(), From.size(), AlsoFrom.data(),
                        AlsoFrom.size());
    }
    friend bool operator<(const CompiledKey& a, const CompiledKey& b) { return a.Tie() < b.Tie(); }
  };
  void PushCompiled(const CompiledKey& key, const char* chunkName);

  // Consulted by require, after the preloaded modules, in the order added; require reads no file
  // by itself, so every module comes from these loaders. A loader receives the module name and
  // may replace it: the name it leaves becomes the chunk name of the module. No source means: let
  // the other loaders go on.
  using ModuleLoader = std::function<std::optional<std::string>(std::string& moduleName)>;
  void AddLoader(ModuleLoader loader);

  // Releases the references of dropped handles.
  void Tick();

  // Takes from scripts what a packaged game must not give them: the debug library but its
  // traceback and getinfo, native libraries (package.loadlib), os.execute and io.popen. Called before any script runs;
  // the development environment keeps them all.
  void RestrictForGame();
  // Each call from the host into Lua may run this long, in processor time of the thread that set
  // the budget, nested calls included; beyond it, it fails with the Lua error "script ran too
  // long". 0: no budget. The environment is then used and closed on that thread.
  void SetCallBudget(std::chrono::milliseconds budget);
  // os.exit hands its status (true or none: 0, false: 1, an integer: itself) to exit and returns,
  // instead of ending the process around the host, which then ends the run its own way.
  using ExitHandler = std::function<void(int status)>;
  void RedirectExit(ExitHandler exit);
  // Lua's memory may grow to this many bytes, and a call that needs more fails with Lua's "not
  // enough memory" (LuaAllocator::Limit). 0: no limit.
  void SetMemoryLimit(std::size_t bytes) { _memory.Limit(_state, bytes); }
  std::size_t MemoryLimit() const { return _memory.LimitBytes(); }
  std::size_t MemoryInUse() const { return _memory.InUse(); }

  ClassRegistry& Classes() const { return *_classes; }
  // The function set last read from each table under each list of names (FunctionSet.h).
  std::map<std::pair<std::size_t, const void*>, FunctionSet*>& FunctionSets() { return _functionSets; }
  // What Lua's warn has been told: "@on" and "@off", and whether a warning is being continued.
  struct Warnings {
    bool On = false;
    bool Continuing = false;
  };

 private:
  LuaEnv();
  void ReplacePrint();
  // Runs the function at the top of the stack, above the handler, and hands its results to visit.
  void RunLoaded(CallHandler handler, int base, const ResultsVisitor& visit);
  // Leaves the cached chunk's function on the stack, compiled on its first run.
  void PushCachedChunk(CallHandler handler, const std::string& chunk, const std::string& chunkName);

  LuaAllocator _memory;  // declared first: the state lives in it until the destructor closes it

  std::unique_ptr<ClassRegistry> _classes;
  std::vector<std::unique_ptr<ModuleLoader>> _loaders;  // Lua holds their addresses
  bool _budgeted = false;                               // watched by the budget's watchdog
  std::unique_ptr<ExitHandler> _exit;                   // and this one's
  Warnings _warnings;
  // By name and text, found without a copy of either.
  struct ChunkKeyHash {
    using is_transparent = void;
    std::size_t operator()(const std::pair<std::string_view, std::string_view>& key) const {
      const std::hash<std::string_view> hash;
      return hash(key.first) * 31 + hash(key.second);
    }
  };
  struct ChunkKeyEqual {
    using is_transparent = void;
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
      return std::string_view(a.first) == std::string_view(b.first) &&
             std::string_view(a.second) == std::string_view(b.second);
    }
  };
  std::unordered_map<std::pair<std::string, std::string>, int, ChunkKeyHash, ChunkKeyEqual>
      _compiledChunks;                            // to registry references
  std::map<CompiledKey, int> _compiledFunctions;  // to registry references
  std::map<std::pair<std::size_t, const void*>, FunctionSet*> _functionSets;
};

}  // namespace luabridge
