#pragma once
// The content's Lua settings, a data asset: how long one call from the host into Lua may run
// before it fails with "script ran too long". A game with heavier frames raises it in its
// content, without a new build of the host; the runner's --lua-budget overrides it.
#include <cstdint>

#include "platform/engine/Resources.h"

namespace host {

class LuaSettings : public engine::DataAsset {
  ENGINE_TYPE_NAME(LuaSettings)
 public:
  // Milliseconds of processor time, which a busy device does not shorten. Five seconds let a level
  // that takes a second to compute at load finish on a phone several times slower than a desktop,
  // and report a script that never ends as soon as the phone's system would call the game hung
  // (Android's five seconds without an answer to input).
  static constexpr std::int64_t DefaultBudgetMilliseconds = 5'000;

  std::int64_t BudgetMilliseconds = DefaultBudgetMilliseconds;  // 0: no budget

  void ReadFields(engine::FieldReader& fields) override;

  // The content's settings through the asset factory, or the defaults when it has none.
  static LuaSettings& Current();
};

}  // namespace host
