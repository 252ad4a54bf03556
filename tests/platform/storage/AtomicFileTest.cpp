/*
 * Exercises writing a file under a temporary name and then putting it in place whole. A StagedFile
 * takes the bytes when it is made, and the target changes only at Commit, called directly or
 * through an AtomicFileBatch; dropping it leaves the old content. Batched files are in place at
 * once, but reach the disk only at MakeDurable or before an Alone file is committed. A batch can
 * be given the function that syncs a file, which is how the tests record what is synced and in
 * what order.
 */
#include <gmock/gmock.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/storage/AtomicFile.h"

namespace storage {
namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;
using testing::IsEmpty;
using Durability = StagedFile::Durability;

class AtomicFileTest : public testing::Test {
 protected:
  // The folder carries the running test's name, so tests do not see each other's files; SetUp
  // clears what an earlier run left there.
  fs::path Folder =
      fs::path(testing::TempDir()) / "atomic" / testing::UnitTest::GetInstance()->current_test_info()->name();
  // Every file the batch asks to be put on disk, in order; each is synced for real too.
  std::vector<fs::path> Synced;
  // The function appends to Synced without a lock. The test with a hundred files, whose syncs run
  // on several threads, brings its own function with a mutex.
  AtomicFileBatch Batch{[this](const fs::path& file) {
    Synced.push_back(file);
    SyncFile(file);
  }};

  void SetUp() override {
    fs::remove_all(Folder);
    fs::create_directories(Folder / "sub");
  }
  // A missing file reads as an empty string, so comparing with some content also proves that the
  // file exists.
  std::string Read(const fs::path& file) const {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Sorted because a directory is listed in no particular order. Names starting with a dot are
  // included, which is how a leftover temporary file shows.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& item : fs::directory_iterator(Folder)) names.push_back(item.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(AtomicFileTest, StagedBytesReplaceTheFileOnlyWhenCommitted) {
  for (const Durability durability : {Durability::Alone, Durability::Batched}) {
    SCOPED_TRACE(static_cast<int>(durability));
    std::ofstream(Folder / "a") << "old";
    {
      // Goes out of scope at the end of this block without a commit, which is what dropping means
      // here.
      StagedFile dropped(Folder / "a", "dropped", durability);
      EXPECT_EQ(Read(Folder / "a"), "old");
    }
    EXPECT_THAT(Names(), ElementsAre("a", "sub")) << "a dropped file leaves no temporary file";
    // The length is given because the first byte is zero and would end the string; the line break
    // shows that nothing is translated as text.
    const std::string bytes("\x00\xFF\r\n", 4);
    StagedFile kept(Folder / "a", bytes, durability);
    kept.Commit();
    EXPECT_EQ(Read(Folder / "a"), bytes);
    // The staged file is still alive here, so its temporary name was gone by the commit and not
    // first by the destructor.
    EXPECT_THAT(Names(), ElementsAre("a", "sub"));
  }
}

TEST_F(AtomicFileTest, AWriteThatFailsRaisesAtCommitNamingTheFileAndNeverIfDropped) {
  struct Case {
    const char* Name;
    fs::path File;
    const char* Error;
  };
  std::ofstream(Folder / "sub" / "keep") << "";
  const Case cases[] = {
      {"missing folder", Folder / "none" / "a", "cannot create file"},
      {"a folder under the name", Folder / "sub", "cannot replace what is not a regular file"},
  };
  for (const auto& test : cases) {
    // Making the staged file must not throw, even where it cannot be written: the error is kept
    // until Commit, so the dropped one in the block below passes silently.
    SCOPED_TRACE(test.Name);
    { StagedFile dropped(test.File, "x", Durability::Batched); }
    StagedFile staged(test.File, "x", Durability::Batched);
    try {
      Batch.Commit(staged);
      ADD_FAILURE() << "no error";
    } catch (const fs::filesystem_error& error) {
      // The error carries the name the caller asked for, not that of the temporary file.
      EXPECT_EQ(error.path1(), test.File);
      EXPECT_THAT(error.what(), testing::HasSubstr(test.Error));
    }
    EXPECT_THROW(WriteFileAtomically(test.File, "x"), fs::filesystem_error);
    Batch.MakeDurable();
    EXPECT_THAT(Synced, IsEmpty()) << "a file that was not written is not synced";
  }
  EXPECT_THAT(Names(), ElementsAre("sub")) << "the temporary files are gone";
}

TEST_F(AtomicFileTest, WhatIsNoRegularFileIsRefusedNeverReplacedAndALinkToOneIsReplaced) {
  ASSERT_EQ(::mkfifo((Folder / "pipe").c_str(), 0600), 0);
  // The link's target decides: a link to a pipe is refused like the pipe itself, while the link to
  // a regular file further down is accepted.
  fs::create_symlink(Folder / "pipe", Folder / "to-pipe");
  for (const char* name : {"pipe", "to-pipe"}) {
    SCOPED_TRACE(name);
    try {
      WriteFileAtomically(Folder / name, "bytes");
      FAIL();
    } catch (const fs::filesystem_error& error) {
      EXPECT_THAT(error.what(), testing::HasSubstr("cannot replace what is not a regular file"));
      EXPECT_EQ(error.path1(), Folder / name);
    }
  }
  // symlink_status looks at the name itself without following it, so it shows that the pipe and
  // the link are both still what they were.
  EXPECT_TRUE(fs::is_fifo(fs::symlink_status(Folder / "pipe")));
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(Folder / "to-pipe")));
  EXPECT_THAT(Names(), ElementsAre("pipe", "sub", "to-pipe")) << "no temporary file either";
  std::ofstream(Folder / "plain") << "old";
  fs::create_symlink(Folder / "plain", Folder / "to-plain");
  WriteFileAtomically(Folder / "to-plain", "new");
  EXPECT_EQ(Read(Folder / "to-plain"), "new");
  EXPECT_EQ(Read(Folder / "plain"), "old") << "the link is replaced, not what it names";
}

