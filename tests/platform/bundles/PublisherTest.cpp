/*
 * Publishes groups of assets from a temporary resource store into a server folder and checks what
 * lands there. The good case compares the returned table, the files on disk and the signed list
 * with each other, then opens the bundles to check their entries. The other case feeds in groups
 * that break a rule and checks that the error names the culprit and that nothing was written.
 */
#include <gmock/gmock.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "platform/bundles/BundleFile.h"
#include "platform/bundles/BundleList.h"
#include "platform/bundles/BundlePublisher.h"
#include "support/TestContent.h"

namespace {

using bundles::BundleEntry;
using bundles::BundleFile;
using bundles::BundleList;
using bundles::BundlePublisher;
using bundles::GroupSource;
using bundles::PrivateKey;
using engine::AssetKind;
using testing::HasSubstr;

constexpr const char* Hero = R"({"name": "hero"})";

// Binary mode keeps sizes and digests exact, since a text mode may translate line ends. A file
// that cannot be opened gives an empty string.
std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::set<std::string> FilesIn(const std::filesystem::path& folder) {
  std::set<std::string> names;
  for (const auto& item : std::filesystem::directory_iterator(folder)) names.insert(item.path().filename().string());
  return names;
}

class PublisherTest : public testing::Test {
 protected:
  void SetUp() override {
    // Assets are asked for without the file's last extensions: main.lua.txt is
    // "Text/LuaFiles/main.lua" and hero.prefab.json is "Prefabs/hero".
    Content.Write("Game/Resources/Text/LuaFiles/main.lua.txt", "print('main')");
    Content.Write("Game/Resources/Prefabs/hero.prefab.json", Hero);
    Content.Write("Game/Resources/Icons/star.png", "png bytes");
  }
  // Adds version.txt as an extra file to every publication, so a group of that name clashes with
  // it.
  bundles::ResourceTable Publish(const std::vector<GroupSource>& groups) {
    return BundlePublisher::Publish(Store, groups, {{"version.txt", "1.2.3"}}, Key, Folder);
  }

  // Must stay the first member: the paths below are built from its root when the fixture is
  // constructed.
  TestContent Content;
  std::filesystem::path Store = Content.Root() / "Game" / "Resources";
  // The last part of this path also names the index bundle, so "Android" is taken as a file name.
  std::filesystem::path Folder = Content.Root() / "Server" / "Android";
  PrivateKey Key = PrivateKey::Generate();
};

TEST_F(PublisherTest, TheFolderHoldsEachBundleTheIndexTheExtrasAndAListThatRecordsThemAll) {
  // An older file is already in place, and publishing has to overwrite it.
  Content.Write("Server/Android/version.txt", "replaced");
  const auto table = Publish({{"lua", {"Text/LuaFiles/main.lua"}}, {"ui", {"Prefabs/hero", "Icons/star"}}});

  // Two groups give a bundle and a manifest each, the index adds another pair, and the extra file
  // makes seven.
  const std::set<std::string> recorded = {"lua",     "lua.manifest",     "ui",         "ui.manifest",
                                          "Android", "Android.manifest", "version.txt"};
  // The list does not record itself but does lie in the folder, so it is put in by hand.
  std::set<std::string> listed = {BundleList::FileName};
  for (const auto& file : table.Files) {
    SCOPED_TRACE(file.Name);
    listed.insert(file.Name);
    const std::string bytes = ReadAll(Folder / file.Name);
    EXPECT_EQ(file.Size, bytes.size());
    EXPECT_EQ(file.Sha256, bundles::Sha256(bytes));
  }
  // A set would swallow a name recorded twice, so the table's own count is checked as well as the
  // set's.
  EXPECT_EQ(table.Files.size(), recorded.size());
  EXPECT_EQ(listed.size(), recorded.size() + 1);
  EXPECT_EQ(FilesIn(Folder), listed);
  EXPECT_EQ(ReadAll(Folder / "version.txt"), "1.2.3");
  EXPECT_EQ(BundleList::Read(ReadAll(Folder / BundleList::FileName), Key.Public()), table);

  EXPECT_EQ(table.Groups, (std::vector<bundles::AssetGroup>{{"lua", {"Text/LuaFiles/main.lua"}},
                                                            {"ui", {"Prefabs/hero", "Icons/star"}}}));
  EXPECT_EQ(table.Units, (std::vector<bundles::BundleUnit>{{"lua", {}}, {"ui", {}}}));
  // Entries keep the order the group gives them, and the content is the stored file's bytes
  // unchanged.
  const std::vector<BundleEntry> ui{{"Prefabs/hero", AssetKind::Template, Hero},
                                    {"Icons/star", AssetKind::Sprite, "png bytes"}};
  const std::string uiBytes = ReadAll(Folder / "ui");
  EXPECT_EQ(BundleFile::Read(uiBytes), ui);
  EXPECT_EQ(ReadAll(Folder / "ui.manifest"), BundleFile::Manifest(uiBytes, ui, {}));
  // The index is a bundle with a single text entry that lists the group keys one per line, in
  // publishing order.
  const std::vector<BundleEntry> index{{"BundleIndex", AssetKind::Text, "lua\nui\n"}};
  const std::string indexBytes = ReadAll(Folder / "Android");
  EXPECT_EQ(BundleFile::Read(indexBytes), index);
  EXPECT_EQ(ReadAll(Folder / "Android.manifest"), BundleFile::Manifest(indexBytes, index, {}));
}

TEST_F(PublisherTest, AGroupThatCannotBePublishedWritesNothingAndIsNamed) {
  // Some names clash only with what the publisher adds itself: the index named after the folder,
  // the extra version.txt and the list's own file.
  const std::pair<std::vector<GroupSource>, std::string> cases[] = {
      {{{"../ui", {"Prefabs/hero"}}}, R"(The group key "../ui" is not a plain file name)"},
      {{{"ui", {"Prefabs/villain"}}}, R"(The asset "Prefabs/villain" of the group "ui" is not in the resource store)"},
      {{{"ui", {"../Game/Resources/Prefabs/hero"}}}, R"(The asset "../Game/Resources/Prefabs/hero" of the group)"},
      {{{"Android", {"Prefabs/hero"}}}, R"(The file name "Android" comes twice)"},
      {{{"version.txt", {}}}, R"(The file name "version.txt" comes twice)"},
      {{{"ui", {"Prefabs/hero"}}, {"ui", {"Icons/star"}}}, R"(The group key "ui" comes twice)"},
      {{{BundleList::FileName, {}}}, R"(The file name "asset_bindle_config.bin" is the bundle list's own)"},
  };
  for (const auto& [groups, expected] : cases) {
    SCOPED_TRACE(expected);
    try {
      Publish(groups);
      ADD_FAILURE() << "published";
    } catch (const std::runtime_error& error) {
      EXPECT_THAT(error.what(), HasSubstr(expected));
    }
    // Setup never creates this folder, so its existence would mean that something was written
    // before the refusal.
    EXPECT_FALSE(std::filesystem::exists(Folder));
    // This is where the key "../ui" would have led from the target folder.
    EXPECT_FALSE(std::filesystem::exists(Content.Root() / "Server" / "ui"));
  }
}

}  // namespace
