/*
 * Fills the update settings from the content's data asset, hands out the instance the asset
 * factory loads, and holds the check that a server address passes before download addresses are
 * built on it.
 */
#include "HotUpdateSettings.h"

#include <stdexcept>

#include "core/Factorys.h"
#include "platform/engine/Fields.h"
#include "platform/net/Addresses.h"

namespace host {
void HotUpdateSettings::ReadFields(engine::FieldReader& fields) {
  fields.Read("ServerAddress", ServerAddress);
  fields.Read("BundleListPublicKey", BundleListPublicKey);
  fields.Read("CaFile", CaFile);
  fields.Read("TrialFrames", TrialFrames);
}

HotUpdateSettings& HotUpdateSettings::Current() {
  const auto settings = Factorys::GetAssetFactory()->LoadDataAsset<HotUpdateSettings>();
  if (!settings) throw std::runtime_error("The content has no HotUpdateSettings data asset");
  return *settings;
}

// The result is the argument itself, not a copy, so it is valid only as long as the string passed
// in.
const std::string& CheckServerAddress(const std::string& address) {
  if (net::IsHttps(address) || net::IsPlainLoopbackHttp(address)) return address;
  throw std::runtime_error("The update server address \"" + address +
                           "\" is not an https address (plain http is allowed for loopback hosts only)");
}

}  // namespace host
