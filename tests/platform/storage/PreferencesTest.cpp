/*
 * Exercises a string store kept in one JSON file, checking both what it returns and what it leaves
 * on disk. Open makes a store over the fixture's File and sends its warnings to Warnings; a value
 * set through one store is read back through a fresh one, which shows that it reached the disk and
 * not just memory. Write and Read handle raw bytes, so tests can plant broken files and compare
 * what was set aside. SetUp empties the folder first, and the folder carries the test's name, so
 * tests do not see each other's files.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <string>
#include <vector>

#include "platform/storage/Preferences.h"

namespace storage {
namespace {

class PreferencesTest : public ::testing::Test {
 protected:
  // The initializer runs while the fixture is being built, when gtest has already set the current
  // test, so the name is available here.
  std::filesystem::path Folder = std::filesystem::path(::testing::TempDir()) / "prefs" /
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name();
  std::filesystem::path File = Folder / "preferences.json";
  std::vector<std::string> Warnings;
  // remove_all accepts a folder that does not exist, so a first run needs no special case.
  void SetUp() override { std::filesystem::remove_all(Folder); }
  Preferences Open() {
    // The callback holds this, so a store must not outlive the fixture that opened it.
    return Preferences(File, [this](const std::string& text) { Warnings.push_back(text); });
  }
  void Write(const std::filesystem::path& file, const std::string& bytes) {
    // Only Folder is created, so the file given must lie directly in it.
    std::filesystem::create_directories(Folder);
    // The temporary stream closes at the end of the statement, so the bytes are in the file before
    // Write returns.
    std::ofstream(file, std::ios::binary) << bytes;
  }
  static std::string Read(const std::filesystem::path& file) {
    // A file that cannot be opened reads as an empty string.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
};

TEST_F(PreferencesTest, AValueSurvivesANewStoreOverTheSameFile) {
  Open().SetString("flag", "False");
  Preferences reopened = Open();
  EXPECT_EQ(reopened.GetString("flag"), "False");
  reopened.DeleteKey("flag");
  EXPECT_FALSE(Open().HasKey("flag"));
  EXPECT_FALSE(std::filesystem::exists(File.string() + ".saving"));
}

// An unchanged save keeps the very file (its inode); a new value, or a file gone since, is written.
TEST_F(PreferencesTest, ASaveOfWhatTheFileHoldsLeavesItAlone) {
  const auto inode = [this] {
    struct stat status {};
    // Zero stands for a missing file.
    return ::stat(File.c_str(), &status) == 0 ? status.st_ino : 0;
  };
  Preferences store = Open();
  store.SetString("coins", "10");
  const auto written = inode();
  store.SetString("coins", "10");
  EXPECT_EQ(inode(), written);
  store.SetString("coins", "20");
  // A changed inode shows that the new value came in another file put in place of the old one;
  // writing over the old file would have kept the number.
  EXPECT_NE(inode(), written);
  EXPECT_EQ(Open().GetString("coins"), "20");
  // The store still remembers "20" from its last save, so comparing with memory alone would
  // wrongly skip the next write.
  std::filesystem::remove(File);
  store.SetString("coins", "20");
  EXPECT_EQ(Open().GetString("coins"), "20");
}

TEST_F(PreferencesTest, AMissingFileIsAnEmptyStoreAndAFolderInItsPlaceIsAnError) {
  EXPECT_EQ(Open().GetString("any"), std::nullopt);
  std::filesystem::create_directories(File);
  // Opening must not throw: the error belongs to the first read or change, and is raised again by
  // the next one.
  Preferences preferences = Open();
  EXPECT_THROW(preferences.GetString("any"), std::runtime_error);
  EXPECT_THROW(preferences.SetString("new", "v"), std::runtime_error);
  // A folder is not treated as a broken file: it is neither moved aside nor warned about.
  EXPECT_TRUE(std::filesystem::is_directory(File));
  EXPECT_TRUE(Warnings.empty());
}

// Whatever broke the file, its bytes are kept aside as they were, one warning says where, and the
// store starts empty; the first change writes a new file that the next start reads quietly.
TEST_F(PreferencesTest, ABrokenFileIsSetAsideWholeAndTheStoreStartsEmpty) {
  const struct {
    const char* Broken;
    std::string Bytes;
    const char* Fault;
  } cases[] = {
      {"empty", "", "not valid JSON"},
      {"cut short", R"({"SaveKey": "{\"musicEna)", "not valid JSON"},
      {"not UTF-8", "{\"a\": \"\xff\"}", "not valid JSON"},
      {"a list", "[1, 2]", "not a JSON object"},
      {"a value not text", R"({"a": "kept", "b": 2, "c": "also kept"})", "the preference 'b' is not text"},
  };
  for (const auto& broken : cases) {
    SCOPED_TRACE(broken.Broken);
    // Without this, the last case's ".broken" file would still be there and this one would be set
    // aside under a numbered name.
    std::filesystem::remove_all(Folder);
    Warnings.clear();
    Write(File, broken.Bytes);
    Preferences preferences = Open();
    // Nothing is salvaged: in the last case "a" is valid text, yet the number under "b" condemns
    // the whole file.
    EXPECT_EQ(preferences.GetString("a"), std::nullopt);
    const std::filesystem::path aside = File.string() + ".broken";
    EXPECT_EQ(Read(aside), broken.Bytes);
    EXPECT_FALSE(std::filesystem::exists(File));
    ASSERT_EQ(Warnings.size(), 1u);
    EXPECT_NE(Warnings[0].find(broken.Fault), std::string::npos) << Warnings[0];
    EXPECT_NE(Warnings[0].find(aside.string()), std::string::npos) << Warnings[0];
    preferences.SetString("new", "v");
    EXPECT_EQ(Open().GetString("new"), "v");
    EXPECT_EQ(Open().HasKey("a"), false);
    // Still the one warning from the start, after two more stores have read the new file.
    EXPECT_EQ(Warnings.size(), 1u);
  }
}

TEST_F(PreferencesTest, ABrokenFileNeverReplacesOneSetAsideBefore) {
  const std::filesystem::path first = File.string() + ".broken";
  Write(first, "first");
  Write(File.string() + ".broken.2", "second");
  Write(File, "third");
  // The first read triggers the move. With ".broken" and ".broken.2" taken, the next free name is
  // ".broken.3".
  Open().GetString("a");
  EXPECT_EQ(Read(first), "first");
  EXPECT_EQ(Read(File.string() + ".broken.2"), "second");
  EXPECT_EQ(Read(File.string() + ".broken.3"), "third");
}

// The writer is killed by the file-size limit after exactly so many bytes of the new file, as a
// crash there would stop it; the store's file is still the old one, whole.
TEST_F(PreferencesTest, AWriteCutShortAtAnyByteLeavesThePreviousFileWhole) {
  Open().SetString("SaveKey", "old");
  // The value alone is 1000 bytes, and the key and JSON punctuation come on top, so even the cut
  // at 1000 falls before the end of the file.
  const std::string longer(1000, 'x');
  for (const rlim_t cut : {0, 1, 500, 1000}) {
    SCOPED_TRACE(cut);
    // The limit is set in a child process, so it neither kills the test nor restricts its later
    // writes.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      const rlimit limit{cut, cut};
      setrlimit(RLIMIT_FSIZE, &limit);
      Open().SetString("SaveKey", longer);
      // Reached only if the limit did not kill the child. _exit skips the test framework's cleanup
      // in the copy, and the parent then fails on the normal exit status.
      _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << "the writer was not cut short";
    EXPECT_EQ(Open().GetString("SaveKey"), "old");
  }
  // What the killed writers left behind goes once it is old enough to be no write in progress.
  const auto leftBehind = [this] {
    std::vector<std::filesystem::path> temporaries;
    for (const auto& entry : std::filesystem::directory_iterator(Folder))
      if (entry.path().filename().string().starts_with(".preferences.json.")) temporaries.push_back(entry.path());
    return temporaries;
  };
  // One for each cut, even the one at 0 bytes. The reads in the loop left them alone because they
  // were still fresh.
  ASSERT_EQ(leftBehind().size(), 4u);
  for (const auto& temporary : leftBehind())
    std::filesystem::last_write_time(temporary,
                                     std::filesystem::file_time_type::clock::now() - std::chrono::minutes(1));
  EXPECT_EQ(Open().GetString("SaveKey"), "old");
  EXPECT_TRUE(leftBehind().empty());
  Open().SetString("SaveKey", longer);
  EXPECT_EQ(Open().GetString("SaveKey"), longer);
}

TEST_F(PreferencesTest, WithoutAFileValuesLiveInMemory) {
  // An empty path means no file, and a warning of any kind fails the test.
  Preferences memory(std::filesystem::path(), [](const std::string&) { ADD_FAILURE() << "a warning"; });
  memory.SetString("k", "v");
  EXPECT_EQ(memory.GetString("k"), "v");
}

}  // namespace
}  // namespace storage
