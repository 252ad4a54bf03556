#pragma once
// A content folder of its own for one test, removed afterwards, and an engine running over it.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string_view>

#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"

class TestContent {
 public:
  TestContent();
  ~TestContent();
  TestContent(const TestContent&) = delete;
  TestContent& operator=(const TestContent&) = delete;

  const std::filesystem::path& Root() const { return _root; }
  // Writes a file below the content folder, making its folders.
  void Write(std::string_view relativePath, std::string_view text) const;
  void WriteJson(std::string_view relativePath, const nlohmann::json& value) const {
    Write(relativePath, value.dump(2));
  }
  void Remove(std::string_view relativePath) const;

 private:
  std::filesystem::path _root;
};

// A test with its own content folder, an engine over it and a capture of the engine log.
class EngineTest : public testing::Test {
 protected:
  // Starts the engine over the content written so far; settings.ContentPath is filled in.
  engine::Engine& StartEngine(engine::EngineSettings settings = {});
  engine::Engine& Engine() { return *_engine; }
  void StepFrames(int count, float frameTime = 1.0f / 60.0f);
  // Ends the engine, as the end of the process does, so a test can start another one.
  void TearDownEngine() { _engine.reset(); }

  TestContent Content;
  engine::LogCapture Log;

 private:
  std::unique_ptr<engine::Engine> _engine;
};
