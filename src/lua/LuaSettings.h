#pragma once
// The content's Lua settings, a data asset: how many instructions one call from the host into Lua
// may run before it fails with "script ran too long", and how much memory Lua may take before a
// call that needs more fails with "not enough memory". A game with heavier frames raises them in
// its content, without a new build of the host; the runner's --lua-budget and --lua-memory
// override them.
#include <cstdint>

#include "platform/engine/Resources.h"

namespace host {

class LuaSettings : public engine::DataAsset {
  ENGINE_TYPE_NAME(LuaSettings)
 public:
  // A hundred million instructions take a fraction of a second and are a hundred times more than
  // the heaviest callback of a real frame runs, so only a script that never ends reaches them.
  static constexpr std::int64_t DefaultInstructionBudget = 100'000'000;

  // A casual game's Lua heap is some tens of MiB, and phones end apps that take a few hundred
  // more: a script that grows past this has a leak or never ends.
  static constexpr std::int64_t DefaultMemoryLimitMegabytes = 256;
  // A tebibyte: more than any machine the game runs on.
  static constexpr std::int64_t MaxMemoryLimitMegabytes = std::int64_t{1} << 20;

  std::int64_t InstructionBudget = DefaultInstructionBudget;        // 0: no budget
  std::int64_t MemoryLimitMegabytes = DefaultMemoryLimitMegabytes;  // 0: no limit

  void ReadFields(engine::FieldReader& fields) override;

  // The content's settings through the asset factory, or the defaults when it has none.
  static LuaSettings& Current();
};

}  // namespace host