TEST_F(AtomicFileTest, TemporaryFilesLeftBehindGoAndAWriteInProgressKeepsItsOwn) {
  const auto age = [](const fs::path& file, fs::file_time_type::duration by) {
    fs::last_write_time(file, fs::file_time_type::clock::now() - by);
  };
  const auto old = StaleTemporaryAge + std::chrono::seconds(5);
  std::ofstream(Folder / "a") << "old";
  // A temporary file's name is a dot, the target's name, another dot and 16 hexadecimal digits.
  // Only the first two fit for "a": the others have a g, another target and 15 digits.
  for (const char* name : {".a.0123456789abcdef", ".a.fedcba9876543210", ".a.0123456789abcdeg", ".b.0123456789abcdef",
                           ".a.0123456789abcde"}) {
    std::ofstream(Folder / name) << "left";
    age(Folder / name, old);
  }
  std::ofstream(Folder / ".a.00000000000000ff") << "just made";  // its writer is about to lock it
  StagedFile inProgress(Folder / "a", "new", Durability::Alone);
  // This ages the temporary file of the write in progress as well, so its age is not what spares
  // it. The one just made is then set back to the present, since its name does fit and only its
  // age keeps it.
  for (const auto& entry : fs::directory_iterator(Folder)) age(entry.path(), old);
  age(Folder / ".a.00000000000000ff", std::chrono::seconds(0));

  RemoveStaleTemporaries(Folder / "a");
  std::vector<std::string> names = Names();
  EXPECT_THAT(names, testing::Not(testing::Contains(".a.0123456789abcdef")));
  EXPECT_THAT(names, testing::Not(testing::Contains(".a.fedcba9876543210")));
  for (const char* kept : {".a.0123456789abcdeg", ".b.0123456789abcdef", ".a.0123456789abcde", ".a.00000000000000ff"})
    EXPECT_THAT(names, testing::Contains(kept)) << "not a temporary file of a, or one just made";
  EXPECT_EQ(names.size(), 7u) << "a, sub, the four kept and the write in progress";
  // The commit succeeds only if the clean-up left this write's own temporary file in place.
  inProgress.Commit();
  EXPECT_EQ(Read(Folder / "a"), "new");
}

