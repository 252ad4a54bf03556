#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <vector>

#include "platform/storage/Preferences.h"

namespace storage {
namespace {

class PreferencesTest : public ::testing::Test {
 protected:
  std::filesystem::path Folder = std::filesystem::path(::testing::TempDir()) / "prefs" /
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name();
  std::filesystem::path File = Folder / "preferences.json";
  void SetUp() override { std::filesystem::remove_all(Folder); }
};

TEST_F(PreferencesTest, AValueSurvivesANewStoreOverTheSameFile) {
  Preferences(File).SetString("flag", "False");
  Preferences reopened(File);
  EXPECT_EQ(reopened.GetString("flag"), "False");
  reopened.DeleteKey("flag");
  EXPECT_FALSE(Preferences(File).HasKey("flag"));
  EXPECT_FALSE(std::filesystem::exists(File.string() + ".saving"));
}

// An unchanged save keeps the very file (its inode); a new value, or a file gone since, is written.
TEST_F(PreferencesTest, ASaveOfWhatTheFileHoldsLeavesItAlone) {
  const auto inode = [this] {
    struct stat status {};
    return ::stat(File.c_str(), &status) == 0 ? status.st_ino : 0;
  };
  Preferences store(File);
  store.SetString("coins", "10");
  const auto written = inode();
  store.SetString("coins", "10");
  EXPECT_EQ(inode(), written);
  store.SetString("coins", "20");
  EXPECT_NE(inode(), written);
  EXPECT_EQ(Preferences(File).GetString("coins"), "20");
  std::filesystem::remove(File);
  store.SetString("coins", "20");
  EXPECT_EQ(Preferences(File).GetString("coins"), "20");
}

TEST_F(PreferencesTest, AMissingFileIsAnEmptyStoreAndAnUnreadableOneIsAnError) {
  EXPECT_EQ(Preferences(File).GetString("any"), std::nullopt);
  std::filesystem::create_directories(Folder);
  std::ofstream(File) << "[1, 2]";
  EXPECT_THROW(Preferences(File).GetString("any"), std::runtime_error);
}

TEST_F(PreferencesTest, AStoreThatFailedToLoadNeverOverwritesItsFile) {
  std::filesystem::create_directories(Folder);
  const std::string stored = R"({"a": "kept", "b": 2, "c": "also kept"})";
  std::ofstream(File) << stored;
  Preferences preferences(File);
  EXPECT_THROW(preferences.GetString("a"), std::runtime_error);
  EXPECT_THROW(preferences.SetString("new", "v"), std::runtime_error);
  std::ifstream in(File);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), stored);
}

// The writer is killed by the file-size limit after exactly so many bytes of the new file, as a
// crash there would stop it; the store's file is still the old one, whole.
TEST_F(PreferencesTest, AWriteCutShortAtAnyByteLeavesThePreviousFileWhole) {
  Preferences(File).SetString("SaveKey", "old");
  const std::string longer(1000, 'x');
  for (const rlim_t cut : {0, 1, 500, 1000}) {
    SCOPED_TRACE(cut);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      const rlimit limit{cut, cut};
      setrlimit(RLIMIT_FSIZE, &limit);
      Preferences(File).SetString("SaveKey", longer);
      _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << "the writer was not cut short";
    EXPECT_EQ(Preferences(File).GetString("SaveKey"), "old");
  }
  // What the killed writers left behind goes once it is old enough to be no write in progress.
  const auto leftBehind = [this] {
    std::vector<std::filesystem::path> temporaries;
    for (const auto& entry : std::filesystem::directory_iterator(Folder))
      if (entry.path().filename().string().starts_with(".preferences.json.")) temporaries.push_back(entry.path());
    return temporaries;
  };
  ASSERT_EQ(leftBehind().size(), 4u);
  for (const auto& temporary : leftBehind())
    std::filesystem::last_write_time(temporary,
                                     std::filesystem::file_time_type::clock::now() - std::chrono::minutes(1));
  EXPECT_EQ(Preferences(File).GetString("SaveKey"), "old");
  EXPECT_TRUE(leftBehind().empty());
  Preferences(File).SetString("SaveKey", longer);
  EXPECT_EQ(Preferences(File).GetString("SaveKey"), longer);
}

TEST_F(PreferencesTest, WithoutAFileValuesLiveInMemory) {
  Preferences memory{std::filesystem::path()};
  memory.SetString("k", "v");
  EXPECT_EQ(memory.GetString("k"), "v");
}

}  // namespace
}  // namespace storage
