// gamehost keygen, pack --publish and update together, as a content owner uses them before a
// release: the published folder, served on loopback, must download completely and verified.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <thread>
#include <vector>

#include "support/LoopbackFileServer.h"
#include "support/TestContent.h"

// POSIX leaves this declaration to the program. It is handed to posix_spawn below, so that the
// child gets the test's environment.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

// Status is the exit code from 0 to 255, or -1 when the process did not exit normally, which no
// expected code can match.
struct Outcome {
  int Status;
  std::string Output;  // standard output and error
};

// The command goes through a shell, which is why callers put single quotes around each path they
// pass. Standard error is merged into standard output, so that one text holds both in the order
// they were written.
Outcome Gamehost(const std::string& arguments) {
  const std::string command = std::string("'") + GAMEHOST_BINARY + "' " + arguments + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) throw std::runtime_error("cannot run " + command);
  Outcome outcome{0, {}};
  char buffer[4096];
  while (const std::size_t count = std::fread(buffer, 1, sizeof buffer, pipe)) outcome.Output.append(buffer, count);
  // Closing waits for the command to end. The loop above has read to the end of the output first,
  // so the command cannot be stuck on a full pipe or be cut off while writing.
  const int status = pclose(pipe);
  outcome.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return outcome;
}

class PublishTest : public testing::Test {
 protected:
  // Must stay the first member: the paths below are initialized from Work.Root(), and members are
  // initialized in the order of their declaration.
  TestContent Work;  // holds the content copy, the owner's key, the server folder and the data folder
  fs::path Content = Work.Root() / "content";
  fs::path Key = Work.Root() / "keys/lucky/owner.pem";  // in folders keygen makes
  fs::path Server = Work.Root() / "server";
  fs::path Data = Work.Root() / "data";