TEST_F(AtomicFileTest, BatchedFilesAreInPlaceAtOnceAndSyncedOnceWhenTheBatchIsMadeDurable) {
  // The old content is longer than the new, so writing over it without replacing it would leave
  // its tail behind.
  std::ofstream(Folder / "b") << "an older and longer content";
  for (const char* name : {"a", "b"}) {
    StagedFile staged(Folder / name, name, Durability::Batched);
    Batch.Commit(staged);
  }
  EXPECT_EQ(Read(Folder / "a"), "a");
  EXPECT_EQ(Read(Folder / "b"), "b");
  EXPECT_THAT(Synced, IsEmpty());
  Batch.MakeDurable();
  EXPECT_THAT(Synced, ElementsAre(Folder / "a", Folder / "b"));
  // The batch is used again after it was made durable: only the new file is still waiting, so a
  // and b are not synced a second time.
  StagedFile later(Folder / "c", "c", Durability::Batched);
  Batch.Commit(later);
  Batch.MakeDurable();
  EXPECT_THAT(Synced, ElementsAre(Folder / "a", Folder / "b", Folder / "c")) << "each file waits for the disk once";
}

// Many files are waited for on several threads at once: each exactly once, and one that cannot
// be synced still fails the batch.
TEST_F(AtomicFileTest, AManyFileBatchSyncsEachFileOnceAndRaisesAFailure) {
  std::mutex mutex;
  // A multiset keeps duplicates, so a file synced twice would make it differ from what was
  // written; a set would hide that.
  std::multiset<fs::path> synced;
  AtomicFileBatch batch([&](const fs::path& file) {
    // Synced before the lock is taken, so that the threads wait for the disk side by side and hold
    // the mutex only to note the name.
    SyncFile(file);
    std::lock_guard lock(mutex);
    synced.insert(file);
  });
  std::multiset<fs::path> written;
  for (int i = 0; i < 100; ++i) {
    StagedFile staged(Folder / std::to_string(i), "x", Durability::Batched);
    batch.Commit(staged);
    written.insert(staged.File());
  }
  batch.MakeDurable();
  EXPECT_EQ(synced, written);

  for (int i = 0; i < 100; ++i) {
    StagedFile staged(Folder / std::to_string(i), "y", Durability::Batched);
    batch.Commit(staged);
  }
  // With the file gone its sync throws, and that error has to get from whichever thread met it to
  // the caller of MakeDurable.
  fs::remove(Folder / "57");
  EXPECT_THROW(batch.MakeDurable(), fs::filesystem_error);
}

TEST_F(AtomicFileTest, AFileStagedAloneLandsOnlyAfterEveryBatchedFileBeforeItIsOnDisk) {
  // Runs at each sync and looks for the marker at that moment, which proves the order and not just
  // the final state. It only records the names and does not sync the files.
  AtomicFileBatch batch([&](const fs::path& file) {
    EXPECT_FALSE(fs::exists(Folder / "complete")) << "before " << file;
    Synced.push_back(file);
  });
  for (const char* name : {"a", "b"}) {
    StagedFile staged(Folder / name, name, Durability::Batched);
    batch.Commit(staged);
  }
  StagedFile marker(Folder / "complete", "yes", Durability::Alone);
  // Committing the marker first syncs the two waiting files, without a call to MakeDurable.
  batch.Commit(marker);
  EXPECT_THAT(Synced, ElementsAre(Folder / "a", Folder / "b"));
  EXPECT_EQ(Read(Folder / "complete"), "yes");
  batch.MakeDurable();
  EXPECT_THAT(Synced, ElementsAre(Folder / "a", Folder / "b")) << "an Alone file is synced by itself";
}

TEST_F(AtomicFileTest, AFileThatCannotBeSyncedIsAnErrorNamingIt) {
  EXPECT_THROW(SyncFile(Folder / "none"), fs::filesystem_error);
  // Made without a function of its own, so this shows that the batch's default sync also raises an
  // error naming the file.
  AtomicFileBatch batch;
  StagedFile staged(Folder / "a", "x", Durability::Batched);
  batch.Commit(staged);
  // Removed between the commit and the sync, so the write itself has succeeded and only the wait
  // for the disk can raise the error.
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
}  // namespace storage
