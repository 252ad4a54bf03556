#include <unistd.h>

#include <cstdio>
#include <optional>
#include <string>

#include "Commands.h"
#include "UpdateProgressLine.h"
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
  // Only a person watching a terminal wants the line; a log file or a pipe would fill with it.
  std::optional<UpdateProgressLine> progress;
  if (::isatty(STDERR_FILENO)) progress.emplace(stderr);
  const auto result = host::UpdateCheck::Run(system, 1.0f / 60.0f, progress ? &*progress : nullptr);
  if (result.Version)
    std::printf("update: the server's version is %d (%s)\n", result.Version->Number, result.Version->Explain.c_str());
  if (!result.ListError.empty())
    std::printf("update: the bundle list could not be downloaded: %s\n", result.ListError.c_str());
  std::printf("update: %zu of %zu files in place and verified: %zu downloaded, %zu reused, %zu resumed, %zu failed\n",
              result.Written, result.Listed, result.Downloaded, result.Reused, result.Resumed, result.Failures.size());
  for (const std::string& failure : result.Failures) std::printf("update: failed: %s\n", failure.c_str());
  const std::string installed = host::HotUpdateSystem::GetPA();
  if (result.Switched)
    std::printf("update: the new files are installed in %s\n", installed.c_str());
  else if (result.Complete())
    std::printf("update: the files installed in %s are up to date\n", installed.c_str());
  else
    std::printf("update: the files installed in %s are left as they were; what arrived waits for the next try\n",
                installed.c_str());
  return result.Complete() ? 0 : 1;
}
