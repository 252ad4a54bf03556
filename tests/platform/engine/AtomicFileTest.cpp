#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/engine/AtomicFile.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;
using testing::IsEmpty;

class AtomicFileBatchTest : public testing::Test {
 protected:
  fs::path Folder =
      fs::path(testing::TempDir()) / "atomic" / testing::UnitTest::GetInstance()->current_test_info()->name();
  // Every file the batch asks to be put on disk, in order; each is synced for real too.
  std::vector<fs::path> Synced;
  AtomicFileBatch Batch{[this](const fs::path& file) {
    Synced.push_back(file);
    SyncFile(file);
  }};

  void SetUp() override {
    fs::remove_all(Folder);
    fs::create_directories(Folder / "sub");
  }
  std::string Read(const fs::path& file) const {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& item : fs::directory_iterator(Folder)) names.push_back(item.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(AtomicFileBatchTest, AWrittenFileIsInPlaceAtOnceAndOnDiskOnlyWhenTheBatchIsMadeDurable) {
  std::ofstream(Folder / "b") << "an older and longer content";
  const std::string bytes("\x00\xFF\r\n", 4);
  Batch.Write(Folder / "a", bytes);
  Batch.Write(Folder / "b", "new");
  EXPECT_EQ(Read(Folder / "a"), bytes);
  EXPECT_EQ(Read(Folder / "b"), "new");
  EXPECT_THAT(Names(), ElementsAre("a", "b", "sub")) << "no temporary file is left beside them";
  EXPECT_THAT(Synced, IsEmpty());

  Batch.MakeDurable();
  EXPECT_THAT(Synced, ElementsAre(Folder / "a", Folder / "b"));
  Batch.Write(Folder / "c", "later");
  Batch.MakeDurable();
  EXPECT_THAT(Synced, ElementsAre(Folder / "a", Folder / "b", Folder / "c")) << "each file waits for the disk once";
}

TEST_F(AtomicFileBatchTest, FailuresNameTheFileAndLeaveNothingToSync) {
  struct Case {
    const char* Name;
    fs::path File;
  };
  const Case cases[] = {
      {"missing folder", Folder / "none" / "a"},
      {"a folder under the name", Folder / "sub"},
  };
  std::ofstream(Folder / "sub" / "keep") << "";
  for (const auto& test : cases) {
    SCOPED_TRACE(test.Name);
    try {
      Batch.Write(test.File, "x");
      ADD_FAILURE() << "no error";
    } catch (const fs::filesystem_error& error) {
      EXPECT_EQ(error.path1(), test.File);
    }
    Batch.MakeDurable();
    EXPECT_THAT(Synced, IsEmpty());
  }
  EXPECT_THAT(Names(), ElementsAre("sub")) << "the temporary files are gone";
}

TEST_F(AtomicFileBatchTest, AFileThatCannotBeSyncedIsAnErrorNamingIt) {
  EXPECT_THROW(SyncFile(Folder / "none"), fs::filesystem_error);
  AtomicFileBatch batch;
  batch.Write(Folder / "a", "x");
  fs::remove(Folder / "a");
  try {
    batch.MakeDurable();
    ADD_FAILURE() << "no error";
  } catch (const fs::filesystem_error& error) {
    EXPECT_EQ(error.path1(), Folder / "a");
  }
  EXPECT_NO_THROW(batch.MakeDurable()) << "a failed file is not waited for again";
}

}  // namespace
}  // namespace engine
