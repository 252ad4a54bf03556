/*
 * Gives a test a temporary content folder and runs an engine over it. The test writes its files
 * first, StartEngine then points the engine at the folder, and StepFrames advances it. The folder
 * is removed with its TestContent, which in EngineTest happens after the engine is gone, because
 * members are destroyed in reverse order.
 */
#include "support/TestContent.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>

TestContent::TestContent() {
  std::string pattern = (std::filesystem::temp_directory_path() / "gamehost-test-XXXXXX").string();
  // mkdtemp replaces the X's in place, so the string holds the real path afterwards.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
  _root = pattern;
  std::filesystem::create_directories(_root / "Game" / "Resources");
  std::filesystem::create_directories(_root / "Game" / "Scenes");
}

TestContent::~TestContent() {
  // With an error code the removal does not throw for a file system error, which would end the
  // process in a destructor.
  std::error_code ignored;
  std::filesystem::remove_all(_root, ignored);
}

void TestContent::Write(std::string_view relativePath, std::string_view text) const {
  const std::filesystem::path file = _root / relativePath;
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

void TestContent::Remove(std::string_view relativePath) const { std::filesystem::remove_all(_root / relativePath); }

engine::Engine& EngineTest::StartEngine(engine::EngineSettings settings) {
  settings.ContentPath = Content.Root();
  if (settings.PersistentDataPath.empty()) settings.PersistentDataPath = Content.Root() / "Persistent";
  // The new engine is built before the assignment releases an old one, so TearDownEngine comes
  // first where two must not overlap.
  _engine = std::make_unique<engine::Engine>(settings);
  return *_engine;
}

void EngineTest::StepFrames(int count, float frameTime) {
  for (int i = 0; i < count; ++i) _engine->Step(frameTime);
}
