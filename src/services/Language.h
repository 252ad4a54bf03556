#pragma once
// The language table: rows of one message in English and in Chinese under a numeric id. Nothing
// reads it yet: LanguageSystem has no lookup.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Resources.h"

namespace host {

struct Language {
  std::int32_t ID = 0;
  std::string English;
  std::string Chinese;
};

class LanguageList : public engine::DataAsset {
  ENGINE_TYPE_NAME(LanguageList)
 public:
  std::vector<Language> list;

  void ReadFields(engine::FieldReader& fields) override;
};

}  // namespace host
