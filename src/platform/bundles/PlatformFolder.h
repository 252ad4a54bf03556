#pragma once
// The kit's name of a platform, which is also the name of that platform's bundle folder.
#include <string>

#include "platform/engine/Engine.h"

namespace bundles {

// "Android", "iOS", "Windows", "OSX", "Linux", "WebGL"; empty for any other, the editor included.
std::string PlatformFolder(engine::RuntimePlatform platform);
// The folder name of the platform the engine runs as.
std::string RunningPlatformFolder();

}  // namespace bundles
