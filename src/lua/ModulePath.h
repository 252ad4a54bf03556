#pragma once
// What a component's module path names, worked out once for all the components that give the
// same path: the module, its class name and the chunk that requires it. A component holds its
// path as one pointer, which scenes of many components of few classes make worth it.
#include <string>

namespace host {

class ModulePath {
 public:
  // A holder's share of the record of one path, which lives while any holder has one.
  class Share {
   public:
    Share() = default;
    Share(const Share& other) : Share(other._path) {}
    Share(Share&& other) noexcept : _path(other._path) { other._path = nullptr; }
    Share& operator=(Share other) noexcept {
      std::swap(_path, other._path);
      return *this;
    }
    ~Share();

    explicit operator bool() const { return _path != nullptr; }
    const ModulePath* operator->() const { return _path; }

   private:
    friend class ModulePath;
    explicit Share(ModulePath* path);

    ModulePath* _path = nullptr;
  };

  // The record of the path, shared with every other holder of the same path.
  static Share Of(const std::string& filePath);

  ModulePath(const ModulePath&) = delete;
  ModulePath& operator=(const ModulePath&) = delete;

  const std::string FilePath;
  // FilePath with every "/" replaced by ".".
  const std::string Module;
  // The last part of Module split at "."; the whole of it when it has no ".".
  const std::string ClassName;
  // The chunk that requires the module.
  const std::string Chunk;

 private:
  explicit ModulePath(std::string filePath);

  int _shares = 0;
};

}  // namespace host
