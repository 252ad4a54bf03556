/*
 * Maps the platform the engine runs as to a folder name through one switch, so the running
 * platform and an explicitly given one get the same spelling.
 */
#include "PlatformFolder.h"

namespace bundles {

std::string PlatformFolder(engine::RuntimePlatform platform) {
  using engine::RuntimePlatform;
  switch (platform) {
    case RuntimePlatform::Android: return "Android";
    case RuntimePlatform::IPhonePlayer: return "iOS";
    case RuntimePlatform::WindowsPlayer: return "Windows";
    case RuntimePlatform::OSXPlayer: return "OSX";
    case RuntimePlatform::LinuxPlayer: return "Linux";
    case RuntimePlatform::WebGLPlayer: return "WebGL";
    // Shares the empty result with values outside the enumeration.
    case RuntimePlatform::Editor: break;
  }
  return "";
}

std::string RunningPlatformFolder() { return PlatformFolder(engine::Engine::Get().Application.Platform); }

}  // namespace bundles
