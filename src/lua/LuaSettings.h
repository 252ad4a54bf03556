#pragma once
// The content's Lua settings, a data asset: how long one call from the host into Lua may run
// before it fails with "script ran too long", and how much memory Lua may take before a call that
// needs more fails with "not enough memory". A game with heavier frames raises them in its
// content, without a new build of the host; the runner's --lua-budget and --lua-memory override
// them.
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

  // A casual game's Lua heap is some tens of MiB, and phones end apps that take a few hundred
  // more: a script that grows past this has a leak or never ends.
  static constexpr std::int64_t DefaultMemoryLimitMegabytes = 256;
  // A tebibyte: more than any machine the game runs on.
  static constexpr std::int64_t MaxMemoryLimitMegabytes = std::int64_t{1} << 20;

  std::int64_t BudgetMilliseconds = DefaultBudgetMilliseconds;      // 0: no budget
  std::int64_t MemoryLimitMegabytes = DefaultMemoryLimitMegabytes;  // 0: no limit

  void ReadFields(engine::FieldReader& fields) override;

  // The content's settings through the asset factory, or the defaults when it has none.
  static LuaSettings& Current();
};

}  // namespace host
