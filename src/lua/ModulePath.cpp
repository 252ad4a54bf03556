#include "ModulePath.h"

#include <algorithm>
#include <memory>
#include <unordered_map>

namespace host {
namespace {

using Records = std::unordered_map<std::string, std::unique_ptr<ModulePath>>;

// The records held, by path; a record leaves with its last share. Never destroyed, for components
// that static objects hold until the process ends.
Records& Held() {
  static auto* held = new Records;
  return *held;
}

std::string ModuleOf(std::string path) {
  std::replace(path.begin(), path.end(), '/', '.');
  return path;
}

}  // namespace

ModulePath::ModulePath(std::string filePath)
    : FilePath(std::move(filePath)),
      Module(ModuleOf(FilePath)),
      ClassName(Module.substr(Module.rfind('.') == std::string::npos ? 0 : Module.rfind('.') + 1)),
      Chunk(" return  require ('" + Module + "')") {}

ModulePath::Share ModulePath::Of(const std::string& filePath) {
  auto& held = Held();
  auto found = held.find(filePath);
  if (found == held.end()) found = held.emplace(filePath, std::unique_ptr<ModulePath>(new ModulePath(filePath))).first;
  return Share(found->second.get());
}

ModulePath::Share::Share(ModulePath* path) : _path(path) {
  if (_path) ++_path->_shares;
}

ModulePath::Share::~Share() {
  if (_path && --_path->_shares == 0) Held().erase(Held().find(_path->FilePath));
}

}  // namespace host
