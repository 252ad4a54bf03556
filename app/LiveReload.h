#pragma once
// What a running development game does with the changes of its content (gamehost --dev
// --watch): changed Lua modules go through LuaSystem.HotReload, as the module functions.Hotfix
// reloads them, and running instances call the new code from the next frame; a removed source
// gets one warning line, and the game runs on. A changed scene, template or data asset starts
// the run again, in the scene it was in.
#include <string>
#include <vector>

#include "ContentWatch.h"

class LiveReload {
 public:
  enum class Outcome { RunOn, StartAgain };
  static Outcome Apply(const ContentWatch::Changes& changes);
  // Replaces the process with the runner of the same command line, in the scene given. Returns
  // only when that fails, after one exception line.
  static void StartAgain(const std::vector<std::string>& commandLine, const std::string& scene);
};
