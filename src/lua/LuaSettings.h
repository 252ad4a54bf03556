#pragma once
// The content's Lua settings, a data asset: how many instructions one call from the host into Lua
// may run before it fails with "script ran too long". A game with heavier frames raises it in its
// content, without a new build of the host; the runner's --lua-budget overrides it.
#include <cstdint>

#include "platform/engine/Resources.h"

namespace host {

class LuaSettings : public engine::DataAsset {
  ENGINE_TYPE_NAME(LuaSettings)
 public:
  // A hundred million instructions take a fraction of a second and are a hundred times more than
  // the heaviest callback of a real frame runs, so only a script that never ends reaches them.
  static constexpr std::int64_t DefaultInstructionBudget = 100'000'000;

  std::int64_t InstructionBudget = DefaultInstructionBudget;  // 0: no budget

  void ReadFields(engine::FieldReader& fields) override;

  // The content's settings through the asset factory, or the defaults when it has none.
  static LuaSettings& Current();
};

}  // namespace host
