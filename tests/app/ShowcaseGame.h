#pragma once
// The showcase game as the runner's tests play it in process: from its Lua sources as they are,
// whether or not a build has packed them, on a quarter of the default 1080 x 2400 screen, entering
// its loading scene. The test target defines GAMEHOST_SHOWCASE_CONTENT.
#include <filesystem>
#include <memory>

#include "app/Composition.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Scenes.h"

inline std::unique_ptr<engine::Engine> StartTheShowcaseGame(const std::filesystem::path& data) {
  engine::EngineSettings settings;
  settings.ContentPath = GAMEHOST_SHOWCASE_CONTENT;
  settings.PersistentDataPath = data;
  settings.Screen = {270, 600, 400};
  settings.IsEditor = true;
  auto engine = std::make_unique<engine::Engine>(settings);
  host::ComposeHost();
  engine->Scenes.LoadScene("Loading");
  return engine;
}
