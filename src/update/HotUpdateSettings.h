#pragma once
// The content's update settings, a data asset: where the update server's folder is and the key
// that the server's bundle list must be signed with. They belong to the content, so a game ships
// its own server and key without a new build of the host.
#include <string>

#include "platform/engine/Resources.h"

namespace host {

class HotUpdateSettings : public engine::DataAsset {
  ENGINE_TYPE_NAME(HotUpdateSettings)
 public:
  std::string ServerAddress;        // an absolute https address of a folder on a file server
  std::string BundleListPublicKey;  // the Ed25519 public key, 64 hexadecimal digits
  // The certificate authorities (PEM) that the server's certificate is verified against, for a
  // server with a private CA: absolute, or relative to the content folder. Empty: SSL_CERT_FILE
  // where it is set, else the system's store.
  std::string CaFile;
  // A content version newly installed has started well once a run reaches this frame after the
  // Lua main ran; one whose start never got there is rolled back at the next start.
  int TrialFrames = 30;

  void ReadFields(engine::FieldReader& fields) override;

  // The content's settings, loaded through the asset factory; an error when the content has none.
  static HotUpdateSettings& Current();
};

// Downloaded bundles carry code that will run, so the server must be reached over verified TLS.
// Plain http is allowed for loopback hosts only, which is how development servers and tests run.
// Returns the address, or raises an error that names it.
const std::string& CheckServerAddress(const std::string& address);

}  // namespace host
