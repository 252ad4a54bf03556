#pragma once
// Level data files for the scripts: in the development environment a level editor written in Lua
// saves a level's data where the game later loads it from, "Game/Resources/Text/Lv<lv>/datas.txt"
// below the application data folder.
#include <string>

namespace host {

class IOHelpLua {
 public:
  static inline const std::string targetDir = "Game/Resources/Text";

  static std::string GetFullPath();
  // "Lv" and the level in decimal, a minus sign for negative levels, below GetFullPath().
  static std::string GetLVFullPath(int lv);
  // Writes the level's "datas.txt" as UTF-8 without a byte-order mark, replacing it, between the
  // log lines "开始写入" and "写入完成了". The level's folder must exist: without it the write
  // fails with an error, nothing is written and the second line is not logged.
  static void CreateLevelDatas(int lv, const std::string& content);
};

}  // namespace host
