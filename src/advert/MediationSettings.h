#pragma once
// The ad network's game ids, a build setting of the content (the data asset MediationSettings):
// one default, one for Android builds on the Google channel, one for iOS. Each is seven decimal
// digits, as the network hands them out.
#include <memory>
#include <string>

#include "platform/engine/Resources.h"

namespace host {

class MediationSettings : public engine::DataAsset {
  ENGINE_TYPE_NAME(MediationSettings)
 public:
  std::string DefaultGameId;
  std::string AndroidGameId;
  std::string IOSGameId;

  void ReadFields(engine::FieldReader& fields) override;

  // The settings from the resource store; an error when the content has none.
  static std::shared_ptr<const MediationSettings> Current();
};

}  // namespace host
