/*
 * Runs content updates end to end against a loopback file server and checks what reaches the disk,
 * the log and the next start of the game. A test publishes signed bundles into the server's
 * folder, Start writes settings with that server's address and the public key and creates the
 * update system, and UpdateCheck::Run drives it to a result. That result is compared with the
 * server's request list, the log and the files under Persistent. Those files outlive an engine, so
 * one test can play several starts, with TearDownEngine between them.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "core/Events.h"
#include "core/Incident.h"
#include "platform/bundles/BundleList.h"
#include "platform/bundles/BundlePublisher.h"
#include "platform/bundles/PackagedFolderFlag.h"
#include "platform/engine/JsonFile.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/TaskScheduler.h"
#include "support/LoopbackFileServer.h"
#include "support/RegisterOnce.h"
#include "support/TestContent.h"
#include "update/HotUpdateSettings.h"
#include "update/HotUpdateSystem.h"
#include "update/UpdateCheck.h"
#include "update/UpdateTypes.h"

namespace host {

// Forwards to members of HotUpdateSystem for the tests and adds no behaviour. WatchBundleSyncs
// replaces the system's sync callback instead of adding to it, so a callback passed in has to call
// storage::SyncFile itself if the file is still to be flushed.
struct HotUpdateSystemPeer {
  static std::string GetIA() { return HotUpdateSystem::GetIA(); }
  static std::string RomoteVersionPath() { return HotUpdateSystem::RomoteVersionPath(); }
  static std::string LocalVersionPath() { return HotUpdateSystem::LocalVersionPath(); }
  static void CopyFiles(HotUpdateSystem& system) { system.CopyFiles(); }
  static void UpdateError(HotUpdateSystem& system) { system.UpdateError(); }
  static void WatchBundleSyncs(HotUpdateSystem& system, storage::AtomicFileBatch::Sync sync) {
    system._syncBundle = std::move(sync);
  }
};

namespace {

namespace fs = std::filesystem;
using engine::LogLevel;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::HasSubstr;

const std::string ListName = bundles::BundleList::FileName;

// A content folder with two text assets, the server folder published from it, and an engine
// whose update settings point at a loopback server over that folder.
class HotUpdateSystemTest : public EngineTest {
 protected:
  // Generated anew for each test. Publish signs the list with the private half and Start puts the
  // public half into the settings, so a list signed by another key is refused.
  bundles::PrivateKey Key = bundles::PrivateKey::Generate();
  // Lies below the content root, so a test can alter a published file with Content.Write under
  // "server/".
  fs::path ServerFolder = Content.Root() / "server";
  // Held by pointer so that a test can swap in a fresh server, without faults and with an empty
  // request list. The new one is built while the old one still holds its port, so the address
  // changes: Start has to run after the swap to write the new address into the settings.
  std::unique_ptr<LoopbackFileServer> Server;

  void SetUp() override {
    Content.Write("Game/Resources/Text/a.txt", "alpha");
    Content.Write("Game/Resources/Text/b.txt", "beta");
    Server = std::make_unique<LoopbackFileServer>(ServerFolder);
  }
  // The engine's connection goes first: the server would wait for a kept-alive one to time out.
  void TearDown() override { TearDownEngine(); }

  // Group entries name assets below Game/Resources without their extension. A publication holds
  // four files of its own, the list, "Android", "Android.manifest" and version.txt, and two more
  // for each group, the bundle and its manifest: two groups make 4 + 2 * 2 = 8.
  void Publish(std::vector<bundles::GroupSource> groups, const std::string& platformFolder = "Android",
               const std::string& version = R"(<Ver Number="7" Explain="seven"/>)") {
    bundles::BundlePublisher::Publish(Content.Root() / "Game/Resources", groups,
                                      {{"version.txt", "<Versions>" + version + "</Versions>"}}, Key,
                                      ServerFolder / "AssetBundles" / platformFolder);
  }

  // The settings file is written before the engine starts, so changing it afterwards is not part
  // of any test here. An empty address stands for the current server's. The returned system
  // belongs to the engine's scene, so the reference must not be used after TearDownEngine.
  HotUpdateSystem& Start(engine::RuntimePlatform platform = engine::RuntimePlatform::Android,
                         const std::string& serverAddress = "") {
    Content.WriteJson("Game/Resources/HotUpdateSettings.asset.json",
                      {{"type", "HotUpdateSettings"},
                       {"fields",
                        {{"ServerAddress", serverAddress.empty() ? Server->BaseUrl() : serverAddress},
                         {"BundleListPublicKey", Key.Public().ToHex()}}}});
    engine::EngineSettings settings;
    settings.Platform = platform;
    StartEngine(settings);
    RegisterOnce<&RegisterUpdateTypes>();
    return engine::SceneObject::Create("Updates").AddComponent<HotUpdateSystem>();
  }

  fs::path Writable(const std::string& platformFolder = "Android") const {
    return Content.Root() / "Persistent/AssetBundles" / platformFolder;
  }

  // Downloaded files gather here, beside the installed folder, until the set is complete. The name
  // holds for Android only.
  fs::path Staging() const { return Content.Root() / "Persistent/AssetBundles/.Android.staging"; }

  std::vector<std::string> WrittenFiles(const std::string& platformFolder = "Android") const {
    return FilesIn(Writable(platformFolder));
  }

  // Directory order is unspecified, so the names are sorted to let ElementsAre compare them.
  // Subfolders are listed by name but not entered, and names with a leading dot are included,
  // which the checks for staging and rollback folders rely on. A missing folder throws.
  static std::vector<std::string> FilesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& item : fs::directory_iterator(folder)) names.push_back(item.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  // Every file of the installed folder with its bytes; empty when there is none.
  std::map<std::string, std::string> Installed() const {
    std::map<std::string, std::string> files;
    if (!fs::exists(Writable())) return files;
    for (const auto& item : fs::directory_iterator(Writable()))
      files[item.path().filename().string()] = engine::ReadBinaryFile(item.path());
    return files;
  }

  // Has the same shape as Installed, so comparing the two maps checks names and bytes at once and
  // also shows up a file too many.
  std::map<std::string, std::string> Published() const {
    std::map<std::string, std::string> files;
    for (const auto& item : fs::directory_iterator(ServerFolder / "AssetBundles/Android"))
      files[item.path().filename().string()] = engine::ReadBinaryFile(item.path());
    return files;
  }

  int Count(LogLevel level) const {
    return static_cast<int>(std::count_if(Log.Entries().begin(), Log.Entries().end(),
                                          [level](const auto& entry) { return entry.Level == level; }));
  }

  std::vector<std::string> InfoLines() const {
    std::vector<std::string> lines;
    for (const auto& entry : Log.Entries())
      if (entry.Level == LogLevel::Info) lines.push_back(entry.Text);
    return lines;
  }
};

// Counts over the whole process and is not reset, so another test that registered CountStartPlay
// would change the number the first test sees.
int startPlaysSent = 0;
void CountStartPlay(const StartPlay&) { ++startPlaysSent; }
// Stands in for a game script that fails on start: the exception is thrown out of the StartPlay
// handler.
void FailingMain(const StartPlay&) { throw std::runtime_error("main.lua:1: attempt to call a nil value"); }

// The event is sent inside Initialize, before any frame, while the routine itself stays alive
// until the next one. The count is checked again after that frame because the routine's last step
// must not send a second event.
TEST_F(HotUpdateSystemTest, InitializeSendsOneStartPlayBeforeItReturnsAndTheRoutineEndsNextFrame) {
  auto& system = Start();
  Incident::RigisterEvent<StartPlay>(&CountStartPlay);
  system.Initialize();
  EXPECT_EQ(startPlaysSent, 1);
  EXPECT_EQ(Engine().Tasks.RunningCount(), 1u);
  StepFrames(1);
  EXPECT_EQ(Engine().Tasks.RunningCount(), 0u);
  EXPECT_EQ(startPlaysSent, 1);
}

// LocalSuffix is relative to the Persistent folder, since the content root is known only when the
// test runs.
struct PathCase {
  engine::RuntimePlatform Platform;
  std::string ServerAddress;
  std::string A, IA, VersionPath, LocalSuffix;
};

TEST_F(HotUpdateSystemTest, PathsJoinTheRootsWithThePlatformFolder) {
  // The addresses come with and without a closing slash, and both must give a single slash at the
  // join. The editor has no platform folder, so its bundle path already ends in a slash and
  // version.txt must follow without a second one.
  const PathCase cases[] = {
      {engine::RuntimePlatform::Android, "https://cdn.example/game/", "AssetBundles/Android",
       "https://cdn.example/game/AssetBundles/Android", "https://cdn.example/game/AssetBundles/Android/version.txt",
       "AssetBundles/Android/version.txt"},
      {engine::RuntimePlatform::IPhonePlayer, "https://cdn.example/game", "AssetBundles/iOS",
       "https://cdn.example/game/AssetBundles/iOS", "https://cdn.example/game/AssetBundles/iOS/version.txt",
       "AssetBundles/iOS/version.txt"},
      {engine::RuntimePlatform::Editor, "https://cdn.example/", "AssetBundles/", "https://cdn.example/AssetBundles/",
       "https://cdn.example/AssetBundles/version.txt", "AssetBundles/version.txt"},
  };
  // The platform and the address are fixed when an engine starts, so each case gets an engine of
  // its own.
  for (const auto& test : cases) {
    SCOPED_TRACE(test.A);
    Start(test.Platform, test.ServerAddress);
    EXPECT_EQ(HotUpdateSystem::GetI(), test.ServerAddress);
    EXPECT_EQ(HotUpdateSystem::GetA(), test.A);
    EXPECT_EQ(HotUpdateSystemPeer::GetIA(), test.IA);
    EXPECT_EQ(HotUpdateSystemPeer::RomoteVersionPath(), test.VersionPath);
    EXPECT_EQ(HotUpdateSystem::GetPA(), (Content.Root() / "Persistent").string() + "/" + test.A);
    EXPECT_EQ(HotUpdateSystem::GetSA(), (Content.Root() / "StreamingAssets").string() + "/" + test.A);
    EXPECT_EQ(HotUpdateSystemPeer::LocalVersionPath(),
              (Content.Root() / "Persistent").string() + "/" + test.LocalSuffix);
    TearDownEngine();
  }
}

// The scheme is compared without regard to case, and plain HTTP is accepted only for a loopback
// host: localhost, any full dotted address that begins with 127, or the IPv6 loopback in its short
// or long spelling.
TEST(ServerAddressTest, OnlyHttpsOrLoopbackHttpIsAccepted) {
  for (const char* accepted :
       {"https://cdn.example/game/", "HTTPS://cdn.example", "http://127.0.0.1:8080/", "http://localhost/x",
        "http://[::1]:9/", "http://127.1.2.3/", "http://[0:0:0:0:0:0:0:1]/"})
    EXPECT_NO_THROW(CheckServerAddress(accepted)) << accepted;
  // Some of these only begin like a loopback host, or hide the real one behind an "@". The number
  // 4294967297 is 2^32 + 1, which a 32-bit parser would wrap to 1 and so take for a loopback
  // address; "08" and the two-part form are refused because only four plain decimal parts count as
  // an address.
  for (const char* refused : {"http://cdn.example/", "http://127.0.0.1.example.com/", "http://localhost.example/",
                              "ftp://cdn.example/", "https://", "https://user@cdn.example/", "cdn.example/game", "",
                              "http://user@cdn.example@127.0.0.1/", "file:///tmp/x",
                              // names, not addresses: the resolver would pick the host
                              "http://127.0.0.256/", "http://127.0.0.08/", "http://127.0.0.4294967297/",
                              "http://127.1/", "http://[::ffff:8.8.8.8]/"})
    EXPECT_THROW(CheckServerAddress(refused), std::runtime_error) << refused;
}

// The four files need six requests. The first version.txt answers the version check and the first
// list tells what to download; the list is then fetched again as a file of the download, followed
// by the two "Android" files and, last, version.txt.
TEST_F(HotUpdateSystemTest, ABundleListWithoutGroupsDownloadsFourFilesInOrder) {
  Publish({});
  auto& system = Start();
  const auto result = UpdateCheck::Run(system, 1.0f / 60);
  EXPECT_TRUE(result.Complete());
  EXPECT_THAT(Server->Requests(),
              ElementsAre("AssetBundles/Android/version.txt", "AssetBundles/Android/" + ListName,
                          "AssetBundles/Android/" + ListName, "AssetBundles/Android/Android",
                          "AssetBundles/Android/Android.manifest", "AssetBundles/Android/version.txt"));
  // The success lines name the installed path, although the bytes go to the staging folder first.
  const std::string local = HotUpdateSystem::GetPA() + "/";
  EXPECT_THAT(InfoLines(),
              ElementsAre(Server->BaseUrl() + "AssetBundles/Android/" + ListName, "abNameList:4:" + local + ListName,
                          "create success", "abNameList:4:" + local + "Android", "create success",
                          "abNameList:4:" + local + "Android.manifest", "create success",
                          "abNameList:4:" + local + "version.txt", "create success"));
  EXPECT_EQ(result.Version->Number, 7);
  EXPECT_THAT(WrittenFiles(), ElementsAre("Android", "Android.manifest", ListName, "version.txt"));
  EXPECT_EQ(engine::ReadBinaryFile(Writable() / ListName),
            engine::ReadBinaryFile(ServerFolder / "AssetBundles/Android" / ListName));
}

TEST_F(HotUpdateSystemTest, TwoGroupsDownloadEightFilesAndEverySuccessLineCountsEight) {
  Publish({{"A", {"Text/a"}}, {"B", {"Text/b"}}});
  auto& system = Start();
  const auto result = UpdateCheck::Run(system, 1.0f / 60);
  EXPECT_TRUE(result.Complete());
  // Ten requests for eight files: the version check and the first copy of the list come on top.
  // Each bundle is followed by its manifest, and version.txt closes the download.
  std::vector<std::string> expected{"version.txt", ListName,     ListName, "Android",    "Android.manifest",
                                    "A",           "A.manifest", "B",      "B.manifest", "version.txt"};
  for (auto& path : expected) path = "AssetBundles/Android/" + path;
  EXPECT_THAT(Server->Requests(), ElementsAreArray(expected));
  int successLines = 0;
  for (const auto& line : InfoLines())
    if (line.starts_with("abNameList:")) {
      // The number is the total of listed files, the same in each line, not a running count.
      EXPECT_THAT(line, testing::StartsWith("abNameList:8:"));
      ++successLines;
    }
  EXPECT_EQ(successLines, 8);
  EXPECT_EQ(engine::ReadBinaryFile(Writable() / "A"), engine::ReadBinaryFile(ServerFolder / "AssetBundles/Android/A"));
}

// The group "A" is published next to "A#1" on purpose: a request with an unescaped "#" would be
// cut off to "A" and find a file, but the wrong one. "A" is empty and "A#1" holds an asset, so the
// byte comparison tells them apart.
TEST_F(HotUpdateSystemTest, EveryFileIsAskedForAndWrittenUnderItsOwnName) {
  // "#", "%" and " " mean something in an address; ".rewriting" once named a temporary file.
  Publish({{"A#1", {"Text/a"}}, {"b c%", {"Text/b"}}, {"A.rewriting", {}}, {"A", {}}});
  auto& system = Start();
  EXPECT_TRUE(UpdateCheck::Run(system, 1.0f / 60).Complete()) << testing::PrintToString(InfoLines());
  for (const char* name : {"A#1", "A#1.manifest", "b c%", "A.rewriting", "A"})
    EXPECT_EQ(engine::ReadBinaryFile(Writable() / name),
              engine::ReadBinaryFile(ServerFolder / "AssetBundles/Android" / name))
        << name;
}

// Only the folder follows the platform. The index bundle keeps the fixed name "Android", so an iOS
// publication has to contain a file of that name as well.
TEST_F(HotUpdateSystemTest, IosStillFetchesTheBundleNamedAndroidFromItsOwnFolder) {
  Publish({}, "iOS");
  auto& system = Start(engine::RuntimePlatform::IPhonePlayer);
  EXPECT_TRUE(UpdateCheck::Run(system, 1.0f / 60).Complete());
  EXPECT_THAT(Server->Requests(), testing::Contains("AssetBundles/iOS/Android"));
  EXPECT_THAT(Server->Requests(), testing::Contains("AssetBundles/iOS/Android.manifest"));
  EXPECT_THAT(WrittenFiles("iOS"), ElementsAre("Android", "Android.manifest", ListName, "version.txt"));
}

// A fault on one bundle of the list: that file is skipped with one log line; the rest are staged.
struct EntryFault {
  const char* Name;
  // The file's name below the platform folder. It may also be the list, whose fault is then set on
  // the second request.
  std::string Entry;
  LoopbackFileServer::Fault Fault;
  // Must occur in exactly one info line and in the single entry of the result's failures.
  std::string LogText;
};

TEST_F(HotUpdateSystemTest, AFaultOnOneFileSkipsItWithOneLineAndTheRestArrive) {
  Publish({{"A", {"Text/a"}}, {"B", {"Text/b"}}});
  const std::string bundleA = engine::ReadBinaryFile(ServerFolder / "AssetBundles/Android/A");
  std::string tamperedA = bundleA;
  // Flips one bit and keeps the length, so the size check passes and only the digest can refuse
  // the file.
  tamperedA.back() ^= 1;
  // The sizes recorded in the list also limit the transfer. One byte too many, or a body without
  // end, is stopped as exceeding the limit, while a body that is too short arrives whole and is
  // refused by its size before its digest matters.
  const std::vector<EntryFault> faults{
      {"missing manifest", "A.manifest", LoopbackFileServer::Status{404}, "HTTP/1.1 404 Not Found (GET "},
      {"server error", "B", LoopbackFileServer::Status{500}, "HTTP/1.1 500 Internal Server Error (GET "},
      {"dropped connection", "A", LoopbackFileServer::DropAfterHeaders{}, "(GET "},
      {"truncated body", "A", LoopbackFileServer::Truncate{3}, "(GET "},
      {"tampered bundle", "A", LoopbackFileServer::ReplaceBody{tamperedA}, "The SHA-256 digest of A differs"},
      {"longer bundle", "A", LoopbackFileServer::ReplaceBody{bundleA + "!"}, "exceeds the limit"},
      {"shorter bundle", "A", LoopbackFileServer::ReplaceBody{"x"}, "A has 1 bytes where the bundle list records"},
      {"endless body", "A", LoopbackFileServer::EndlessBody{}, "exceeds the limit"},
      {"second list differs", ListName, LoopbackFileServer::ReplaceBody{"other"}, "The second copy of " + ListName},
  };
  for (const auto& fault : faults) {
    SCOPED_TRACE(fault.Name);
    // Without this, files staged in an earlier case could be taken over instead of requested, and
    // the fault would not be met.
    fs::remove_all(Content.Root() / "Persistent");
    Server = std::make_unique<LoopbackFileServer>(ServerFolder);
    // The first copy of the list must arrive intact, because the download is planned from it; the
    // fault therefore waits for the second request.
    Server->SetFault("AssetBundles/Android/" + fault.Entry, fault.Fault, fault.Entry == ListName ? 2 : 1);
    auto& system = Start();
    const auto result = UpdateCheck::Run(system, 1.0f / 60);
    // Eight files are listed for two groups. One fault costs one file, which leaves seven written,
    // no switch, and the seven in the staging folder for a later try.
    EXPECT_EQ(result.Listed, 8u);
    EXPECT_EQ(result.Written, 7u);
    EXPECT_FALSE(result.Switched);
    EXPECT_FALSE(fs::exists(Writable())) << "nothing is installed from an incomplete download";
    EXPECT_FALSE(fs::exists(Staging() / fault.Entry));
    EXPECT_EQ(FilesIn(Staging()).size(), 7u) << "the refused bytes leave no temporary file behind";
    EXPECT_THAT(result.Failures, ElementsAre(HasSubstr(fault.LogText)));
    int faultLines = 0;
    for (const auto& line : InfoLines()) faultLines += line.find(fault.LogText) != std::string::npos;
    EXPECT_EQ(faultLines, 1) << testing::PrintToString(InfoLines());
    EXPECT_FALSE(Count(LogLevel::Exception));
    TearDownEngine();
    // The log outlives the engine, and the next case counts its lines from zero.
    Log.Clear();
  }
}

// The switch says that the download was complete, so every staged file waits for the disk first;
// without a switch, they are on disk all the same by the time the download is reported done.
TEST_F(HotUpdateSystemTest, EveryStagedFileIsOnDiskBeforeTheSwitch) {
  Publish({{"A", {"Text/a"}}, {"B", {"Text/b"}}});
  struct Case {
    const char* Name;
    std::string FaultyEntry;  // none when empty
    // In the order of the download. The file that failed is absent, while its manifest is still
    // fetched and synced.
    std::vector<std::string> Synced;
  };
  const std::vector<Case> cases{
      {"complete", "", {ListName, "Android", "Android.manifest", "A", "A.manifest", "B", "B.manifest", "version.txt"}},
      {"a bundle missing",
       "B",
       {ListName, "Android", "Android.manifest", "A", "A.manifest", "B.manifest", "version.txt"}},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.Name);
    fs::remove_all(Content.Root() / "Persistent");
    Server = std::make_unique<LoopbackFileServer>(ServerFolder);
    if (!test.FaultyEntry.empty())
      Server->SetFault("AssetBundles/Android/" + test.FaultyEntry, LoopbackFileServer::Status{404});
    auto& system = Start();
    std::vector<std::string> synced;
    // Takes the place of the real sync, hence the call to SyncFile at its end. The installed
    // folder must not exist at any of these calls, which proves that the switch comes after the
    // last sync. The lambda refers to this iteration's locals, so the engine is torn down before
    // they go.
    HotUpdateSystemPeer::WatchBundleSyncs(system, [&](const fs::path& file) {
      EXPECT_FALSE(fs::exists(Writable())) << "before " << file.filename();
      synced.push_back(file.filename().string());
      storage::SyncFile(file);
    });
    const auto result = UpdateCheck::Run(system, 1.0f / 60);
    EXPECT_EQ(result.Written, test.Synced.size());
    EXPECT_EQ(result.Switched, test.FaultyEntry.empty());
    EXPECT_THAT(synced, ElementsAreArray(test.Synced));
    TearDownEngine();
  }
}

// A whole first version is installed; the second fails at one stage after another, and each time
// the installed folder stays byte for byte the first version. Once the server is mended, the
// second version replaces it whole, and nothing of the tries is left beside it.
TEST_F(HotUpdateSystemTest, AFailureAtAnyStageLeavesTheInstalledVersionAsItWas) {
  Publish({{"A", {"Text/a"}}, {"B", {"Text/b"}}});
  EXPECT_TRUE(UpdateCheck::Run(Start(), 1.0f / 60).Switched);
  TearDownEngine();
  const auto first = Installed();
  // An assertion, because the comparisons below say nothing if the first version did not arrive
  // whole.
  ASSERT_EQ(first, Published());

  Content.Write("Game/Resources/Text/a.txt", "alpha, second version");
  // The second version changes A, adds C and leaves B as it was. The faults are therefore set on
  // the list, A and C: an unchanged file is taken from the installed folder, and a fault on it
  // would never be met.
  Publish({{"A", {"Text/a"}}, {"B", {"Text/b"}}, {"C", {}}});
  const std::string folder = "AssetBundles/Android/";
  // The lambdas read Server when they are called, not when they are made, so each one acts on the
  // fresh server of its own case.
  const std::pair<const char*, std::function<void()>> faults[] = {
      {"list refused", [&] { Server->SetFault(folder + ListName, LoopbackFileServer::Status{503}); }},
      {"list signed by another key",
       [&] {
         Server->SetFault(folder + ListName, LoopbackFileServer::ReplaceBody{
                                                 bundles::BundleList::Write({}, bundles::PrivateKey::Generate())});
       }},
      {"second copy of the list differs",
       [&] { Server->SetFault(folder + ListName, LoopbackFileServer::ReplaceBody{"x"}, 2); }},
      {"new bundle missing", [&] { Server->SetFault(folder + "C", LoopbackFileServer::Status{404}); }},
      {"changed bundle tampered", [&] { Server->SetFault(folder + "A", LoopbackFileServer::ReplaceBody{"tampered"}); }},
      {"changed bundle cut off", [&] { Server->SetFault(folder + "A", LoopbackFileServer::Truncate{10}); }},
      {"changed manifest missing", [&] { Server->SetFault(folder + "A.manifest", LoopbackFileServer::Status{404}); }},
  };
  for (const auto& [name, fault] : faults) {
    SCOPED_TRACE(name);
    // What an earlier case staged would stand in for the file its fault spoils.
    fs::remove_all(Staging());
    fs::remove_all(Content.Root() / "Persistent/AssetBundles/.Android.partial");
    Server = std::make_unique<LoopbackFileServer>(ServerFolder);
    fault();
    const auto result = UpdateCheck::Run(Start(), 1.0f / 60);
    EXPECT_FALSE(result.Switched);
    EXPECT_EQ(Installed(), first);
    TearDownEngine();
  }
  // The last case's fault is still set on this server. With it cleared, the same publication must
  // now go through.
  Server->ClearFaults();
  const auto result = UpdateCheck::Run(Start(), 1.0f / 60);
  EXPECT_TRUE(result.Switched);
  EXPECT_EQ(Installed(), Published());
  // Beside it only the version it replaced, kept until the new one has started well.
  EXPECT_THAT(FilesIn(Content.Root() / "Persistent/AssetBundles"),
              ElementsAre(".Android.previous", ".Android.trial", "Android"));
}

// Files already installed as the list records them are taken from there: an installation that is
// up to date asks for the list once and for no bundle, and logs what a full download logs.
TEST_F(HotUpdateSystemTest, OnlyWhatChangedIsDownloaded) {
  Publish({{"A", {"Text/a"}}, {"B", {"Text/b"}}});
  EXPECT_TRUE(UpdateCheck::Run(Start(), 1.0f / 60).Switched);
  TearDownEngine();
  const auto fullLines = InfoLines();

  // The server is kept for the second run, so its list still holds the first run's requests and
  // only those after this mark are looked at. Keeping it also keeps the address, without which the
  // log lines of the two runs could not be equal.
  const std::size_t requestsBefore = Server->Requests().size();
  Log.Clear();
  auto result = UpdateCheck::Run(Start(), 1.0f / 60);
  TearDownEngine();
  const auto requests = Server->Requests();
  EXPECT_THAT(std::vector(requests.begin() + requestsBefore, requests.end()),
              ElementsAre("AssetBundles/Android/version.txt", "AssetBundles/Android/" + ListName));
  // All eight files come from the installed folder, so the check is complete without a switch: the
  // installed version is already the published one.
  EXPECT_EQ(result.Reused, 8u);
  EXPECT_TRUE(result.Complete());
  EXPECT_FALSE(result.Switched);
  EXPECT_EQ(InfoLines(), fullLines);
  EXPECT_EQ(Installed(), Published());

  Content.Write("Game/Resources/Text/b.txt", "beta, second version");
  Publish({{"A", {"Text/a"}}, {"B", {"Text/b"}}});
  Server = std::make_unique<LoopbackFileServer>(ServerFolder);
  result = UpdateCheck::Run(Start(), 1.0f / 60);
  EXPECT_TRUE(result.Switched);
  EXPECT_EQ(Installed(), Published());
  const auto changedRequests = Server->Requests();
  EXPECT_THAT(changedRequests, testing::Contains("AssetBundles/Android/B"));
  EXPECT_THAT(changedRequests, testing::Not(testing::Contains("AssetBundles/Android/A")));
  // Only the sum is fixed here. Files that describe the bundles, such as the list, change along
  // with B, so more than B itself is downloaded.
  EXPECT_EQ(result.Reused + result.Downloaded, 8u);
}

// A transfer cut off keeps what arrived; the next try asks for the rest where the server allows
// it and for the whole file where it does not, or where the bytes kept are not the file's.
TEST_F(HotUpdateSystemTest, ACutOffFileIsResumedWhereTheServerAllows) {
  // Long enough that a cut at 50,000 bytes falls inside the bundle and leaves a rest to ask for.
  Content.Write("Game/Resources/Text/a.txt", std::string(200'000, 'a'));
  Publish({{"A", {"Text/a"}}});
  const std::string bundle = "AssetBundles/Android/A";
  // Offsets count from 0, so 50,000 bytes kept are bytes 0 to 49,999 and the rest begins at
  // 50,000.
  const std::string cutAt = "bytes=50000-";
  struct Case {
    const char* Name;
    std::optional<LoopbackFileServer::Fault> SecondTry;
    bool SpoilKeptBytes;
    std::vector<std::string> Ranges;  // of the second try's requests for the bundle
    std::size_t Resumed;
  };
  // With ranges ignored, the server sends the whole file in answer to the ranged request, so one
  // request is enough and nothing counts as resumed. With spoilt bytes, the joined file fails its
  // check and a second request, without a range (""), fetches it whole.
  const Case cases[] = {
      {"ranges served", std::nullopt, false, {cutAt}, 1},
      {"ranges ignored", LoopbackFileServer::IgnoreRange{}, false, {cutAt}, 0},
      {"kept bytes spoilt", std::nullopt, true, {cutAt, ""}, 0},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.Name);
    fs::remove_all(Content.Root() / "Persistent");
    Server = std::make_unique<LoopbackFileServer>(ServerFolder);
    Server->SetFault(bundle, LoopbackFileServer::Truncate{50'000});
    EXPECT_FALSE(UpdateCheck::Run(Start(), 1.0f / 60).Switched);
    TearDownEngine();
    const fs::path kept = Content.Root() / "Persistent/AssetBundles/.Android.partial/A";
    ASSERT_EQ(fs::file_size(kept), 50'000u);
    // The length stays 50,000, so the same range is asked for and only the content of the finished
    // file can reveal the damage.
    if (test.SpoilKeptBytes) Content.Write("Persistent/AssetBundles/.Android.partial/A", std::string(50'000, 'x'));

    Server = std::make_unique<LoopbackFileServer>(ServerFolder);
    if (test.SecondTry) Server->SetFault(bundle, *test.SecondTry);
    const auto result = UpdateCheck::Run(Start(), 1.0f / 60);
    TearDownEngine();
    EXPECT_TRUE(result.Switched);
    EXPECT_EQ(result.Resumed, test.Resumed);
    EXPECT_EQ(Installed(), Published());
    std::vector<std::string> ranges;
    // Requests and Ranges run in parallel: entry i of one belongs to entry i of the other.
    const auto requests = Server->Requests();
    for (std::size_t i = 0; i < requests.size(); ++i)
      if (requests[i] == bundle) ranges.push_back(Server->Ranges()[i]);
    EXPECT_EQ(ranges, test.Ranges);
    // A file that has arrived whole leaves no partial copy for a later try to continue.
    EXPECT_FALSE(fs::exists(kept));
  }
}

// As a web server in front of the files may answer: a redirect with a page larger than the file,
// and files gzip-encoded. Neither may change what arrives.
TEST_F(HotUpdateSystemTest, RedirectsAndGzipLeaveTheFilesAsPublished) {
  Publish({{"A", {"Text/a"}}});
  const std::string folder = "AssetBundles/Android/";
  fs::create_directories(ServerFolder / "mirror");
  fs::copy_file(ServerFolder / folder / "A", ServerFolder / "mirror/A");
  // The bundle is served from a second place with the same bytes. The digest is checked on what
  // finally arrives, so the redirect page must not be taken for the file.
  Server->SetFault(folder + "A", LoopbackFileServer::RedirectTo{Server->BaseUrl() + "mirror/A"});
  // These stand for the three ways a body is used: version.txt is parsed, the list has its
  // signature checked, and the manifest is only stored. Each has to be decoded first, because
  // sizes, digest and signature refer to the published bytes.
  for (const std::string& entry : {std::string("version.txt"), ListName, std::string("A.manifest")})
    Server->SetFault(folder + entry, LoopbackFileServer::Gzipped{});
  const auto result = UpdateCheck::Run(Start(), 1.0f / 60);
  EXPECT_TRUE(result.Switched) << testing::PrintToString(InfoLines());
  EXPECT_EQ(result.Version->Number, 7);
  EXPECT_EQ(Installed(), Published());
  EXPECT_THAT(Server->Requests(), testing::Contains("mirror/A"));
}

// The setting names its file from the content folder; the request is refused before anything is
// sent when the file is not there, and the error names the file the setting came to.
TEST_F(HotUpdateSystemTest, TheCaFileSettingIsFoundFromTheContentFolder) {
  Publish({});
  // Written here instead of through Start, whose settings have no CaFile. The address is HTTPS, so
  // a certificate file comes into play at all.
  Content.WriteJson("Game/Resources/HotUpdateSettings.asset.json",
                    {{"type", "HotUpdateSettings"},
                     {"fields",
                      {{"ServerAddress", "https://127.0.0.1:" + std::to_string(Server->Port()) + "/"},
                       {"BundleListPublicKey", Key.Public().ToHex()},
                       {"CaFile", "certs/company-ca.pem"}}}});
  StartEngine();
  RegisterOnce<&RegisterUpdateTypes>();
  auto& system = engine::SceneObject::Create("Updates").AddComponent<HotUpdateSystem>();
  const auto result = UpdateCheck::Run(system, 1.0f / 60);
  EXPECT_THAT(result.ListError, HasSubstr((Content.Root() / "certs/company-ca.pem").string()));
  // Not even the version check has reached the server.
  EXPECT_TRUE(Server->Requests().empty());
}

TEST_F(HotUpdateSystemTest, ABundleListThatCannotBeUsedEndsTheDownloadAndLeavesTheInstalledFolder) {
  // Changes the published list and signs it again.
  const auto resign = [this](const std::function<void(bundles::ResourceTable&)>& change,
                             const bundles::PrivateKey& key) {
    const std::string file = "server/AssetBundles/Android/" + ListName;
    auto table = bundles::BundleList::Read(engine::ReadBinaryFile(Content.Root() / file), Key.Public());
    change(table);
    Content.Write(file, bundles::BundleList::Write(table, key));
  };
  struct ListFault {
    const char* Name;
    std::function<void()> Break;
    std::string Error;  // empty: the list request failed, which ends the task silently
  };
  // The last two lists are signed with the right key and still refused. A valid signature does not
  // excuse a group name that leads out of the folder, nor a file without a recorded size and
  // digest.
  const std::vector<ListFault> faults{
      {"server error", [&] { Server->SetFault("AssetBundles/Android/" + ListName, LoopbackFileServer::Status{500}); },
       ""},
      {"bad signature", [&] { resign([](auto&) {}, bundles::PrivateKey::Generate()); }, "signature"},
      {"traversal key", [&] { resign(
                                  [](auto& table) {
                                    table.Groups.push_back({"../evil", {}});
                                  },
                                  Key); }, "../evil"},
      {"unrecorded file",
       [&] {
         resign(
             [](auto& table) {
               std::erase_if(table.Files, [](const auto& file) { return file.Name == "A.manifest"; });
             },
             Key);
       },
       "records no size and digest for A.manifest"},
  };
  for (const auto& fault : faults) {
    SCOPED_TRACE(fault.Name);
    // Published anew for each case, since the one before may have rewritten the list on the disk.
    Publish({{"A", {"Text/a"}}});
    Server = std::make_unique<LoopbackFileServer>(ServerFolder);
    fault.Break();
    // Stands for an installed version. It is not in the list, so any clearing or replacing of the
    // folder would remove it.
    Content.Write("Persistent/AssetBundles/Android/old.bundle", "from an earlier download");
    auto& system = Start();
    const auto result = UpdateCheck::Run(system, 1.0f / 60);
    EXPECT_EQ(result.Written, 0u);
    EXPECT_THAT(WrittenFiles(), ElementsAre("old.bundle"));
    const auto requests = Server->Requests();
    // The second copy of the list is not requested once the first has been refused.
    EXPECT_EQ(std::count(requests.begin(), requests.end(), "AssetBundles/Android/" + ListName), 1);
    EXPECT_EQ(InfoLines().size(), 1u) << testing::PrintToString(InfoLines());  // the list's address
    if (fault.Error.empty()) {
      EXPECT_THAT(result.ListError, HasSubstr("500"));
      EXPECT_FALSE(Count(LogLevel::Exception));
    } else {
      EXPECT_EQ(Count(LogLevel::Exception), 1);
      EXPECT_THAT(testing::PrintToString(Log.Lines()), HasSubstr(fault.Error));
    }
    TearDownEngine();
    Log.Clear();
  }
}

TEST_F(HotUpdateSystemTest, TheVersionCheckKeepsTheLastVersionOnFailure) {
  Publish({});
  auto& system = Start();
  EXPECT_EQ(UpdateCheck::Run(system, 1.0f / 60).Version->Number, 7);

  // The version check's line comes first; the download that follows has its own.
  struct VersionFault {
    // A failed request gives an info line, while a body that arrives but cannot be read as a
    // version gives an exception line. Either way the number 7 from the first run stays.
    LoopbackFileServer::Fault Fault;
    LogLevel Level;
    std::string Line;
  };
  const std::vector<VersionFault> faults{
      {LoopbackFileServer::Status{404}, LogLevel::Info, "HTTP/1.1 404 Not Found (GET "},
      {LoopbackFileServer::ReplaceBody{"<Ver Number='1.5'"}, LogLevel::Exception,
       "The version file is not well-formed XML"},
      {LoopbackFileServer::ReplaceBody{"<Ver Number='1.5' Explain=''/>"}, LogLevel::Exception, "The Number \"1.5\""},
      // No version file is that long: its limit keeps its deadline within a minute.
      {LoopbackFileServer::ReplaceBody{std::string(65537, ' ')}, LogLevel::Info,
       "The response body exceeds the limit of 65536 bytes"}};
  for (const auto& fault : faults) {
    // The same system runs through all the cases, since the last good version is what it has to
    // remember. The log is cleared each time, because only its first entry, the version check's,
    // is compared.
    Server->SetFault("AssetBundles/Android/version.txt", fault.Fault);
    Log.Clear();
    EXPECT_EQ(UpdateCheck::Run(system, 1.0f / 60).Version->Number, 7);
    ASSERT_FALSE(Log.Entries().empty());
    EXPECT_EQ(Log.Entries().front().Level, fault.Level) << Log.Entries().front().Text;
    EXPECT_THAT(Log.Entries().front().Text, testing::StartsWith(fault.Line));
  }
}

// The game plays the downloaded version from the start after the download: its assets in place of
// the built-in ones, the built-in ones where it has none. A download that finds the installation
// up to date switches the loaders to it too, as after a fresh preference store.
TEST_F(HotUpdateSystemTest, ADownloadedVersionTakesThePlaceOfTheBuiltInAssetsFromTheNextStart) {
  Content.Write("Game/Resources/Text/a.txt", "alpha, updated");
  Publish({{"A", {"Text/a"}}});
  // Put back after publishing, so that the built-in text and the downloaded one differ and the
  // text loaded shows where it came from.
  Content.Write("Game/Resources/Text/a.txt", "alpha");
  const auto textAt = [this](const char* path) { return Engine().Resources.Load<engine::TextAsset>(path)->Text(); };

  Start().Initialize();
  EXPECT_EQ(textAt("Text/a"), "alpha") << "nothing is installed yet";
  TearDownEngine();
  EXPECT_TRUE(UpdateCheck::Run(Start(), 1.0f / 60).Switched);
  EXPECT_FALSE(bundles::PackagedFolderFlag::Get());
  // Puts the flag back to its initial value, as a lost preference store would, while the installed
  // files stay. The next run finds nothing to download and must clear the flag all the same, or
  // the game would go on with its built-in assets.
  bundles::PackagedFolderFlag::Set(true);
  TearDownEngine();
  const UpdateCheck::Result again = UpdateCheck::Run(Start(), 1.0f / 60);
  EXPECT_TRUE(again.Complete() && !again.Switched);
  EXPECT_FALSE(bundles::PackagedFolderFlag::Get());
  TearDownEngine();

  Start().Initialize();
  EXPECT_EQ(textAt("Text/a"), "alpha, updated");
  // Text/b is in no downloaded bundle, so the built-in asset has to answer.
  EXPECT_EQ(textAt("Text/b"), "beta");
  // Asking for any kind and asking for text must lead to the same asset, not to one from the
  // bundle and one built in.
  EXPECT_EQ(Engine().Resources.Load("Text/a", engine::AssetKind::Any),
            Engine().Resources.Load("Text/a", engine::AssetKind::Text));
  TearDownEngine();

  // A list spoilt on the disk leaves the game its own assets, and says so once.
  Content.Write("Persistent/AssetBundles/Android/" + ListName, "spoilt");
  Log.Clear();
  Start().Initialize();
  EXPECT_EQ(textAt("Text/a"), "alpha");
  EXPECT_THAT(
      Log.Lines(),
      testing::Contains(testing::StartsWith("[warning] The installed content cannot be read, the game plays its own: " +
                                            (Writable() / ListName).string()))
          .Times(1));
}

// The packaged folder replaces the writable one and is not merged into it, so "stale" disappears;
// subfolders are copied too. The flag is cleared once the copy is done, and it is what stops a
// second copy on a later start.
TEST_F(HotUpdateSystemTest, CopyFilesCopiesThePackagedBundlesOncePerInstallation) {
  Content.Write("StreamingAssets/AssetBundles/Android/Android", "index");
  Content.Write("StreamingAssets/AssetBundles/Android/sub/A", "bundle");
  Content.Write("Persistent/AssetBundles/Android/stale", "old");
  auto& system = Start();
  HotUpdateSystemPeer::CopyFiles(system);
  EXPECT_THAT(WrittenFiles(), ElementsAre("Android", "sub"));
  EXPECT_EQ(engine::ReadBinaryFile(Writable() / "sub/A"), "bundle");
  EXPECT_FALSE(bundles::PackagedFolderFlag::Get());
  TearDownEngine();

  // The flag is persisted: a later start copies nothing.
  Content.Write("StreamingAssets/AssetBundles/Android/B", "new");
  auto& restarted = Start();
  HotUpdateSystemPeer::CopyFiles(restarted);
  EXPECT_THAT(WrittenFiles(), ElementsAre("Android", "sub"));
}

TEST_F(HotUpdateSystemTest, ALinkBelowTheDataFolderIsReplacedByAFolderAndItsTargetLeftAlone) {
  Publish({});
  Content.Write("StreamingAssets/AssetBundles/Android/Android", "index");
  const fs::path outside = Content.Root() / "outside";
  // There are two files to guard because the links reach different places. Through a link at
  // "AssetBundles" the bundle folder would be outside/Android, and through one at
  // "AssetBundles/Android" it would be outside itself.
  Content.Write("outside/Android/keep", "mine");
  Content.Write("outside/keep", "mine");
  // Each way of reaching the bundle folder through a link: the folder above it, and the folder.
  const std::pair<const char*, fs::path> links[] = {{"AssetBundles", outside}, {"AssetBundles/Android", outside}};
  // The download and the copy both replace the bundle folder, so each is tried with each link.
  const std::function<void(HotUpdateSystem&)> updates[] = {
      [](HotUpdateSystem& system) { EXPECT_TRUE(UpdateCheck::Run(system, 1.0f / 60).Complete()); },
      [](HotUpdateSystem& system) { HotUpdateSystemPeer::CopyFiles(system); },
  };
  for (const auto& [link, target] : links)
    for (const auto& update : updates) {
      SCOPED_TRACE(link);
      // Removes a link left there without following it, so the files in "outside" survive from
      // case to case.
      fs::remove_all(Content.Root() / "Persistent");
      fs::create_directories((Content.Root() / "Persistent" / link).parent_path());
      fs::create_directory_symlink(target, Content.Root() / "Persistent" / link);
      update(Start());
      const fs::path linkPath = Content.Root() / "Persistent" / link;
      EXPECT_FALSE(fs::is_symlink(linkPath));
      EXPECT_TRUE(fs::is_directory(Writable()));
      EXPECT_EQ(engine::ReadBinaryFile(outside / "keep"), "mine");
      EXPECT_EQ(engine::ReadBinaryFile(outside / "Android/keep"), "mine");
      // The index bundle would turn up here if the first link had been followed.
      EXPECT_FALSE(fs::exists(outside / "Android/Android"));
      EXPECT_THAT(Log.Lines(),
                  testing::Contains("[warning] The symbolic link " + linkPath.string() + " was replaced by a folder"));
      TearDownEngine();
    }
}

// The writable folder is emptied before the copy fails, so "stale" is gone. The flag stays set,
// which lets a later start try the copy again.
TEST_F(HotUpdateSystemTest, CopyFilesWithoutAPackagedFolderFailsAndKeepsTheFlag) {
  Content.Write("Persistent/AssetBundles/Android/stale", "old");
  auto& system = Start();
  EXPECT_THROW(HotUpdateSystemPeer::CopyFiles(system), std::exception);
  EXPECT_TRUE(fs::is_empty(Writable()));
  EXPECT_TRUE(bundles::PackagedFolderFlag::Get());
}

// Each start of the game: the system is initialized and the frames run; a run cut off before the
// trial's frame (30 by default) ends without the root's release, as a crash does.
TEST_F(HotUpdateSystemTest, AVersionThatFailsToStartIsRolledBackOnceAndOneThatStartsWellIsKept) {
  // The event bus warns too, of StartPlay sent with nobody to receive it.
  const auto warnings = [this] {
    // Kept to lines that begin with "The content version", so each check sees only what was said
    // about rollbacks.
    std::vector<std::string> lines;
    for (const auto& entry : Log.Entries())
      if (entry.Level == LogLevel::Warning && entry.Text.starts_with("The content version"))
        lines.push_back(entry.Text);
    return lines;
  };
  // Plays one start from launch to end. The log is cleared first, so warnings() afterwards tells
  // of this start alone. With releasedAtTheEnd false the engine goes down without Release, which
  // marks a start cut off before frame 30 as failed.
  const auto startGame = [&](int frames, bool releasedAtTheEnd) {
    Log.Clear();
    auto& system = Start();
    system.Initialize();
    StepFrames(frames);
    if (releasedAtTheEnd) system.Release();
    TearDownEngine();
  };
  // Publishes and installs a version without calling Initialize, so the installation itself does
  // not count as a start. Returns the installed files, to be compared after a rollback.
  const auto install = [&](const std::string& text, const std::string& version) {
    Content.Write("Game/Resources/Text/a.txt", text);
    Publish({{"A", {"Text/a"}}}, "Android", version);
    EXPECT_TRUE(UpdateCheck::Run(Start(), 1.0f / 60).Switched);
    TearDownEngine();
    return Installed();
  };
  const fs::path previous = Content.Root() / "Persistent/AssetBundles/.Android.previous";

  const auto first = install("first", R"(<Ver Number="1" Explain="first"/>)");
  startGame(30, false);
  EXPECT_TRUE(warnings().empty());
  EXPECT_FALSE(fs::exists(previous)) << "a version that started well drops the one before";

  const auto second = install("second", R"(<Ver Number="2" Explain="second"/>)");
  EXPECT_TRUE(fs::exists(previous));
  startGame(5, true);  // ended well, too soon to tell
  // Cut off after 5 of the 30 frames, so this start has failed. The folder still holds the second
  // version, because the failure is noticed only at the next start, which rolls back before it
  // plays.
  startGame(5, false);
  EXPECT_EQ(Installed(), second) << "the first start cut off is the one that rolls back";
  startGame(30, false);
  EXPECT_THAT(warnings(),
              ElementsAre("The content version 2 (second) did not start; rolled back to version 1 (first)"));
  EXPECT_EQ(Installed(), first);
  // Another start after the rollback says nothing and changes nothing: the restored version is not
  // put on trial again.
  startGame(30, false);
  EXPECT_TRUE(warnings().empty());
  EXPECT_EQ(Installed(), first);

  // A Lua main that fails is a failed start however long the run goes on.
  install("third", R"(<Ver Number="3" Explain="third"/>)");
  Incident::RigisterEvent<StartPlay>(&FailingMain);
  startGame(60, true);
  // Taken away before the next start, or the restored version would meet the same failing handler.
  Incident::DeleteEvent<StartPlay>(&FailingMain);
  startGame(30, false);
  EXPECT_THAT(warnings(), ElementsAre("The content version 3 (third) did not start; rolled back to version 1 (first)"));
  EXPECT_EQ(Installed(), first);

  // Two versions installed with no start between: the one kept is the one that started, not the
  // one never tried.
  install("fourth", R"(<Ver Number="4" Explain="fourth"/>)");
  install("fifth", R"(<Ver Number="5" Explain="fifth"/>)");
  // The fourth version replaced the first, and the fifth replaced the fourth without a start
  // between them. This start fails, and the next one passes over the fourth and returns to the
  // first.
  startGame(5, false);
  startGame(30, false);
  EXPECT_THAT(warnings(), ElementsAre("The content version 5 (fifth) did not start; rolled back to version 1 (first)"));
  EXPECT_EQ(Installed(), first);
}

// The call leaves a single info line, without any detail of the error.
TEST_F(HotUpdateSystemTest, UpdateErrorIsItsFixedLine) {
  auto& system = Start();
  HotUpdateSystemPeer::UpdateError(system);
  EXPECT_THAT(InfoLines(), ElementsAre("UpdateError"));
}

}  // namespace
}  // namespace host
