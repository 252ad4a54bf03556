/*
 * Runs the resource loader against real bundle folders, written by the publisher and then
 * sometimes damaged. The platform and the packaged flag choose one folder; a name its bundles
 * don't hold goes to the resource store. Each case installs its files, starts the engine, sets the
 * flag if it needs to, and creates the loader last, so that the loader meets the finished state.
 * Cases that share a test tear the engine down between them.
 */
#include <gmock/gmock.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/bundles/BundleFile.h"
#include "platform/bundles/BundleList.h"
#include "platform/bundles/BundlePublisher.h"
#include "platform/bundles/PackagedFolderFlag.h"
#include "platform/bundles/ResLoader.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Template.h"
#include "support/TestContent.h"

namespace {

using bundles::BundleFile;
using bundles::PackagedFolderFlag;
using bundles::ResLoader;
using engine::AssetKind;
using engine::RuntimePlatform;

constexpr const char* PackagedAndroid = "StreamingAssets/AssetBundles/Android";

class ResLoaderTest : public EngineTest {
 protected:
  // The store has its own Notes/readme with a different text, so the text alone tells whether a
  // bundle or the store answered. Notes/extra is in no bundle.
  void SetUp() override {
    Content.Write("Source/Prefabs/hero.prefab.json", R"({"name": "hero"})");
    Content.Write("Source/Icons/star.png", "");
    Content.Write("Game/Resources/Notes/readme.txt", "from the store");
    Content.Write("Game/Resources/Notes/extra.txt", "only in the store");
  }
  // Installs bundles as the publisher makes them, with a readme that tells the folders apart.
  void Install(const std::string& folder, const std::string& readme) {
    // Rewrites the one shared source file before publishing, so each installed folder keeps the
    // text it was published with.
    Content.Write("Source/Notes/readme.txt", readme);
    bundles::BundlePublisher::Publish(Content.Root() / "Source",
                                      {{"notes", {"Notes/readme"}}, {"ui", {"Prefabs/hero", "Icons/star"}}}, {},
                                      bundles::PrivateKey::Generate(), Content.Root() / folder);
  }
  void Start(RuntimePlatform platform) {
    engine::EngineSettings settings;
    settings.Platform = platform;
    StartEngine(settings);
  }
  // A missing asset and one of another kind both give the placeholder, so a wrong result fails a
  // comparison instead of crashing.
  static std::string Text(const std::shared_ptr<engine::Asset>& asset) {
    const auto text = std::dynamic_pointer_cast<engine::TextAsset>(asset);
    return text ? text->Text() : "(not a text)";
  }
};

TEST_F(ResLoaderTest, AssetsComeFromTheBundlesOfTheFolderTheFlagAndPlatformChoose) {
  struct Case {
    RuntimePlatform Platform;
    bool Packaged;
    std::string Chosen;
    std::string Other;
  };
  // The first two cases swap the same pair of folders, so only the flag can decide between them.
  // The editor has no platform folder, so its bundles lie directly in AssetBundles.
  const Case cases[] = {
      {RuntimePlatform::Android, true, PackagedAndroid, "Persistent/AssetBundles/Android"},
      {RuntimePlatform::Android, false, "Persistent/AssetBundles/Android", PackagedAndroid},
      {RuntimePlatform::Editor, true, "StreamingAssets/AssetBundles", "Persistent/AssetBundles"},
  };
  for (const Case& chosen : cases) {
    SCOPED_TRACE(chosen.Chosen);
    Install(chosen.Chosen, "the chosen folder");
    // With both folders filled, a loader that looks in the wrong one gives the wrong text rather
    // than nothing.
    Install(chosen.Other, "the other folder");
    Start(chosen.Platform);
    PackagedFolderFlag::Set(chosen.Packaged);
    const auto loader = ResLoader::Create();
    const auto text = loader->LoadSync("Notes/readme");
    ASSERT_TRUE(text);
    EXPECT_EQ(Text(text), "the chosen folder");
    EXPECT_EQ(text->Name(), "readme");
    const auto star = loader->LoadSprite("Icons/star");
    ASSERT_TRUE(star);
    EXPECT_EQ(star->Name(), "star");
    const auto hero = std::dynamic_pointer_cast<engine::Template>(loader->LoadSync("Prefabs/hero"));
    ASSERT_TRUE(hero);
    EXPECT_EQ(hero->Tree["name"], "hero");
    EXPECT_FALSE(loader->LoadSprite("Notes/readme")) << "a bundled asset of another kind";
    EXPECT_EQ(Text(loader->LoadSync("Notes/extra")), "only in the store");
    // The store saw a single request: bundled names never reach it, not even the sprite request
    // that failed on a text.
    EXPECT_EQ(Engine().Resources.Requests(),
              (std::vector<engine::StoreRequest>{{"Notes/extra", AssetKind::Any, false}}));
    TearDownEngine();
    // Both folders go, so the next case can't find bundles left by this one.
    Content.Remove("StreamingAssets");
    Content.Remove("Persistent/AssetBundles");
  }
}

// The flag is left unset and so reads true, which selects the packaged folder. That one has no
// list, and the loader goes on to the store without trying the writable folder.
TEST_F(ResLoaderTest, AFolderWithoutAListLeavesEveryNameToTheStore) {
  Install("Persistent/AssetBundles/Android", "writable");
  Start(RuntimePlatform::Android);
  EXPECT_EQ(Text(ResLoader::Create()->LoadSync("Notes/readme")), "from the store");
}

TEST_F(ResLoaderTest, AMalformedInstallationRaisesAnErrorNamingTheFile) {
  const std::filesystem::path folder = Content.Root() / PackagedAndroid;
  const auto write = [&](std::string_view name, std::string_view bytes) {
    Content.Write(std::string(PackagedAndroid) + "/" + std::string(name), bytes);
  };
  struct Case {
    std::function<void()> Break;
    // A reference, because std::type_info can't be copied; the objects typeid yields last for the
    // whole program.
    const std::type_info& Type;
    std::string Message;
  };
  const Case cases[] = {
      {[&] { write(bundles::BundleList::FileName, "junk"); }, typeid(bundles::BundleListError),
       (folder / "asset_bindle_config.bin").string() + ": The bundle list is too short to be signed"},
      {[&] { write("ui", "junk"); }, typeid(bundles::BundleFormatError),
       (folder / "ui").string() + R"(: The bundle does not start with "GHBN")"},
      {[&] {
         // A well-formed bundle that holds only the star, while the list still assigns
         // Prefabs/hero to it.
         write("ui", BundleFile::Write({{"Icons/star", AssetKind::Sprite, ""}}));
       },
       typeid(bundles::BundleFormatError),
       (folder / "ui").string() + R"(: the bundle lacks the asset "Prefabs/hero" that its list gives it)"},
      {[&] {
         // The bundle and its list agree here; the fault is in the asset's own text, an array
         // where an object is needed.
         write("ui", BundleFile::Write({{"Prefabs/hero", AssetKind::Template, "[1]"}}));
       },
       typeid(engine::AuthoringError), (folder / "ui").string() + ": Prefabs/hero: a template is one object"},
      {[&] { Content.Remove(std::string(PackagedAndroid) + "/ui"); }, typeid(engine::AuthoringError),
       (folder / "ui").string() + ": cannot be read"},
  };
  for (const Case& broken : cases) {
    SCOPED_TRACE(broken.Message);
    // A fresh installation replaces what the previous case broke, so each case has just its own
    // damage. Break must come after it, or publishing would undo the damage.
    Install(PackagedAndroid, "packaged");
    broken.Break();
    Start(RuntimePlatform::Android);
    try {
      ResLoader::Create()->LoadSync("Prefabs/hero");
      ADD_FAILURE() << "loaded";
    } catch (const std::exception& error) {
      // Compares the exact type thrown, so an error of a derived class would not pass for the
      // expected one.
      EXPECT_EQ(typeid(error), broken.Type);
      EXPECT_EQ(error.what(), broken.Message);
    }
    TearDownEngine();
  }
}

}  // namespace
