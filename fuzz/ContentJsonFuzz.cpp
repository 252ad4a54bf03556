// Scenes, templates and data assets come with the content and with downloaded bundles: any bytes
// must build, or fail with an AuthoringError naming the file, never crash or exhaust the stack,
// however deeply they nest. The first byte picks the reader, the rest is the file.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Scenes.h"
#include "platform/engine/Template.h"
#include "platform/engine/TypeRegistry.h"

namespace {

enum class Mood { Calm, Wild };

// A component and a data asset with a field of every kind a reader knows.
void ReadEveryKind(engine::FieldReader& fields, engine::SceneObject** target) {
  bool flag = false;
  int count = 0;
  float ratio = 0;
  double amount = 0;
  std::string text;
  engine::Vector2 size;
  engine::Vector3 position;
  engine::Quaternion rotation;
  std::vector<std::string> names;
  Mood mood = Mood::Calm;
  std::vector<int> items;
  fields.Read("flag", flag);
  fields.Read("count", count);
  fields.Read("ratio", ratio);
  fields.Read("amount", amount);
  fields.Read("text", text);
  fields.Read("size", size);
  fields.Read("position", position);
  fields.Read("rotation", rotation);
  fields.Read("names", names);
  fields.ReadEnum("mood", mood, {{"Calm", Mood::Calm}, {"Wild", Mood::Wild}});
  fields.ReadList<int>("items", items, [](engine::FieldReader& item, int& value) { item.Read("value", value); });
  if (target) *target = fields.ReadObject("target");
}

class EveryField : public engine::Behaviour {
  ENGINE_TYPE_NAME(EveryField)
 public:
  void ReadFields(engine::FieldReader& fields) override { ReadEveryKind(fields, &_target); }

 private:
  engine::SceneObject* _target = nullptr;
};

class EveryFieldAsset : public engine::DataAsset {
  ENGINE_TYPE_NAME(EveryFieldAsset)
 public:
  void ReadFields(engine::FieldReader& fields) override { ReadEveryKind(fields, nullptr); }
};

const std::filesystem::path& ContentFolder() {
  static const std::filesystem::path folder = [] {
    const auto path = std::filesystem::temp_directory_path() / ("content-json-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(path / "Game/Scenes");
    return path;
  }();
  return folder;
}

engine::Engine& TheEngine() {
  static engine::Engine* engine = [] {
    engine::TypeRegistry<engine::Component>::Register<EveryField>();
    engine::TypeRegistry<engine::DataAsset>::Register<EveryFieldAsset>();
    engine::EngineSettings settings;
    settings.ContentPath = ContentFolder();
    return new engine::Engine(settings);  // lives as long as the process
  }();
  return *engine;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  engine::Engine& engine = TheEngine();
  const std::string file(reinterpret_cast<const char*>(data) + 1, size - 1);
  try {
    switch (data[0] % 3) {
      case 0: {
        std::ofstream(ContentFolder() / "Game/Scenes/Fuzzed.scene.json", std::ios::binary) << file;
        engine.Scenes.LoadScene("Fuzzed");
        break;
      }
      case 1: {
        const auto authored = engine::ResourceStore::MakeAsset(engine::AssetKind::Template, "Fuzzed", file, "fuzzed");
        engine::Instantiate(static_cast<const engine::Template&>(*authored));
        break;
      }
      default: engine::ResourceStore::MakeAsset(engine::AssetKind::DataAsset, "Fuzzed", file, "fuzzed"); break;
    }
  } catch (const engine::AuthoringError&) {
  }
  engine.DestroySceneObjects();
  return 0;
}
