#pragma once
// Scenes and templates authored as JSON. A scene file "<name>.scene.json" holds
// {"objects": [object, ...]}; a template holds one object. An object is
//   {"name": text, "active": bool, "layer": int, "rect": {...} or true,
//    "transform": {"position": [x,y,z], "rotation": [x,y,z,w], "scale": [x,y,z]},
//    "components": [{"type": TypeName, "enabled": bool, "fields": {...}}], "children": [...]}
// Fields that reference objects give a path from a top-level object of the same file.
// A file is built whole before anything of it enters the scene: a mistake leaves nothing behind.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SceneObject;
class Template;

class SceneManager {
 public:
  explicit SceneManager(std::filesystem::path scenesFolder);

  // Destroys every object that does not survive scene changes, then builds and awakens the
  // objects of the named scene. An unknown scene raises an error and changes nothing.
  void LoadScene(std::string_view name);
  const std::string& ActiveScene() const { return _activeScene; }
  // The scenes of the build in order, from "SceneList.json" in the scenes folder.
  std::vector<std::string> BuildList() const;
  std::filesystem::path SceneFile(std::string_view name) const;

 private:
  std::filesystem::path _folder;
  std::string _activeScene;
};

// Makes an instance of a template at the top level, or as the last child of parent, and awakens it.
SceneObject& Instantiate(const Template& authored, SceneObject* parent = nullptr);

}  // namespace engine
