#pragma once
// Scenes and templates authored as JSON: a scene file "<name>.scene.json" holds the scene's
// top-level objects, a template one object. Their format, with examples, is in docs/content.md.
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

// A scene loading in the background, from SceneManager::LoadSceneAsync. It is ready once its
// load time has passed; then it waits until its activation is allowed, and replaces the loaded
// scenes at the end of the first frame that starts with it allowed, so that what the frame which
// allowed it showed stays on the screen for that frame.
class SceneLoad {
 public:
  // From 0 up to 0.9 while loading, 0.9 while ready and waiting for activation, 1 when done.
  float Progress() const;
  bool IsDone() const { return _done; }
  bool AllowSceneActivation = true;

 private:
  friend class SceneManager;
  bool Ready() const;

  bool _allowedAtFrameStart = false;
  std::string _name;
  double _requestedAt = 0;
  double _loadSeconds = 0;
  bool _done = false;
  std::vector<std::unique_ptr<SceneObject>> _objects;
};

class SceneManager {
 public:
  explicit SceneManager(std::filesystem::path scenesFolder);
  ~SceneManager();

  // Builds the named scene, then destroys every object that does not survive scene changes and
  // awakens the new objects. Asked from inside a frame (a callback or a task), the change happens
  // at the end of that frame, so no object goes away under code that is still running; the last
  // scene asked for wins. An unknown or malformed scene raises an error and changes nothing.
  void LoadScene(std::string_view name);
  // Builds the named scene at once, as LoadScene does, with the same errors, and enters it once
  // it is ready and allowed. Loads activate in the order asked for: one held back holds back
  // those after it.
  std::shared_ptr<SceneLoad> LoadSceneAsync(std::string_view name);
  // Notes which background loads a frame starts with allowed; the engine calls it first in a frame.
  void BeginFrame();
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

  PendingScene Build(std::string_view name, double* loadSeconds) const;
  void TakeReadyLoad();

  std::filesystem::path _folder;
  std::string _activeScene;
  std::optional<PendingScene> _pending;
  std::vector<std::shared_ptr<SceneLoad>> _loads;
};

// Makes an instance of a template at the top level, or as the last child of parent, and awakens it.
SceneObject& Instantiate(const Template& authored, SceneObject* parent = nullptr);

}  // namespace engine
