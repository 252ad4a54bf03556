#include <cstdio>

#include "Commands.h"
#include "app/Composition.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "update/HotUpdateSettings.h"
#include "update/HotUpdateSystem.h"
#include "update/UpdateCheck.h"

// The version check and the bundle download, run as the host runs them, on the engine alone:
// no scene, so no game starts.
int Update(const UpdateOptions& options) {
  engine::Engine engine(SettingsFor(options.Content, options.Data, options.Platform));
  host::ComposeHost();
  if (options.Server) host::HotUpdateSettings::Current().ServerAddress = *options.Server;
  if (options.CaFile) host::HotUpdateSettings::Current().CaFile = options.CaFile->string();
  auto& system = engine::SceneObject::Create("HotUpdate").AddComponent<host::HotUpdateSystem>();
  const auto result = host::UpdateCheck::Run(system, 1.0f / 60.0f);
  if (result.Version)
    std::printf("update: the server's version is %d (%s)\n", result.Version->Number, result.Version->Explain.c_str());
  if (!result.ListError.empty())
    std::printf("update: the bundle list could not be downloaded: %s\n", result.ListError.c_str());
  std::printf("update: %zu of %zu files downloaded and verified into %s\n", result.Written, result.Listed,
              host::HotUpdateSystem::GetPA().c_str());
  return result.Complete() ? 0 : 1;
}
