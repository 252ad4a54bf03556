/*
 * Builds a level's paths in steps below the application data folder and leaves the writing to
 * IOHelper, so the data of level 3 goes to "Game/Resources/Text/Lv3/datas.txt".
 */
#include "IOHelpLua.h"

#include <filesystem>

#include "IOHelper.h"
#include "log/Log.h"
#include "platform/engine/Engine.h"

namespace host {

std::string IOHelpLua::GetFullPath() { return (engine::Engine::Get().Application.DataPath / targetDir).string(); }

std::string IOHelpLua::GetLVFullPath(int lv) {
  return (std::filesystem::path(GetFullPath()) / ("Lv" + std::to_string(lv))).string();
}

void IOHelpLua::CreateLevelDatas(int lv, const std::string& content) {
  Log::LogParas({"开始写入"});
  IOHelper::CreateText((std::filesystem::path(GetLVFullPath(lv)) / "datas.txt").string(), content);
  Log::LogParas({"写入完成了"});
}

}  // namespace host
