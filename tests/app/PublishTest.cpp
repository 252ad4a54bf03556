// gamehost keygen, pack --publish and update together, as a content owner uses them before a
// release: the published folder, served on loopback, must download completely and verified.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "support/LoopbackFileServer.h"
#include "support/TestContent.h"

namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

struct Outcome {
  int Status;
  std::string Output;  // standard output and error
};

Outcome Gamehost(const std::string& arguments) {
  const std::string command = std::string("'") + GAMEHOST_BINARY + "' " + arguments + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) throw std::runtime_error("cannot run " + command);
  Outcome outcome{0, {}};
  char buffer[4096];
  while (const std::size_t count = std::fread(buffer, 1, sizeof buffer, pipe)) outcome.Output.append(buffer, count);
  const int status = pclose(pipe);
  outcome.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return outcome;
}

class PublishTest : public testing::Test {
 protected:
  TestContent Work;  // holds the content copy, the owner's key, the server folder and the data folder
  fs::path Content = Work.Root() / "content";
  fs::path Key = Work.Root() / "keys/lucky/owner.pem";  // in folders keygen makes
  fs::path Server = Work.Root() / "server";
  fs::path Data = Work.Root() / "data";

  void SetUp() override {
    const fs::path sample = GAMEHOST_SAMPLE_CONTENT;
    for (const char* part : {"Game/LuaFiles", "Game/Resources", "Game/Scenes", "Publish"}) {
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
  EXPECT_EQ(fs::status(Key).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  for (const fs::path& folder : {Key.parent_path(), Key.parent_path().parent_path()})
    EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all) << folder;

  const auto pack = Gamehost("pack " + Paths() + " --publish '" + Server.string() + "' --key '" + Key.string() + "'");
  ASSERT_EQ(pack.Status, 0) << pack.Output;
  EXPECT_THAT(pack.Output, HasSubstr("published 6 files for each of Android, iOS, Windows, OSX, Linux, WebGL"));

  LoopbackFileServer server(Server);
  const std::string update =
      "update " + Paths() + " --data '" + Data.string() + "' --server " + server.BaseUrl() + " --platform ";
  const auto android = Gamehost(update + "android");
  EXPECT_EQ(android.Status, 0) << android.Output;
  EXPECT_THAT(android.Output, HasSubstr("[info] abNameList:6:" + (Data / "AssetBundles/Android/luafiles").string()));
  EXPECT_THAT(android.Output, HasSubstr("update: the server's version is 2 (The hero walks faster)"));
  EXPECT_THAT(android.Output,
              HasSubstr("update: 6 of 6 files in place and verified: 6 downloaded, 0 reused, 0 resumed, 0 failed"));
  EXPECT_THAT(android.Output, HasSubstr("update: the new files are installed in "));
  EXPECT_EQ(Gamehost(update + "webgl").Status, 0);

  // A file changed on the server after publishing is refused, and the check says so; an
  // installation that has the published file already keeps it and asks for none.
  std::ofstream(Server / "AssetBundles/Android/luafiles", std::ios::binary | std::ios::app) << "tampered";
  const auto again = Gamehost(update + "android");
  EXPECT_EQ(again.Status, 0);
  EXPECT_THAT(again.Output, HasSubstr("6 reused"));
  EXPECT_THAT(again.Output, HasSubstr("are up to date"));
  const std::string fresh = "update " + Paths() + " --data '" + (Work.Root() / "fresh").string() + "' --server " +
                            server.BaseUrl() + " --platform android";
  const auto tampered = Gamehost(fresh);
  EXPECT_EQ(tampered.Status, 1) << tampered.Output;
  EXPECT_THAT(tampered.Output,
              HasSubstr("update: 5 of 6 files in place and verified: 5 downloaded, 0 reused, 0 resumed, 1 failed"));
  EXPECT_THAT(tampered.Output, testing::ContainsRegex("update: failed: [^\n]*/luafiles\\)"));
  EXPECT_THAT(tampered.Output, HasSubstr("are left as they were"));
}

TEST_F(PublishTest, TheKeyStaysOutOfTheContentAndMustMatchIt) {
  const auto inside = Gamehost("keygen " + Paths() + " --key '" + (Content / "owner.pem").string() + "'");
  EXPECT_EQ(inside.Status, 1);
  EXPECT_THAT(inside.Output, HasSubstr("lies inside the content folder"));
  EXPECT_FALSE(fs::exists(Content / "owner.pem"));

  ASSERT_EQ(Gamehost("keygen " + Paths() + " --key '" + Key.string() + "'").Status, 0);
  const auto again = Gamehost("keygen " + Paths() + " --key '" + Key.string() + "'");
  EXPECT_EQ(again.Status, 1) << "an existing key must never be overwritten";

  const fs::path otherContent = Work.Root() / "other";
  fs::copy(Content, otherContent, fs::copy_options::recursive);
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
  const auto update = Gamehost("update " + Paths() + " --data '" + Data.string() + "' --server http://127.0.0.1:1/");
  EXPECT_EQ(update.Status, 1);
  EXPECT_THAT(update.Output, HasSubstr("update: the bundle list could not be downloaded: "));
  const auto plain = Gamehost("update " + Paths() + " --data '" + Data.string() + "' --server http://updates.example/");
  EXPECT_EQ(plain.Status, 1);
  EXPECT_THAT(plain.Output, HasSubstr("is not an https address"));
}

}  // namespace
