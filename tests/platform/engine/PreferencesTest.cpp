/*
 * Checks that Preferences keeps string values in a JSON file across instances, and that a file it
 * cannot load raises an error and stays as it was. Each test works in a folder named after itself.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/engine/Preferences.h"

namespace engine {
namespace {

class PreferencesTest : public ::testing::Test {
 protected:
  // Folder must stay declared before File, whose initializer uses it.
  std::filesystem::path Folder = std::filesystem::path(::testing::TempDir()) / "prefs" /
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name();
  std::filesystem::path File = Folder / "preferences.json";
  // Clears what an earlier run left behind, as the folder name is the same every time.
  void SetUp() override { std::filesystem::remove_all(Folder); }
};

TEST_F(PreferencesTest, AValueSurvivesANewStoreOverTheSameFile) {
  // This store is a temporary, gone before the next line opens the file again, so the value can
  // only come from disk.
  Preferences(File).SetString("flag", "False");
  Preferences reopened(File);
  EXPECT_EQ(reopened.GetString("flag"), "False");
  reopened.DeleteKey("flag");
  EXPECT_FALSE(Preferences(File).HasKey("flag"));
  EXPECT_FALSE(std::filesystem::exists(File.string() + ".saving"));
}

TEST_F(PreferencesTest, AMissingFileIsAnEmptyStoreAndAnUnreadableOneIsAnError) {
  EXPECT_EQ(Preferences(File).GetString("any"), std::nullopt);
  std::filesystem::create_directories(Folder);
  // Valid JSON, but an array where a store of keys needs an object.
  std::ofstream(File) << "[1, 2]";
  EXPECT_THROW(Preferences(File).GetString("any"), std::runtime_error);
}

TEST_F(PreferencesTest, AStoreThatFailedToLoadNeverOverwritesItsFile) {
  std::filesystem::create_directories(Folder);
  const std::string stored = R"({"a": "kept", "b": 2, "c": "also kept"})";
  std::ofstream(File) << stored;
  // Construction does not throw; the load error surfaces on first use and again on the write,
  // which therefore cannot replace the file.
  Preferences preferences(File);
  EXPECT_THROW(preferences.GetString("a"), std::runtime_error);
  EXPECT_THROW(preferences.SetString("new", "v"), std::runtime_error);
  std::ifstream in(File);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), stored);
}

TEST_F(PreferencesTest, WithoutAFileValuesLiveInMemory) {
  // Braces are needed: with parentheses this would declare a function.
  Preferences memory{std::filesystem::path()};
  memory.SetString("k", "v");
  EXPECT_EQ(memory.GetString("k"), "v");
}

}  // namespace
}  // namespace engine
