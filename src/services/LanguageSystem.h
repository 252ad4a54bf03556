#pragma once
// Decides which of three languages the game speaks from the device language: 0 for Chinese in the
// simplified script or without one, 1 for Chinese in the traditional script, 2 for any other
// language or none.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/GameSystem.h"

namespace host {

class LanguageSystem : public GameSystem {
  ENGINE_TYPE_NAME(LanguageSystem)
 public:
  void Initialize() override;

  // 0 until Initialize runs.
  std::int32_t LanguageId() const { return _languageId; }
  // The message lookup is not connected to the language table: every id gives empty text.
  static std::string GetMessage(std::int32_t messageId);

  // The id for a BCP 47 language tag ("zh", "zh-Hant-HK", "en-US"), or a POSIX-style one
  // ("zh_TW"). Chinese without a script counts as traditional in the regions that write it so
  // (Taiwan, Hong Kong, Macao).
  static std::int32_t LanguageIdOf(std::string_view tag);

 private:
  void AutoSetLanguageId();

  std::int32_t _languageId = 0;
};

}  // namespace host
