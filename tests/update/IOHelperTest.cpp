/*
 * Runs the IOHelper file helpers against real files in a temporary folder and checks the bytes,
 * names, errors and log entries they leave behind. The usual path is to lay out files with Write,
 * call one helper, then compare the result through Read or Tree, which turns a folder into a
 * sorted map of names to bytes. ErrorOf turns a thrown filesystem error into a code that can be
 * compared with Missing or Exists. DirectoryCopy2Test adds a ready-made source tree and a snapshot
 * of it, while the DeepCopy tests work in memory and need no fixture.
 */
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/EngineLog.h"
#include "platform/storage/AtomicFile.h"
#include "support/TestContent.h"
#include "update/IOHelper.h"
#include "update/TextDecoding.h"

namespace {

namespace fs = std::filesystem;
using engine::LogLevel;
using host::IOHelper;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::StartsWith;
using testing::ThrowsMessage;
using testing::UnorderedElementsAreArray;
using Files = std::map<std::string, std::string>;

// GoogleTest builds a new fixture object for each test, so Folder and Log start afresh and tests
// may reuse names such as "f.txt".
class IOHelperTest : public testing::Test {
 protected:
  // A folder of its own below the temporary one, so listings see only what the test wrote.
  fs::path Root() const { return Folder.Root() / "work"; }
  std::string At(std::string_view relative) const { return (Root() / relative).string(); }
  // The "work/" prefix has to match Root(), or At and Read would look elsewhere. Tests pass nested
  // names such as "src/sub/deeper/e.txt" without making the folders first, so they count on
  // Folder.Write to make them.
  void Write(std::string_view relative, std::string_view bytes) const {
    Folder.Write("work/" + std::string(relative), bytes);
  }
  // Binary mode keeps "\r\n" and zero bytes as they are on disk. A file that cannot be opened
  // reads as an empty string rather than failing.
  std::string Read(std::string_view relative) const {
    std::ifstream in(Root() / relative, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Every file below a folder by its relative path, with its bytes; folders end in "/".
  Files Tree(std::string_view relative) const {
    // A sorted map hides the order of directory iteration, which the standard leaves open, so
    // whole trees can be compared with ==.
    Files files;
    const fs::path top = relative.empty() ? Root() : Root() / relative;
    for (const auto& entry : fs::recursive_directory_iterator(top)) {
      // Names are relative to the listed folder: with top at "x", the file "x/a.png" is listed as
      // "a.png". This lets a copy be compared directly with its source.
      const std::string name = entry.path().lexically_relative(top).string();
      // Folders get entries of their own, so an empty or unexpected folder also makes a comparison
      // fail.
      if (entry.is_directory())
        files[name + "/"] = "";
      else
        files[name] = Read((fs::path(relative) / name).string());
    }
    return files;
  }

  TestContent Folder;
  engine::LogCapture Log;
};

// Only filesystem errors are caught; another exception type passes through and fails the test by
// itself. If nothing is thrown, the failure is recorded here and the empty code returned also
// differs from the expected one.
std::error_code ErrorOf(const std::function<void()>& operation) {
  try {
    operation();
  } catch (const fs::filesystem_error& error) {
    return error.code();
  }
  ADD_FAILURE() << "no error";
  return {};
}

// Comparing two error_code values compares category as well as number, so a helper has to report
// its errors in the generic category to equal these.
const std::error_code Missing = std::make_error_code(std::errc::no_such_file_or_directory);
const std::error_code Exists = std::make_error_code(std::errc::file_exists);

TEST_F(IOHelperTest, GetFileNameRemovesEveryOccurrenceOfTheExtension) {
  // The extension runs from the last dot of the file name and is then removed wherever it occurs:
  // "v.png.bak.png" has ".png", which goes twice and leaves "v.bak". A dot in a folder name does
  // not count, and a final dot with nothing after it is no extension, so "trailing." stays whole.
  const std::map<std::string, std::string> cases{
      {"a/b/report.final.txt", "report.final"},
      {"notes.txt.txt", "notes"},
      {"x/v.png.bak.png", "v.bak"},
      {"a/b/README", "README"},
      {"dir.d/file", "file"},
      {"a/trailing.", "trailing."},
      {"a/.hidden", ""},  // a name starting with its only "." is all extension
      {"a/b/", ""},
  };
  for (const auto& [path, name] : cases) EXPECT_EQ(IOHelper::GetFileName(path), name) << path;
}

TEST_F(IOHelperTest, GetAllFilePathsMatchesNamesDirectlyInTheFolder) {
  // "é" takes two bytes in UTF-8, so it shows whether "?" stands for a character or a byte. The
  // file in "sub" must stay out of every result.
  for (const char* name : {"a.txt", "ab.txt", "b.lua", "é.txt", "sub/c.txt"}) Write(std::string("list/") + name, "");
  const auto path = [this](const char* name) { return At("list/" + std::string(name)); };
  // A pattern has to match the whole name: "a*" leaves out "b.lua", and "*.*.*" finds nothing
  // because no name has two dots. "sub" matches a folder by name, yet only files are returned.
  const std::map<std::string, std::vector<std::string>> cases{
      {"*", {path("a.txt"), path("ab.txt"), path("b.lua"), path("é.txt")}},
      {"*.txt", {path("a.txt"), path("ab.txt"), path("é.txt")}},
      {"?.txt", {path("a.txt"), path("é.txt")}},
      {"a*", {path("a.txt"), path("ab.txt")}},
      {"*b*", {path("ab.txt"), path("b.lua")}},
      {"*.*.*", {}},
      {"ab.txt", {path("ab.txt")}},
      {"sub", {}},
  };
  for (const auto& [mode, expected] : cases)
    EXPECT_THAT(IOHelper::GetAllFilePaths(At("list"), mode), UnorderedElementsAreArray(expected)) << mode;
}

TEST_F(IOHelperTest, GetAllFilePathsGivesAbsolutePathsForARelativeFolder) {
  Write("list/a.txt", "");
  // The current folder belongs to the whole process, so it is put back before the result is
  // checked. The expected path also shows that the "./" is gone from the result.
  const fs::path before = fs::current_path();
  fs::current_path(Root());
  const auto paths = IOHelper::GetAllFilePaths("./list", "*");
  fs::current_path(before);
  EXPECT_THAT(paths, ElementsAre(At("list/a.txt")));
}

TEST_F(IOHelperTest, GetAllFilePathsOfAMissingFolderIsAnError) {
  EXPECT_EQ(ErrorOf([&] { IOHelper::GetAllFilePaths(At("none"), "*"); }), Missing);
}

TEST_F(IOHelperTest, WritersNeedTheFolderOfTheFile) {
  const std::map<std::string, std::function<void(const std::string&)>> writers{
      {"CreateText", [](const std::string& path) { IOHelper::CreateText(path, "x"); }},
      {"CreateFileByStream", [](const std::string& path) { IOHelper::CreateFileByStream(path, "x"); }},
      {"CreateFileByStream2", [](const std::string& path) { IOHelper::CreateFileByStream2(path, "x"); }},
      {"CommitFile",
       [](const std::string& path) {
         // Staging and committing both run inside the measured call, so either step may be the one
         // that reports the missing folder.
         storage::AtomicFileBatch batch;
         storage::StagedFile staged(path, "x", storage::StagedFile::Durability::Batched);
         IOHelper::CommitFile(batch, staged);
       }},
  };
  // Makes the root exist, so that "none" is the only missing part of the path.
  fs::create_directories(Root());
  for (const auto& [name, write] : writers) {
    EXPECT_EQ(ErrorOf([&] { write(At("none/file.txt")); }), Missing) << name;
    // A writer must not make the missing folder on its way to failing.
    EXPECT_FALSE(fs::exists(Root() / "none")) << name;
  }
  EXPECT_THAT(Log.Entries(), IsEmpty()) << "a failed write reports no success";
}

TEST_F(IOHelperTest, TextIsWrittenAsGivenWithoutAByteOrderMark) {
  fs::create_directories(Root());
  // The first text is 19 bytes and the second 6, so a file that was not cut to its new length
  // would still show the old tail.
  IOHelper::CreateText(At("t.txt"), "a longer first text");
  IOHelper::CreateText(At("t.txt"), "héllo");
  EXPECT_EQ(Read("t.txt"), "héllo");
  IOHelper::CreateFileByStream(At("s.txt"), "a longer first text");
  IOHelper::CreateFileByStream(At("s.txt"), "héllo");
  EXPECT_EQ(Read("s.txt"), "héllo");
}

TEST_F(IOHelperTest, CreateTextRewritesTheFileInPlaceAndCreateFileByStreamMakesANewOne) {
  Write("f.txt", "old");
  // A hard link is a second name for the same file data. Writing in place therefore shows through
  // link.txt, while replacing f.txt with a new file leaves link.txt with the earlier bytes.
  fs::create_hard_link(Root() / "f.txt", Root() / "link.txt");
  IOHelper::CreateText(At("f.txt"), "in place");
  EXPECT_EQ(Read("link.txt"), "in place");
  IOHelper::CreateFileByStream(At("f.txt"), "new file");
  EXPECT_EQ(Read("f.txt"), "new file");
  EXPECT_EQ(Read("link.txt"), "in place");
}

TEST_F(IOHelperTest, CreateFileByStream2WritesEveryByteAndLogsSuccess) {
  // The length is given because the literal starts with a zero byte and would otherwise end there.
  // The bytes also include 0xFF and "\r\n", which text handling could change.
  const std::string bytes("\x00\xFF\r\n\x00", 5);
  Write("b.bin", "a longer older content");
  IOHelper::CreateFileByStream2(At("b.bin"), bytes);
  EXPECT_EQ(Read("b.bin"), bytes);
  // ASSERT stops the test here if the count is wrong, so the index below is valid.
  ASSERT_EQ(Log.Entries().size(), 1u);
  EXPECT_EQ(Log.Entries()[0].Level, LogLevel::Info);
  EXPECT_EQ(Log.Entries()[0].Text, "create success");
}

TEST_F(IOHelperTest, CommitFilePutsStagedBytesInPlaceAtOnceAndLogsSuccess) {
  const std::string bytes("\x00\xFF\r\n\x00", 5);
  Write("b.bin", "a longer older content");
  std::vector<std::string> synced;
  // The callback notes the paths the batch hands it, which lets the test see what is synced.
  storage::AtomicFileBatch batch([&](const fs::path& file) { synced.push_back(file.string()); });
  storage::StagedFile staged(At("b.bin"), bytes, storage::StagedFile::Durability::Batched);
  // Staging alone must log nothing; the success entry belongs to the commit.
  EXPECT_THAT(Log.Entries(), IsEmpty());
  IOHelper::CommitFile(batch, staged);
  EXPECT_EQ(Read("b.bin"), bytes);
  ASSERT_EQ(Log.Entries().size(), 1u);
  EXPECT_EQ(Log.Entries()[0].Level, LogLevel::Info);
  EXPECT_EQ(Log.Entries()[0].Text, "create success");
  // After this call the list holds the final path exactly once, not the name of some staging file.
  batch.MakeDurable();
  EXPECT_THAT(synced, ElementsAre(At("b.bin")));
}

TEST_F(IOHelperTest, CreateDirMakesTheFolderOnceAndWarnsTheSecondTime) {
  // Not even the root exists yet, so the missing parents have to be made as well.
  IOHelper::CreateDir(At("a/b/c"));
  EXPECT_TRUE(fs::is_directory(Root() / "a/b/c"));
  EXPECT_THAT(Log.Entries(), IsEmpty());
  IOHelper::CreateDir(At("a/b/c"));
  ASSERT_EQ(Log.Entries().size(), 1u);
  EXPECT_EQ(Log.Entries()[0].Level, LogLevel::Warning);
  EXPECT_EQ(Log.Entries()[0].Text, " have the dir");
}

TEST_F(IOHelperTest, FileChangeNameKeepsTheExtensionAndTheFolder) {
  // Only the last extension is kept, so "archive.tar.gz" becomes "b.gz". A lone final dot is
  // dropped with the old name.
  const std::map<std::string, std::string> cases{
      {"a.png", "b.png"}, {"archive.tar.gz", "b.gz"}, {"README", "b"}, {"trailing.", "b"}};
  // Each file holds its own old name as content, so one comparison shows that the bytes moved and
  // the old name is gone.
  for (const auto& [from, to] : cases) {
    Write("x/" + from, from);
    IOHelper::FileChangeName(At("x/" + from), "b");
    EXPECT_EQ(Tree("x"), (Files{{to, from}})) << from;
    // "README" and "trailing." both become "b", so a leftover from one case would collide with the
    // other.
    fs::remove_all(Root() / "x");
  }
}

TEST_F(IOHelperTest, FileChangeNameOfAMissingFileDoesNothing) {
  Write("x/a.png", "a");
  IOHelper::FileChangeName(At("x/none.png"), "b");
  IOHelper::FileChangeName(At("x"), "y");  // a folder is no file
  EXPECT_EQ(Tree(""), (Files{{"x/", ""}, {"x/a.png", "a"}}));
  EXPECT_THAT(Log.Entries(), IsEmpty());
}

TEST_F(IOHelperTest, FileChangeNameOntoAnExistingFileFails) {
  Write("x/a.png", "a");
  Write("x/b.png", "b");
  // A plain POSIX rename silently replaces an existing target, so this error shows that the helper
  // refuses. Both files must keep their bytes.
  EXPECT_EQ(ErrorOf([&] { IOHelper::FileChangeName(At("x/a.png"), "b"); }), Exists);
  EXPECT_EQ(Tree("x"), (Files{{"a.png", "a"}, {"b.png", "b"}}));
}

// One encoding case: the bytes put in the file and the text expected afterwards. Name only labels
// a failure.
struct Conversion {
  std::string Name;
  std::string Bytes;
  std::string Text;  // UTF-8
};

TEST_F(IOHelperTest, RemoveBoomFileOneLeavesUtf8WithoutAMark) {
  // "hé", CJK 中 (three bytes in UTF-8) and 😀 (a surrogate pair in UTF-16).
  const std::string text = "h\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80";
  // The UTF-32LE mark FF FE 00 00 begins with the UTF-16LE mark FF FE, so the longer one has to be
  // recognised first. In UTF-16 the emoji U+1F600 becomes D83D DE00, stored as 3D D8 00 DE in
  // little-endian order. Literals with zero bytes carry explicit lengths: a 2-byte mark, three
  // 2-byte units and one 4-byte pair make 12.
  const std::vector<Conversion> cases{
      {"UTF-8 with mark", "\xEF\xBB\xBF" + text, text},
      {"UTF-8 without mark", text, text},
      {"empty", "", ""},
      {"only a mark", "\xEF\xBB\xBF", ""},
      {"UTF-16LE", std::string("\xFF\xFEh\x00\xE9\x00\x2D\x4E\x3D\xD8\x00\xDE", 12), text},
      {"UTF-16BE", std::string("\xFE\xFF\x00h\x00\xE9\x4E\x2D\xD8\x3D\xDE\x00", 12), text},
      {"UTF-32LE", std::string("\xFF\xFE\x00\x00h\x00\x00\x00\xE9\x00\x00\x00\x2D\x4E\x00\x00\x00\xF6\x01\x00", 20),
       text},
      {"UTF-32BE", std::string("\x00\x00\xFE\xFF\x00\x00\x00h\x00\x00\x00\xE9\x00\x00\x4E\x2D\x00\x01\xF6\x00", 20),
       text},
  };
  for (const auto& item : cases) {
    Write("f.txt", item.Bytes);
    IOHelper::RemoveBoomFileOne(At("f.txt"));
    EXPECT_EQ(Read("f.txt"), item.Text) << item.Name;
  }
  EXPECT_EQ(Tree(""), (Files{{"f.txt", text}})) << "no file is left beside it";
}

TEST_F(IOHelperTest, RemoveBoomFileOneLeavesMalformedTextAlone) {
  // Each entry breaks one rule of its encoding. C0 AF spells "/" (2F) in two bytes where one is
  // enough, ED A0 80 encodes the surrogate U+D800, and F4 90 80 80 gives U+110000, one past the
  // last code point. Bytes without a mark are held to UTF-8, which is why the Latin-1 text is
  // refused.
  const std::vector<std::pair<std::string, std::string>> cases{
      {"Latin-1 without mark", "caf\xE9"},
      {"overlong UTF-8 after a mark", "\xEF\xBB\xBF\xC0\xAF"},
      {"UTF-8 surrogate", "\xED\xA0\x80"},
      {"UTF-8 beyond U+10FFFF", "\xF4\x90\x80\x80"},
      {"truncated UTF-8", "ok\xE4\xB8"},
      {"UTF-16LE odd length", std::string("\xFF\xFEh\x00i", 5)},
      {"UTF-16LE high surrogate at the end", std::string("\xFF\xFEh\x00\x3D\xD8", 6)},
      {"UTF-16BE high surrogate before a letter", std::string("\xFE\xFF\xD8\x3D\x00h", 6)},
      {"UTF-16BE lone low surrogate", std::string("\xFE\xFF\xDE\x00", 4)},
      {"UTF-32LE beyond U+10FFFF", std::string("\xFF\xFE\x00\x00\x00\x00\x11\x00", 8)},
      {"UTF-32BE surrogate", std::string("\x00\x00\xFE\xFF\x00\x00\xD8\x00", 8)},
      {"UTF-32BE cut short", std::string("\x00\x00\xFE\xFF\x00\x00\x00", 7)},
  };
  for (const auto& [name, bytes] : cases) {
    Write("f.txt", bytes);
    // The message has to start with the path, so that a failure in a large tree names the file.
    // The file itself must stay byte for byte as it was.
    EXPECT_THAT([&] { IOHelper::RemoveBoomFileOne(At("f.txt")); },
                ThrowsMessage<host::MalformedTextError>(StartsWith(At("f.txt") + ": not valid ")))
        << name;
    EXPECT_EQ(Read("f.txt"), bytes) << name;
  }
}

TEST_F(IOHelperTest, RemoveBoomFileOneOfAMissingFileIsAnError) {
  EXPECT_EQ(ErrorOf([&] { IOHelper::RemoveBoomFileOne(At("none.txt")); }), Missing);
}

TEST_F(IOHelperTest, RemoveBoomFilesWalksTheTreeButNotMetaFiles) {
  const std::string marked = "\xEF\xBB\xBFtext";
  // The upper-case "META" file loses its mark while the "meta" ones keep theirs, so the extension
  // is compared with regard to case.
  for (const char* name : {"a.lua", "a.lua.meta", "a.lua.META", "sub/b.lua", "sub/b.lua.meta", "sub/deeper/c.lua"})
    Write(std::string("tree/") + name, marked);
  IOHelper::RemoveBoomFiles(At("tree"));
  EXPECT_EQ(Tree("tree"), (Files{{"a.lua", "text"},
                                 {"a.lua.meta", marked},
                                 {"a.lua.META", "text"},
                                 {"sub/", ""},
                                 {"sub/b.lua", "text"},
                                 {"sub/b.lua.meta", marked},
                                 {"sub/deeper/", ""},
                                 {"sub/deeper/c.lua", "text"}}));
}

TEST_F(IOHelperTest, RemoveBoomFilesOfAMissingFolderIsAnError) {
  EXPECT_EQ(ErrorOf([&] { IOHelper::RemoveBoomFiles(At("none")); }), Missing);
}

TEST_F(IOHelperTest, DirectoryCopyAppendsTheSuffixAndSkipsMetaFiles) {
  // Each file contains its own relative name, so a copied file tells which source it came from.
  for (const char* name : {"main.lua", "main.lua.meta", "main.lua.META", "ui/bar.lua", "ui/bar.lua.meta"})
    Write(std::string("src/") + name, name);
  // Already in place before the copy, to show that an existing target file is overwritten.
  Write("out/deep/main.lua.txt", "stale");
  IOHelper::DirectoryCopy(At("src"), At("out/deep"), ".txt");
  // The suffix goes after the whole file name, turning "main.lua" into "main.lua.txt", and is not
  // added to folders.
  EXPECT_EQ(Tree("out/deep"), (Files{{"main.lua.txt", "main.lua"},
                                     {"main.lua.META.txt", "main.lua.META"},
                                     {"ui/", ""},
                                     {"ui/bar.lua.txt", "ui/bar.lua"}}));
  IOHelper::DirectoryCopy(At("src/ui"), At("new/parents"), "");
  EXPECT_EQ(Tree("new/parents"), (Files{{"bar.lua", "ui/bar.lua"}}));
}

TEST_F(IOHelperTest, DirectoryCopyOfAMissingFolderFailsAfterMakingTheTarget) {
  EXPECT_EQ(ErrorOf([&] { IOHelper::DirectoryCopy(At("none"), At("out"), ".txt"); }), Missing);
  // The target is made before the source is read, so it remains after the error. DirectoryCopy2
  // works the other way round.
  EXPECT_TRUE(fs::is_directory(Root() / "out"));
}

// Gives each DirectoryCopy2 test the same source tree, three levels deep. It includes a ".meta"
// file because this copy, unlike DirectoryCopy, does not skip them.
class DirectoryCopy2Test : public IOHelperTest {
 protected:
  void SetUp() override {
    for (const char* name : {"a.txt", "b.txt", "c.txt", "x.meta", "sub/d.txt", "sub/deeper/e.txt"})
      Write(std::string("src/") + name, name);
    // Has to come after the writes; the tests compare their copies with this snapshot.
    Source = Tree("src");
  }

  Files Source;
};

TEST_F(DirectoryCopy2Test, CopiesEveryFileAndWithSubDirsTheWholeTree) {
  // The third argument asks for sub-folders and the fourth for overwriting.
  IOHelper::DirectoryCopy2(At("src"), At("all/of/it"), true, false);
  EXPECT_EQ(Tree("all/of/it"), Source);
  IOHelper::DirectoryCopy2(At("src"), At("top"), false, false);
  EXPECT_EQ(Tree("top"), (Files{{"a.txt", "a.txt"}, {"b.txt", "b.txt"}, {"c.txt", "c.txt"}, {"x.meta", "x.meta"}}));
}

TEST_F(DirectoryCopy2Test, OverwritesOnlyWhenAsked) {
  Write("dst/b.txt", "old");
  Write("dst/sub/deeper/e.txt", "old");
  IOHelper::DirectoryCopy2(At("src"), At("dst"), true, true);
  EXPECT_EQ(Tree("dst"), Source);

  Write("deep/sub/deeper/e.txt", "old");
  EXPECT_EQ(ErrorOf([&] { IOHelper::DirectoryCopy2(At("src"), At("deep"), true, false); }), Exists)
      << "the caller's choice holds in sub-folders too";
  EXPECT_EQ(Read("deep/sub/deeper/e.txt"), "old");
  // The error came from two levels down, yet this file is there: a folder's own files are copied
  // before its sub-folders are entered.
  EXPECT_EQ(Read("deep/a.txt"), "a.txt");
}

TEST_F(DirectoryCopy2Test, AnExistingFileEndsTheCopyAndKeepsWhatWasCopied) {
  Write("dst/b.txt", "old");
  EXPECT_EQ(ErrorOf([&] { IOHelper::DirectoryCopy2(At("src"), At("dst"), true, false); }), Exists);
  Files expected{{"b.txt", "old"}};
  // How much is copied before the clash depends on the iteration order, so the expected result is
  // built by walking the source the same way. If the order were c, b, a, only "c.txt" would join
  // the old "b.txt".
  for (const auto& entry : fs::directory_iterator(Root() / "src")) {  // the order the copy met them in
    const std::string name = entry.path().filename().string();
    if (name == "b.txt") break;
    if (entry.is_regular_file()) expected[name] = name;
  }
  EXPECT_EQ(Tree("dst"), expected) << "no sub-folder is copied after the failure";
}

TEST_F(DirectoryCopy2Test, CopyingIntoANewSubFolderOfItselfDoesNotRecurse) {
  // The target lies inside the source. If sub-folders were listed after it was made, "copy" would
  // be copied into itself; the result must equal the snapshot taken before.
  IOHelper::DirectoryCopy2(At("src"), At("src/copy"), true, true);
  EXPECT_EQ(Tree("src/copy"), Source);
}

TEST_F(DirectoryCopy2Test, AMissingSourceFailsWithItsNameBeforeAnythingIsMade) {
  const std::string source = At("none");
  try {
    IOHelper::DirectoryCopy2(source, At("dst"), true, true);
    ADD_FAILURE() << "no error";
  } catch (const fs::filesystem_error& error) {
    // The whole text has to match, so anything a standard library might add to what(), such as a
    // prefix or paths, would fail here. ErrorOf returns only the code, hence the separate try
    // block.
    EXPECT_STREQ(error.what(), ("Source directory does not exist or could not be found: " + source).c_str());
    EXPECT_EQ(error.code(), Missing);
  }
  // The source is checked first, so a failed call leaves no empty target behind.
  EXPECT_FALSE(fs::exists(Root() / "dst"));
}

TEST_F(IOHelperTest, GetDirectorySizeAddsUpTheTree) {
  // A missing folder counts as size 0 here instead of raising an error as the other folder helpers
  // do.
  EXPECT_EQ(IOHelper::GetDirectorySize(At("none")), 0);
  fs::create_directories(Root() / "empty");
  EXPECT_EQ(IOHelper::GetDirectorySize(At("empty")), 0);
  // The sizes are 3, 5, 7 and 11 bytes over three levels, 26 in total; a skipped level would lower
  // the sum. The empty sub-folder adds nothing.
  Write("tree/a", "123");
  Write("tree/b", "12345");
  Write("tree/sub/c", "1234567");
  Write("tree/sub/deeper/d", "12345678901");
  fs::create_directories(Root() / "tree/sub/empty");
  EXPECT_EQ(IOHelper::GetDirectorySize(At("tree")), 26);
}

// Nests a vector inside a map, so a copy that shared inner parts would be noticed. The defaulted
// comparison covers all the fields.
struct Level {
  std::string Name;
  std::vector<int> Scores;
  std::map<std::string, std::vector<std::string>> Rewards;
  friend bool operator==(const Level&, const Level&) = default;
};
// Generates to_json and from_json for Level. It has to stand in the same namespace as Level so
// that argument-dependent lookup finds them, and a new field must be added to this list by hand.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Level, Name, Scores, Rewards)

TEST(DeepCopyTest, CopiesTheWholeGraph) {
  // The "none" entry has an empty list, which must survive as an entry and not be dropped.
  const Level level{"Lv1", {3, 1, 2}, {{"gold", {"coin", "gem"}}, {"none", {}}}};
  EXPECT_EQ(IOHelper::DeepCopy(level), level);

  const auto original = std::make_shared<Level>(level);
  const auto copy = IOHelper::DeepCopy(original);
  ASSERT_TRUE(copy);
  // Comparing shared pointers compares addresses, so this asks for a separate object; the next
  // check compares the contents.
  EXPECT_NE(copy, original);
  EXPECT_EQ(*copy, level);
  // Changes a list deep inside the copy. If any inner part were shared, the original would no
  // longer equal level.
  copy->Rewards["gold"].push_back("star");
  EXPECT_EQ(*original, level);

  // The source is a temporary that is gone after this statement, so the copy has to own its data
  // and is compared with level.
  const auto unique = IOHelper::DeepCopy(std::make_unique<Level>(level));
  ASSERT_TRUE(unique);
  EXPECT_EQ(*unique, level);
}

TEST(DeepCopyTest, AnEmptyReferenceIsAnError) {
  // A null pointer is refused instead of giving a null copy. The second case does the same for a
  // unique pointer to a const type.
  EXPECT_THROW(IOHelper::DeepCopy(std::shared_ptr<Level>()), std::invalid_argument);
  EXPECT_THROW(IOHelper::DeepCopy(std::unique_ptr<const Level>()), std::invalid_argument);
}

}  // namespace
