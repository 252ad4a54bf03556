#pragma once
// The runner's commands, one source file each; main runs the one its command line names.
#include <cstddef>
#include <filesystem>

#include "RunnerOptions.h"
#include "platform/engine/Application.h"

// The game itself: loads the content, enters its first scene and steps frames.
int RunGame(const RunnerOptions& options);
// gamehost pack, and with --publish the update server's folder.
int Pack(const PackOptions& options);
int Keygen(const KeygenOptions& options);
int Update(const UpdateOptions& options);
int LuaApi(const LuaApiOptions& options);
int NewGame(const NewGameOptions& options);

// Writes the editor definitions of the Lua API into the file; returns how many classes they hold.
std::size_t WriteLuaApi(const std::filesystem::path& out);
// Prints how many pixels differ; exits 1 when any do, 2 when a picture cannot be read.
int Compare(const CompareOptions& options);
// Exits 1 when a test failed or there are none.
int RunTests(const TestOptions& options);

// The engine's settings for a content folder and a writable data folder, which it creates.
engine::EngineSettings SettingsFor(const std::filesystem::path& content, const std::filesystem::path& data,
                                   engine::RuntimePlatform platform);