  // Gives each test its own copy of the content, since the tests run keygen on it and one rewrites
  // a Lua source in it.
  void SetUp() override {
    const fs::path sample = GAMEHOST_SHOWCASE_CONTENT;
    for (const char* part : {"Game/LuaFiles", "Game/Resources", "Game/Scenes", "Publish"}) {
      // fs::copy creates only the last folder of its target, so the parent "Game" has to exist
      // before "Game/LuaFiles" is copied.
      fs::create_directories(Content / part);
      fs::copy(sample / part, Content / part, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }
  }
  std::string Paths() const { return "--content '" + Content.string() + "'"; }
};

TEST_F(PublishTest, APublishedFolderServedOnLoopbackIsDownloadedCompletely) {
  const auto keygen = Gamehost("keygen " + Paths() + " --key '" + Key.string() + "'");
  ASSERT_EQ(keygen.Status, 0) << keygen.Output;
  EXPECT_THAT(keygen.Output, HasSubstr("verified with the public key "));
  // The mask drops the special mode bits; what remains must be exactly read and write for the
  // owner (0600), with nothing for group and others.
  EXPECT_EQ(fs::status(Key).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  // keygen had to make both "keys/lucky" and "keys", and each must be open to the owner alone
  // (0700), not just the innermost.
  for (const fs::path& folder : {Key.parent_path(), Key.parent_path().parent_path()})
    EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all) << folder;

  const auto pack = Gamehost("pack " + Paths() + " --publish '" + Server.string() + "' --key '" + Key.string() + "'");
  ASSERT_EQ(pack.Status, 0) << pack.Output;
  EXPECT_THAT(pack.Output, HasSubstr("published 6 files for each of Android, iOS, Windows, OSX, Linux, WebGL"));

  // Serves the folder pack has just written, for as long as this object lives, so it has to
  // outlast every update in the test.
  LoopbackFileServer server(Server);
  const std::string update =
      "update " + Paths() + " --data '" + Data.string() + "' --server " + server.BaseUrl() + " --platform ";
  // The data folder is still empty here, so all six files have to be downloaded and none can be
  // reused or resumed.
  const auto android = Gamehost(update + "android");
  EXPECT_EQ(android.Status, 0) << android.Output;
  EXPECT_THAT(android.Output, HasSubstr("[info] abNameList:6:" + (Data / "AssetBundles/Android/luafiles").string()));
  EXPECT_THAT(android.Output, HasSubstr("update: the server's version is 2 (The hero walks faster)"));
  EXPECT_THAT(android.Output,
              HasSubstr("update: 6 of 6 files in place and verified: 6 downloaded, 0 reused, 0 resumed, 0 failed"));
  EXPECT_THAT(android.Output, HasSubstr("update: the new files are installed in "));
  // Goes to the same data folder as the Android update. The later Android run still expects six
  // reused files, so one platform's update must leave the other's files alone.
  EXPECT_EQ(Gamehost(update + "webgl").Status, 0);

  // A file changed on the server after publishing is refused, and the check says so; an
  // installation that has the published file already keeps it and asks for none.
  std::ofstream(Server / "AssetBundles/Android/luafiles", std::ios::binary | std::ios::app) << "tampered";
  const auto again = Gamehost(update + "android");
  EXPECT_EQ(again.Status, 0);
  EXPECT_THAT(again.Output, HasSubstr("6 reused"));
  EXPECT_THAT(again.Output, HasSubstr("are up to date"));
  // A new data folder has nothing to reuse, so this update must fetch the altered file: five files
  // pass, luafiles fails, and the exit status becomes 1 although most of the download worked.
  const std::string fresh = "update " + Paths() + " --data '" + (Work.Root() / "fresh").string() + "' --server " +
                            server.BaseUrl() + " --platform android";
  const auto tampered = Gamehost(fresh);
  EXPECT_EQ(tampered.Status, 1) << tampered.Output;
  EXPECT_THAT(tampered.Output,
              HasSubstr("update: 5 of 6 files in place and verified: 5 downloaded, 0 reused, 0 resumed, 1 failed"));
  // The class [^\n]* keeps the match within one line, so the failure and the name luafiles must
  // stand in the same message.
  EXPECT_THAT(tampered.Output, testing::ContainsRegex("update: failed: [^\n]*/luafiles\\)"));
  EXPECT_THAT(tampered.Output, HasSubstr("are left as they were"));
}

TEST_F(PublishTest, TheKeyStaysOutOfTheContentAndMustMatchIt) {
  // Refusing is not enough: the key file must not have been left in the content folder either, as
  // the last check here shows.
  const auto inside = Gamehost("keygen " + Paths() + " --key '" + (Content / "owner.pem").string() + "'");
  EXPECT_EQ(inside.Status, 1);
  EXPECT_THAT(inside.Output, HasSubstr("lies inside the content folder"));
  EXPECT_FALSE(fs::exists(Content / "owner.pem"));

  ASSERT_EQ(Gamehost("keygen " + Paths() + " --key '" + Key.string() + "'").Status, 0);
  const auto again = Gamehost("keygen " + Paths() + " --key '" + Key.string() + "'");
  EXPECT_EQ(again.Status, 1) << "an existing key must never be overwritten";

  const fs::path otherContent = Work.Root() / "other";
  fs::copy(Content, otherContent, fs::copy_options::recursive);
  // Gives the copied content a key pair of its own. So other.pem is a proper key that merely
  // belongs to other content, and the pack below fails for the mismatch and not for an unreadable
  // file.
  ASSERT_EQ(
      Gamehost("keygen --content '" + otherContent.string() + "' --key '" + (Work.Root() / "other.pem").string() + "'")
          .Status,
      0);
  const auto mismatched = Gamehost("pack " + Paths() + " --publish '" + Server.string() + "' --key '" +
                                   (Work.Root() / "other.pem").string() + "'");
  EXPECT_EQ(mismatched.Status, 1);
  EXPECT_THAT(mismatched.Output, HasSubstr("does not match the content's BundleListPublicKey"));
}

TEST_F(PublishTest, AServerThatCannotBeReachedFailsTheCheck) {
  // Plain http is accepted for loopback, so this run gets past the address check and fails only at
  // the download, as nothing is expected to listen on port 1. The next run uses http with another
  // host and is turned down for the address itself.
  const auto update = Gamehost("update " + Paths() + " --data '" + Data.string() + "' --server http://127.0.0.1:1/");
  EXPECT_EQ(update.Status, 1);
  EXPECT_THAT(update.Output, HasSubstr("update: the bundle list could not be downloaded: "));
  const auto plain = Gamehost("update " + Paths() + " --data '" + Data.string() + "' --server http://updates.example/");
  EXPECT_EQ(plain.Status, 1);
  EXPECT_THAT(plain.Output, HasSubstr("is not an https address"));
  // Status 2 sets a wrong command line apart from a check that ran and failed, which gives 1.
  const auto noAuthority = Gamehost("update " + Paths() + " --ca-file '" + (Work.Root() / "none.pem").string() + "'");
  EXPECT_EQ(noAuthority.Status, 2);
  EXPECT_THAT(noAuthority.Output, HasSubstr("--ca-file: no file"));
}

// The sample game as a player has it, and its next content version with a sixth level, made the
// way its owner makes one: the level's data text and its rows in the two level tables, published
// in a group of their own beside the Lua sources. A line added to the copy's main says what the
// level tables hold, so that the level's arrival is seen whatever the screens show.
class SampleUpdateTest : public testing::Test {
 protected:
  TestContent Work;
  // Installed is what the player runs and Next is what the owner publishes. The sixth level may
  // reach the player only through Server and Data, never by a change to Installed.
  fs::path Installed = Work.Root() / "installed";
  fs::path Next = Work.Root() / "next";
  fs::path Key = Work.Root() / "keys/owner.pem";
  fs::path Server = Work.Root() / "server";
  fs::path Data = Work.Root() / "data";

