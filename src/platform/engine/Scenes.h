#pragma once
// Scenes and templates authored as JSON. A scene file "<name>.scene.json" holds
// {"objects": [object, ...]}; a template holds one object. An object is
//   {"name": text, "active": bool, "layer": int, "rect": {...} or true,
//    "transform": {"position": [x,y,z], "rotation": [x,y,z,w], "scale": [x,y,z]},
//    "components": [{"type": TypeName, "enabled": bool, "fields": {...}}], "children": [...]}
// Fields that reference objects give a path from a top-level object of the same file.
// A file is built whole before anything of it enters the scene: a mistake leaves nothing behind.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SceneObject;
class Template;

class SceneManager {
 public:
  explicit SceneManager(std::filesystem::path scenesFolder);
  ~SceneManager();

  // Builds the named scene, then destroys every object that does not survive scene changes and
  // awakens the new objects. Asked from inside a frame (a callback or a task), the change happens
  // at the end of that frame, so no object goes away under code that is still running; the last
  // scene asked for wins. An unknown or malformed scene raises an error and changes nothing.
  void LoadScene(std::string_view name);
  // Carries out the scene change asked for during the frame; the engine calls it at frame end.
  void EnterPendingScene();
  const std::string& ActiveScene() const { return _activeScene; }
  // The scenes of the build in order, from "SceneList.json" in the scenes folder.
  std::vector<std::string> BuildList() const;
  std::filesystem::path SceneFile(std::string_view name) const;

 private:
  struct PendingScene {
    std::string Name;
    std::vector<std::unique_ptr<SceneObject>> Objects;
  };

  std::filesystem::path _folder;
  std::string _activeScene;
  std::optional<PendingScene> _pending;
};

// Makes an instance of a template at the top level, or as the last child of parent, and awakens it.
SceneObject& Instantiate(const Template& authored, SceneObject* parent = nullptr);

}  // namespace engine
