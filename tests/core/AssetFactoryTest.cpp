/*
 * Runs the asset factories over files written to a test's own content folder and checks both the
 * asset returned and the requests that reached the resource store. The request list is what tells
 * a cached answer from a fresh load: a repeated call that adds no entry was answered by the proxy.
 * Tests of the proxy therefore compare the whole list, in order, after their loads. The other
 * factories are checked by what they return, log or throw.
 */
#include <gmock/gmock.h>

#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/BundleAssetFactory.h"
#include "core/CoreTypes.h"
#include "core/DataAssets.h"
#include "core/Factorys.h"
#include "core/ResourceAssetFactory.h"
#include "core/ResourceAssetProxyFactory.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Template.h"
#include "support/LogSwitch.h"
#include "support/RegisterOnce.h"
#include "support/SoundFiles.h"
#include "support/TestContent.h"

namespace engine {
// Internal linkage: other test files of the binary may print requests their own way.
[[maybe_unused]] static void PrintTo(const StoreRequest& request, std::ostream* out) {
  *out << "{" << request.Path << ", kind " << static_cast<int>(request.Kind) << (request.Folder ? ", folder}" : "}");
}
}  // namespace engine

namespace {

using engine::AssetKind;
using engine::LogLevel;
using engine::StoreRequest;
using Requests = std::vector<StoreRequest>;
using Names = std::vector<std::string>;

constexpr const char* HeroTemplate = R"({"name": "hero"})";

class AssetFactoryTest : public EngineTest {
 protected:
  // A reference to the store's own record, so it grows with later loads and has to be read after
  // the calls under test.
  const Requests& Asked() { return Engine().Resources.Requests(); }
};

// Trimming comes before the cache lookup, so three spellings give the same clip object and one
// request, for "Audio/click".
TEST_F(AssetFactoryTest, ProxyTrimsAudioNamesToOneCacheEntry) {
  Content.Write("Game/Resources/Audio/click.wav", SoundFileBytes(SoundFormat::Wav16, 1, 8000, Square(8, 1, 0.5f)));
  StartEngine();
  host::ResourceAssetProxyFactory factory;
  const auto padded = factory.LoadAudioClip(" click ");
  ASSERT_TRUE(padded);
  EXPECT_EQ(factory.LoadAudioClip("click"), padded);
  EXPECT_EQ(factory.LoadAudioClip("\tclick\n"), padded);
  EXPECT_EQ(Asked(), (Requests{{"Audio/click", AssetKind::AudioClip, false}}));
}

// Effect names are not trimmed, so " x" and "x" are two cache entries with two paths. The third
// load adds no request, which shows that the empty result was kept.
TEST_F(AssetFactoryTest, ProxyKeepsEffectNamesAsGiven) {
  Content.Write("Game/Resources/Effect/x.prefab.json", HeroTemplate);
  StartEngine();
  host::ResourceAssetProxyFactory factory;
  EXPECT_FALSE(factory.LoadEffect(" x"));
  EXPECT_TRUE(factory.LoadEffect("x"));
  EXPECT_FALSE(factory.LoadEffect(" x")) << "the failed load is cached too";
  EXPECT_EQ(Asked(), (Requests{{"Effect/ x", AssetKind::Template, false}, {"Effect/x", AssetKind::Template, false}}));
}

TEST_F(AssetFactoryTest, ProxyRemembersAMissingSprite) {
  StartEngine();
  host::ResourceAssetProxyFactory factory;
  EXPECT_FALSE(factory.LoadSprite("ghost"));
  // An empty file is enough for a sprite to load here, as the level sprites test shows, so the
  // second miss comes from the cache and not from a bad image.
  Content.Write("Game/Resources/Sprite/ghost.png", "");
  EXPECT_FALSE(factory.LoadSprite(" ghost ")) << "a cache entry is kept for the process";
  EXPECT_EQ(Asked(), (Requests{{"Sprite/ghost", AssetKind::Sprite, false}}));
}

// Only the last extension is dropped from a request: main.lua.txt is asked for as
// "Text/LuaFiles/main.lua".
TEST_F(AssetFactoryTest, ProxyTextAssetsLiveUnderText) {
  Content.Write("Game/Resources/Text/LuaFiles/main.lua.txt", "print('main')");
  StartEngine();
  host::ResourceAssetProxyFactory factory;
  const auto main = factory.LoadTextAsset("LuaFiles/main.lua");
  ASSERT_TRUE(main);
  EXPECT_EQ(main->Text(), "print('main')");
  EXPECT_EQ(Asked(), (Requests{{"Text/LuaFiles/main.lua", AssetKind::Text, false}}));
}

// The level number becomes part of the path, so 3 reads "Text/Lv3/datas", and the second call is
// served without a request. A missing level throws where the other loads give an empty pointer, so
// callers need no null check but must expect the exception.
TEST_F(AssetFactoryTest, LuaDatasReadOnceAndFailWhenMissing) {
  Content.Write("Game/Resources/Text/Lv3/datas.txt", "return {3}");
  StartEngine();
  host::ResourceAssetProxyFactory factory;
  EXPECT_EQ(factory.LoadLuaDatas(3), "return {3}");
  EXPECT_EQ(factory.LoadLuaDatas(3), "return {3}");
  EXPECT_EQ(Asked(), (Requests{{"Text/Lv3/datas", AssetKind::Text, false}}));
  EXPECT_THROW(factory.LoadLuaDatas(4), std::runtime_error);
}

// Of the five files only b.png and a.jpg count. The text file is no sprite, Deeper/c.png lies in a
// subfolder, and Level30 merely starts with the same characters as Level3.
TEST_F(AssetFactoryTest, LevelSpritesAreListedAfreshInFileNameOrder) {
  Content.Write("Game/Resources/Sprite/Level3/b.png", "");
  Content.Write("Game/Resources/Sprite/Level3/a.jpg", "");
  Content.Write("Game/Resources/Sprite/Level3/notes.txt", "");
  Content.Write("Game/Resources/Sprite/Level3/Deeper/c.png", "");
  Content.Write("Game/Resources/Sprite/Level30/d.png", "");
  StartEngine();
  host::ResourceAssetProxyFactory factory;
  const auto names = [&] {
    Names found;
    for (const auto& sprite : factory.LoadSprites(3)) found.push_back(sprite->Name());
    return found;
  };
  EXPECT_EQ(names(), (Names{"a", "b"}));
  // A file added between two calls appears in the second listing, so the result is not cached. The
  // two equal folder requests confirm it.
  Content.Write("Game/Resources/Sprite/Level3/0.png", "");
  EXPECT_EQ(names(), (Names{"0", "a", "b"}));
  const StoreRequest listing{"Sprite/Level3", AssetKind::Sprite, true};
  EXPECT_EQ(Asked(), (Requests{listing, listing}));
}

TEST_F(AssetFactoryTest, DataAssetsAreAskedForOnEveryCall) {
  // The asset file names its type as text, so the type has to be registered before the asset can
  // be built from it.
  RegisterOnce<&host::RegisterCoreTypes>();
  Content.Write("Game/Resources/VersionToolData.asset.json", R"({"type":"VersionToolData","fields":{"OpenLog":true}})");
  StartEngine();
  host::ResourceAssetProxyFactory factory;
  for (int call = 0; call < 2; ++call) {
    const auto data = factory.LoadDataAsset<host::VersionToolData>();
    ASSERT_TRUE(data);
    EXPECT_TRUE(data->OpenLog);
  }
  const StoreRequest ask{"VersionToolData", AssetKind::DataAsset, false};
  EXPECT_EQ(Asked(), (Requests{ask, ask}));
}

TEST_F(AssetFactoryTest, ResourceFactoriesKeepOnlyTheWantedKind) {
  Content.Write("Game/Resources/Looks/stone.png", "");
  Content.Write("Game/Resources/Looks/shiny.mat.json", R"({"shader": "Standard"})");
  Content.Write("Game/Resources/Looks/atlas.png", "");
  StartEngine();
  host::ResourceAssetProxyFactory proxy;
  host::ResourceAssetFactory resource;
  // Both factories run the same checks through the interface. A failed ASSERT leaves the whole
  // test, so a fault in the proxy also skips the resource factory.
  for (host::IAssetFactory* factory : std::vector<host::IAssetFactory*>{&proxy, &resource}) {
    SCOPED_TRACE(factory == &proxy ? "proxy" : "resource");
    EXPECT_FALSE(factory->LoadMaterial("Looks/stone")) << "a texture is not a material";
    const auto shiny = factory->LoadMaterial("Looks/shiny");
    ASSERT_TRUE(shiny);
    EXPECT_EQ(shiny->Shader, "Standard");
    EXPECT_FALSE(factory->LoadSpriteAtlas("Looks/atlas"));
  }
}

TEST_F(AssetFactoryTest, ActiveFactoryIsMadeOnceAndIsTheProxy) {
  host::IAssetFactory* first = host::Factorys::GetAssetFactory();
  // The cast gives null for any other factory type and for a null pointer, so this also proves
  // that a factory was made.
  EXPECT_NE(dynamic_cast<host::ResourceAssetProxyFactory*>(first), nullptr);
  EXPECT_EQ(host::Factorys::GetAssetFactory(), first);
}

TEST_F(AssetFactoryTest, SceneObjectFromAMissingPathWarnsPastTheFacade) {
  Content.Write("Game/Resources/Prefabs/hero.prefab.json", HeroTemplate);
  StartEngine();
  host::ResourceAssetFactory factory;
  FacadeSilenced silenced;
  EXPECT_TRUE(factory.LoadSceneObjectFromResourcePath("Prefabs/hero"));
  // A successful load logs nothing, so the comparison below sees the warning for the missing path
  // and nothing else.
  EXPECT_TRUE(Log.Entries().empty());
  EXPECT_FALSE(factory.LoadSceneObjectFromResourcePath("Prefabs/villain"));
  EXPECT_EQ(Log.Lines(), (Names{"[warning] 無法載入路徑[Prefabs/villain]上的Asset"}));
}

// Names are used as given, with no folder added for the kind: the text is found under Notes and
// not under Text. A name that exists as another kind gives an empty result, as the last two checks
// show.
TEST_F(AssetFactoryTest, BundleFactoryLoadsByUnprefixedNameAndKind) {
  Content.Write("Game/Resources/Notes/readme.txt", "read me");
  Content.Write("Game/Resources/Prefabs/hero.prefab.json", HeroTemplate);
  Content.Write("Game/Resources/Icons/star.png", "");
  StartEngine();
  host::BundleAssetFactory factory;
  const auto text = factory.LoadTextAsset("Notes/readme");
  ASSERT_TRUE(text);
  EXPECT_EQ(text->Text(), "read me");
  const auto hero = factory.loadSceneObject("Prefabs/hero");
  ASSERT_TRUE(hero);
  EXPECT_EQ(hero->Tree["name"], "hero");
  EXPECT_TRUE(factory.LoadSprite("Icons/star"));
  EXPECT_FALSE(factory.LoadTextAsset("Prefabs/hero"));
  EXPECT_FALSE(factory.loadSceneObject("Notes/readme"));
}

// Each refusal is a logic_error whose text names the operation. The message is checked too, which
// is why the calls sit in a try block, and a call that does not throw is recorded without stopping
// the remaining cases.
TEST_F(AssetFactoryTest, BundleFactoryRejectsTheKindsItDoesNotServe) {
  host::BundleAssetFactory factory;
  const std::vector<std::pair<std::string, std::function<void()>>> cases{
      {"LoadEffect", [&] { factory.LoadEffect("x"); }},
      {"LoadAudioClip", [&] { factory.LoadAudioClip("x"); }},
      {"LoadMaterial", [&] { factory.LoadMaterial("x"); }},
      {"LoadFont", [&] { factory.LoadFont("x"); }},
      {"LoadSpriteAtlas", [&] { factory.LoadSpriteAtlas("x"); }},
      {"LoadPanel", [&] { factory.LoadPanel("x"); }},
      {"LoadPool", [&] { factory.LoadPool("x"); }},
      {"LoadDataAsset", [&] { factory.LoadDataAsset("VersionToolData"); }},
  };
  for (const auto& [operation, call] : cases) {
    SCOPED_TRACE(operation);
    try {
      call();
      ADD_FAILURE() << "expected a not-implemented error";
    } catch (const std::logic_error& error) {
      EXPECT_THAT(error.what(), testing::HasSubstr(operation));
    }
  }
}

}  // namespace