  // The leading line break keeps the probe off the last line of main.lua, whatever that line ends
  // with. The coins are those of the last level in the table, so the number changes with the new
  // level too: 6 coins for level 5, 7 for level 6.
  static constexpr const char* Probe =
      "\nlocal tables = require(\"game.LevelTables\").Load()\n"
      "print(\"probe: \" .. #tables.levels .. \" levels, \" .. #tables.designs .. \" designs, the last with \"\n"
      "  .. #require(\"game.LevelTables\").CoinsOf(#tables.levels) .. \" coins\")\n";

  void SetUp() override {
    const fs::path sample = GAMEHOST_SAMPLE_CONTENT;
    for (const char* part : {"Game/LuaFiles", "Game/Resources", "Game/Scenes", "Publish"}) {
      fs::create_directories(Installed / part);
      fs::copy(sample / part, Installed / part, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }
    // Added before the copy to Next, so both versions carry the probe and it still prints once the
    // update has replaced the Lua sources.
    std::ofstream(Installed / "Game/LuaFiles/main.lua", std::ios::app) << Probe;
    // keygen runs before the copy as well, so both contents hold the same public key and the one
    // owner key can publish Next for the installed game. A failed assertion here also keeps the
    // test body from running.
    ASSERT_EQ(Gamehost("keygen --content '" + Installed.string() + "' --key '" + Key.string() + "'").Status, 0);
    ASSERT_EQ(Gamehost("pack --content '" + Installed.string() + "'").Status, 0);
    fs::copy(Installed, Next, fs::copy_options::recursive);
    // Comes after the copy, so that only Next gets the level.
    AddTheSixthLevel();
  }

  void AddTheSixthLevel() const {
    const fs::path resources = Next / "Game/Resources";
    fs::create_directories(resources / "Text/Lv6");
    std::ofstream(resources / "Text/Lv6/datas.txt")
        << R"({"level": 6, "coins": [[0, 0], [1, 2], [2, 0], [3, 2], [4, 0], [5, 2], [6, 0]]})";
    // The probe counts the two tables separately, so the level needs a row in each to show as "6
    // levels, 6 designs".
    AppendRow(resources / "CtrlLevelList.asset.json", {{"ID", 6}, {"before", 5}, {"describe", "level_6"}, {"now", 6}});
    AppendRow(resources / "ExpDesignList.asset.json",
              {{"ID", 6}, {"Level", 6}, {"NeedExp", 960}, {"sendCoin", 1600}, {"bet", "500|1000|2000"}});
    // The new group's key becomes the name of its bundle: the test later looks for "levels" and
    // "levels.manifest" among the installed files.
    nlohmann::json groups = ReadJson(Next / "Publish/groups.json");
    groups["Groups"].push_back(
        {{"Key", "levels"}, {"Folders", {"Text/Lv6"}}, {"Assets", {"CtrlLevelList", "ExpDesignList"}}});
    std::ofstream(Next / "Publish/groups.json") << groups.dump(2);
    // Number and Explain of the last entry are what the update prints as the server's version: "2
    // (A sixth level)".
    std::ofstream(Next / "Publish/version.txt")
        << R"(<Versions><Ver Number="1" Explain="First release"/><Ver Number="2" Explain="A sixth level"/></Versions>)";
  }

  static nlohmann::json ReadJson(const fs::path& file) { return nlohmann::json::parse(std::ifstream(file)); }

  static void AppendRow(const fs::path& asset, const nlohmann::json& row) {
    // The table is read completely, and the reading stream closed, before the stream below opens
    // the same file and empties it.
    nlohmann::json table = ReadJson(asset);
    table["fields"]["list"].push_back(row);
    std::ofstream(asset) << table.dump(2);
  }

  // Each call is a fresh process on the same content and data folder, so the second call is the
  // restart that picks up what the update left in Data. The run ends by itself after 300 frames,
  // and --fail-on error lets the exit status speak for the log.
  Outcome Play() const {
    return Gamehost("'" + Installed.string() + "' --data '" + Data.string() + "' --frames 300 --fail-on error");
  }
};

// Plays, publishes, updates and plays again. Both runs use the same folders, so any difference in
// their output comes from the update between them.
TEST_F(SampleUpdateTest, TheNextVersionBringsASixthLevelAfterARestart) {
  // The lobby says how many levels its map shows; the probe, what the level tables hold.
  const auto before = Play();
  ASSERT_EQ(before.Status, 0) << before.Output;
  EXPECT_THAT(before.Output, HasSubstr("[info] probe: 5 levels, 5 designs, the last with 6 coins\n"));
  EXPECT_THAT(before.Output, HasSubstr("[info] lobby: 5 levels on the map\n"));

  const auto pack = Gamehost("pack --content '" + Next.string() + "' --publish '" + Server.string() + "' --key '" +
                             Key.string() + "'");
  ASSERT_EQ(pack.Status, 0) << pack.Output;
  LoopbackFileServer server(Server);
  const auto update = Gamehost("update --content '" + Installed.string() + "' --data '" + Data.string() +
                               "' --server " + server.BaseUrl());
  ASSERT_EQ(update.Status, 0) << update.Output;
  EXPECT_THAT(update.Output, HasSubstr("update: the server's version is 2 (A sixth level)"));
  EXPECT_THAT(update.Output, HasSubstr("update: the new files are installed in "));
  // The update was given no --platform, so this folder also shows that Android is the default.
  const fs::path bundles = Data / "AssetBundles/Android";
  for (const char* file : {"levels", "levels.manifest", "luafiles", "version.txt"})
    EXPECT_TRUE(fs::exists(bundles / file)) << file;
  EXPECT_FALSE(fs::exists(Installed / "Game/Resources/Text/Lv6")) << "the game itself stays as it was shipped";

  const auto after = Play();
  ASSERT_EQ(after.Status, 0) << after.Output;
  // Seven coins are the seven pairs in the new level's datas.txt, so the level's own text has
  // arrived and not just its table rows.
  EXPECT_THAT(after.Output, HasSubstr("[info] probe: 6 levels, 6 designs, the last with 7 coins\n"));
  EXPECT_THAT(after.Output, HasSubstr("[info] lobby: 6 levels on the map\n"));
}

// Maps each file name directly in the folder to its bytes, so two maps are equal only when names
// and contents all agree. A folder that does not exist gives an empty map: with the error code
// passed, the iterator starts at its end instead of raising.
std::map<std::string, std::string> FilesOf(const fs::path& folder) {
  std::map<std::string, std::string> files;
  std::error_code missing;
  for (const auto& item : fs::directory_iterator(folder, missing)) {
    std::ifstream in(item.path(), std::ios::binary);
    files[item.path().filename().string()].assign(std::istreambuf_iterator<char>(in), {});
  }
  return files;
}

// An update killed at a random moment, fifty times, each kill followed by a start of the game:
// every start finds one whole version installed, the old one or the new one. The two versions
// are served side by side, and each update goes for the one not installed.
TEST_F(PublishTest, AnUpdateKilledAtAnyMomentLeavesAWholeVersionForTheNextStart) {
  ASSERT_EQ(Gamehost("keygen " + Paths() + " --key '" + Key.string() + "'").Status, 0);
  // A bundle of a few MiB, so that kills land in its transfer and its writing too.
  std::mt19937 random(27);
  // Packs the same content with the same key each time; only the filler letter in the padding
  // differs. The 3 << 20 letters are 3 MiB, and the returned map is the reference that an
  // installation is compared with.
  const auto publish = [&](const fs::path& folder, char filler) {
    std::ofstream(Content / "Game/LuaFiles/padding.lua") << "-- " << std::string(3 << 20, filler) << "\n";
    EXPECT_EQ(Gamehost("pack " + Paths() + " --publish '" + folder.string() + "' --key '" + Key.string() + "'").Status,
              0);
    return FilesOf(folder / "AssetBundles/Android");
  };
  const fs::path folders[] = {Work.Root() / "server1", Work.Root() / "server2"};
  // The elements of a braced list are evaluated from left to right, so version 0 is packed and
  // read back before the second call rewrites padding.lua.
  const std::map<std::string, std::string> versions[] = {publish(folders[0], 'a'), publish(folders[1], 'b')};
  LoopbackFileServer servers[] = {LoopbackFileServer(folders[0]), LoopbackFileServer(folders[1])};
  const auto updateFrom = [&](int version) {
    return std::vector<std::string>{GAMEHOST_BINARY, "update",      "--content", Content.string(),
                                    "--data",        Data.string(), "--server",  servers[version].BaseUrl()};
  };
  // Starts the program without a shell, so the returned process id is the update's own and SIGKILL
  // hits it directly. The arguments are taken by value because argv points into their characters,
  // which must live and be writable until posix_spawn returns. Only standard output is silenced;
  // errors still reach the test's output.
  const auto spawn = [](std::vector<std::string> arguments) {
    std::vector<char*> argv;
    for (auto& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    // posix_spawn returns its error number instead of setting errno, so 0 is the one good result.
    EXPECT_EQ(posix_spawn(&child, argv[0], &quiet, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&quiet);
    return child;
  };

  // The kills are spread over the time a whole update takes.
  const auto started = std::chrono::steady_clock::now();
  int status = 0;
  waitpid(spawn(updateFrom(0)), &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  const auto updateTime = std::chrono::steady_clock::now() - started;
  // The loop starts from installed = 0, which holds only if this uninterrupted update has put
  // version 0 in place completely.
  ASSERT_EQ(FilesOf(Data / "AssetBundles/Android"), versions[0]);

  int installed = 0, switched = 0;
  // The counter hides the function of the same name, which is why the call below is written
  // ::kill.
  for (int kill = 0; kill < 50; ++kill) {
    SCOPED_TRACE("kill " + std::to_string(kill));
    // With two versions, 1 - installed is the other one, so each update has something to change
    // and is never a mere check.
    const pid_t update = spawn(updateFrom(1 - installed));
    // Reaching 1.2 times the measured duration lets some updates finish. If a whole update took
    // 500 ms, the wait lies between 0 and 600 ms, and about one draw in six falls after the 500.
    std::this_thread::sleep_for(updateTime * std::uniform_real_distribution<>(0, 1.2)(random));
    ::kill(update, SIGKILL);
    // Waits until the process is really gone, so that it cannot still be writing while the game
    // starts and the files are read.
    waitpid(update, &status, 0);

    // The game starts before the files are compared, so what is judged is the state a start
    // leaves, not the one the kill left.
    const auto start = Gamehost(Paths() + " --data '" + Data.string() + "' --frames 1");
    EXPECT_EQ(start.Status, 0) << start.Output;
    const auto files = FilesOf(Data / "AssetBundles/Android");
    // Compares every name and byte, so a mix of the two versions, a missing file or a leftover one
    // counts as not whole.
    const bool whole = files == versions[0] || files == versions[1];
    ASSERT_TRUE(whole) << "the start found neither version whole";
    const int now = files == versions[0] ? 0 : 1;
    // Adds 1 only when the version has changed in this round. The next line carries the version
    // found into the next round, where it decides which server is asked.
    switched += now != installed;
    installed = now;
  }
  // Most kills come too early or too late to tell anything; both ends must have been met.
  EXPECT_GT(switched, 0);
  // Fifty switches would mean that no kill ever stopped an update, just as none would mean that no
  // update ever got through.
  EXPECT_LT(switched, 50);
}

}  // namespace
