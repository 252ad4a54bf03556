#pragma once
// What a running development game does with the changes of its content (gamehost --dev
// --watch): changed Lua modules go through LuaSystem.HotReload, as the module functions.Hotfix
// reloads them, and running instances call the new code from the next frame; a removed source
// and a changed scene, template or data asset each get one warning line, and the game runs on.
#include "ContentWatch.h"

class LiveReload {
 public:
  static void Apply(const ContentWatch::Changes& changes);
};
