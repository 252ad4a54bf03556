#pragma once
// The facts of the device and the build that the engine is started with: the platform, the
// screen, the application's folders, version and language. Plain values, shared by the engine,
// the runner and every folder that only needs to name a platform or a screen.
#include <filesystem>
#include <string>

namespace engine {

enum class RuntimePlatform { Android, IPhonePlayer, WindowsPlayer, OSXPlayer, LinuxPlayer, WebGLPlayer, Editor };

struct ScreenInfo {
  int Width = 1080;
  int Height = 2400;
  float Dpi = 400;  // 0 when the device does not tell
};

struct ApplicationInfo {
  std::string Version = "1.0";
  std::filesystem::path DataPath;             // the game's content: holds Game/ and StreamingAssets/
  std::filesystem::path PersistentDataPath;   // writable, survives restarts
  std::filesystem::path StreamingAssetsPath;  // packaged data shipped with the build
  RuntimePlatform Platform = RuntimePlatform::Android;
  bool IsEditor = false;  // running inside the development environment
  std::string Language = "en";
};

struct EngineSettings {
  std::filesystem::path ContentPath;  // holds Game/Resources, Game/Scenes, StreamingAssets
  std::filesystem::path PersistentDataPath;
  ScreenInfo Screen;
  RuntimePlatform Platform = RuntimePlatform::Android;
  bool IsEditor = false;
  std::string Language = "en";
  std::string Version = "1.0";
};

}  // namespace engine
