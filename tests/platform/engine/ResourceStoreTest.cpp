/*
 * Checks how the resource store turns a path and a kind into an asset, and how ReadBinaryFile
 * honours its size limit. The fixture writes a small content tree and then starts the engine, and
 * the tests load from that tree through Store(). They cover path lookup and its confinement to the
 * Resources folder, sharing of loaded assets, folder listing, errors for malformed files, overlays
 * and the record of requests. Tests may add files after the start, since the store finds those
 * too.
 */
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Fields.h"
#include "platform/engine/JsonFile.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Template.h"
#include "platform/engine/TypeRegistry.h"
#include "support/RegisterOnce.h"
#include "support/SoundFiles.h"
#include "support/TestContent.h"

namespace {

using engine::Asset;
using engine::AssetKind;
using engine::AuthoringError;
using engine::StoreRequest;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// A data asset with two fields, against which the tests check authored values, unknown field names
// and wrong value types.
class Tuning : public engine::DataAsset {
  ENGINE_TYPE_NAME(Tuning)
 public:
  int Lives = 3;
  std::string Title;

  void ReadFields(engine::FieldReader& fields) override {
    fields.Read("lives", Lives);
    fields.Read("title", Title);
  }
};

class ResourceStoreTest : public EngineTest {
 protected:
  void SetUp() override {
    // The "type" in an asset file is looked up by name, so Tuning has to be registered before
    // Data/Tuning is loaded. SetUp runs for every test, hence the RegisterOnce.
    RegisterOnce<&engine::TypeRegistry<engine::DataAsset>::Register<Tuning>>();
    Content.Write("Game/Resources/Text/LuaFiles/main.lua.txt", "print('hi')\n");
    // The length is given because the bytes hold a nul, at which a plain literal would end.
    Content.Write("Game/Resources/Text/LuaFiles/config.lua.bytes", std::string("\x01\x00\x02", 3));
    // These bytes are no picture, so a sprite has to be found without its image being decoded. The
    // empty font below works the same way.
    Content.Write("Game/Resources/Images/icon.png", "not decoded");
    Content.Write("Game/Resources/Audio/click.ogg",
                  SoundFileBytes(SoundFormat::OggVorbis, 1, 8000, Square(80, 1, 0.5f)));
    Content.Write("Game/Resources/Fonts/body.ttf", "");
    Content.Write("Game/Resources/Ui/Button.prefab.json", R"({"name": "Button"})");
    Content.Write("Game/Resources/Data/Tuning.asset.json",
                  R"({"type": "Tuning", "fields": {"lives": 5, "title": "Go"}})");
    Content.Write("Game/Resources/Materials/Glow.mat.json",
                  R"({"shader": "Unlit", "properties": {"_Alpha": 0.5, "_Tint": [1, 0, 0.5]}})");
    Content.Write("Game/Resources/Settings.json", "{}");
    // Beside the store, where an escaping path would reach.
    Content.Write("Game/Secret.txt", "outside");
    // Same name as the file outside but with other text, so a test can tell which of the two was
    // read.
    Content.Write("Game/Resources/Secret.txt", "inside");
    StartEngine();
  }

  engine::ResourceStore& Store() { return Engine().Resources; }
};

struct Lookup {
  std::string Path;
  AssetKind Kind;
  const char* Expected;  // the type name found, or "none"
};

TEST_F(ResourceStoreTest, AnAssetIsFoundByItsPathWithoutTheKindSuffixAndOnlyAsItsKind) {
  // With std::filesystem, joining a folder and an absolute path gives the absolute path alone, so
  // such a path could leave the store without any "..".
  const std::string outside = (Content.Root() / "Game" / "Secret").string();
  // Only the kind suffix is dropped: main.lua.txt answers to "main.lua", not to "main" or to its
  // full file name. Dots and doubled slashes are resolved first, so "Images/../Ui/Button" finds
  // the template, while "Text/../../Secret" climbs above the root and finds nothing. Settings.json
  // has no kind suffix, so even Any misses it.
  const Lookup lookups[] = {
      {"Text/LuaFiles/main.lua", AssetKind::Text, "TextAsset"},
      {"Text/LuaFiles/main.lua", AssetKind::Any, "TextAsset"},
      {"Text/LuaFiles/config.lua", AssetKind::Text, "TextAsset"},
      {"Text/LuaFiles/main.lua.txt", AssetKind::Text, "none"},
      {"Text/LuaFiles/main", AssetKind::Text, "none"},
      {"Text/LuaFiles/main.lua", AssetKind::Sprite, "none"},
      {"Text/LuaFiles/main.lua", AssetKind::Template, "none"},
      {"Images/icon", AssetKind::Sprite, "Sprite"},
      {"Images/icon", AssetKind::Text, "none"},
      {"Images/icon", AssetKind::Any, "Sprite"},
      {"Audio/click", AssetKind::AudioClip, "AudioClip"},
      {"Fonts/body", AssetKind::Font, "Font"},
      {"Ui/Button", AssetKind::Template, "Template"},
      {"Ui/Button", AssetKind::Text, "none"},
      {"Data/Tuning", AssetKind::DataAsset, "Tuning"},
      {"Data/Tuning", AssetKind::Template, "none"},
      {"Materials/Glow", AssetKind::Material, "Material"},
      {"Settings", AssetKind::Any, "none"},
      {"Text", AssetKind::Any, "none"},
      {"", AssetKind::Any, "none"},
      {"Secret", AssetKind::Text, "TextAsset"},
      {"../Secret", AssetKind::Text, "none"},
      {"Ui/./Button", AssetKind::Template, "Template"},
      {"Ui//Button", AssetKind::Template, "Template"},
      {"Images/../Ui/Button", AssetKind::Template, "Template"},
      {"Ui/Button/", AssetKind::Template, "none"},
      {"Text/../../Secret", AssetKind::Any, "none"},
      {outside, AssetKind::Text, "none"},
  };
  for (const auto& lookup : lookups) {
    SCOPED_TRACE(lookup.Path + " as kind " + std::to_string(static_cast<int>(lookup.Kind)));
    const std::shared_ptr<Asset> asset = Store().Load(lookup.Path, lookup.Kind);
    // A miss is a null pointer, not an exception, and is written as "none" to fit the table. For a
    // data asset the type name is that of its class, so Data/Tuning gives "Tuning".
    EXPECT_EQ(asset ? std::string(asset->TypeName()) : "none", lookup.Expected);
  }
  // Both Secret files would load as a TextAsset, so only the text shows that the inner one was
  // read.
  EXPECT_EQ(Store().Load<engine::TextAsset>("Secret")->Text(), "inside");
}

TEST_F(ResourceStoreTest, AFileIsReadUpToItsLimitAndOneBeyondItIsAnErrorNamingIt) {
  Content.Write("Game/Resources/Text/Fits.txt", std::string(100, 'x'));
  const auto file = Content.Root() / "Game/Resources/Text/Fits.txt";
  // The limit is inclusive: 100 bytes pass a limit of 100 and fail one of 99.
  EXPECT_EQ(engine::ReadBinaryFile(file, 100).size(), 100u);
  EXPECT_THAT([&] { engine::ReadBinaryFile(file, 99); },
              testing::ThrowsMessage<AuthoringError>(HasSubstr(file.string() + ": larger than the 99 bytes")));
  // A device that never ends stops at the limit too.
  EXPECT_THAT([] { engine::ReadBinaryFile("/dev/zero", 1 << 20); },
              testing::ThrowsMessage<AuthoringError>(HasSubstr("/dev/zero: larger than the 1048576 bytes")));
}

TEST_F(ResourceStoreTest, LoadedAssetsCarryTheirNameAndContent) {
  const auto script = Store().Load<engine::TextAsset>("Text/LuaFiles/main.lua");
  ASSERT_NE(script, nullptr);
  // The name is the last part of the path without the kind suffix, so the inner ".lua" stays.
  EXPECT_EQ(script->Name(), "main.lua");
  EXPECT_EQ(script->Text(), "print('hi')\n");
  EXPECT_EQ(script->File(), Store().Root() / "Text/LuaFiles/main.lua.txt");
  EXPECT_EQ(Store().Load<engine::TextAsset>("Text/LuaFiles/config.lua")->Bytes(), std::string("\x01\x00\x02", 3));

  // Load by kind returns the base type, and the cast gives null for another class, so the
  // assertion must come before the fields are read.
  const auto tuning = std::dynamic_pointer_cast<Tuning>(Store().Load("Data/Tuning", AssetKind::DataAsset));
  ASSERT_NE(tuning, nullptr);
  EXPECT_EQ(tuning->Name(), "Tuning");
  EXPECT_EQ(tuning->Lives, 5);
  EXPECT_EQ(tuning->Title, "Go");

  const auto glow = Store().Load<engine::Material>("Materials/Glow");
  ASSERT_NE(glow, nullptr);
  EXPECT_EQ(glow->Name(), "Glow");
  EXPECT_EQ(glow->Shader, "Unlit");
  EXPECT_EQ(glow->Floats.at("_Alpha"), 0.5f);
  // A single number lands in Floats and an array in Vectors. The file gives three numbers, [1, 0,
  // 0.5], and the fourth component is filled with 0.
  EXPECT_EQ(glow->Vectors.at("_Tint"), (engine::Vector4{1, 0, 0.5f, 0}));

  EXPECT_EQ(Store().Load<engine::Template>("Ui/Button")->Tree, nlohmann::json({{"name", "Button"}}));
}

// Names and ids reach the same property: values are set by id below and read back by name.
TEST_F(ResourceStoreTest, MaterialPropertiesAreSetByNameOrIdAndACopyIsAMaterialOfItsOwn) {
  const auto glow = Store().Load<engine::Material>("Materials/Glow");
  ASSERT_NE(glow, nullptr);
  const int alpha = engine::Material::PropertyToID("_Alpha");
  EXPECT_EQ(engine::Material::PropertyToID("_Alpha"), alpha) << "an id stays with its name";
  EXPECT_NE(engine::Material::PropertyToID("_Tint"), alpha);

  // Loads share one stored material, so a change meant for one user has to be made on a copy. The
  // copy keeps the name and the shader.
  const auto copy = glow->Copy();
  copy->SetFloat(alpha, 0.25f);
  copy->SetVector(engine::Material::PropertyToID("_Center"), {1, 2, 0, 0});
  EXPECT_EQ(copy->GetFloat("_Alpha"), 0.25f);
  EXPECT_EQ(copy->GetVector("_Center"), (engine::Vector4{1, 2, 0, 0}));
  EXPECT_EQ(copy->Name(), "Glow");
  EXPECT_EQ(copy->Shader, "Unlit");
  EXPECT_EQ(glow->GetFloat("_Alpha"), 0.5f) << "the stored material is left alone";
  EXPECT_FALSE(glow->HasProperty("_Center"));
  // Reading a property the material lacks gives 0, whereas an id that belongs to no name throws.
  EXPECT_EQ(glow->GetFloat("_Missing"), 0);
  EXPECT_THROW(glow->SetFloat(1 << 20, 1), std::out_of_range) << "an id no name was given";
}

TEST_F(ResourceStoreTest, ASecondLoadGivesTheSameAssetWhateverKindItWasAskedAs) {
  const auto first = Store().Load("Text/LuaFiles/main.lua", AssetKind::Text);
  ASSERT_NE(first, nullptr);
  // The file changes after the first load, so getting the same pointer again shows that the store
  // kept the asset and did not read it anew.
  Content.Write("Game/Resources/Text/LuaFiles/main.lua.txt", "changed");
  EXPECT_EQ(Store().Load("Text/LuaFiles/main.lua", AssetKind::Text), first);
  EXPECT_EQ(Store().Load("Text/LuaFiles/main.lua", AssetKind::Any), first);
  // The path is normalised before the kept asset is looked up; otherwise this spelling would yield
  // a second object for one file.
  EXPECT_EQ(Store().Load<engine::TextAsset>("Text/./LuaFiles/main.lua"), first);
  EXPECT_THAT(Store().LoadAll("Text/LuaFiles", AssetKind::Text), testing::Contains(first));
  EXPECT_EQ(Store().Load("Data/Tuning", AssetKind::DataAsset), Store().Load("Data/Tuning", AssetKind::Any));
}

// Adds the type to the name because files of different kinds may share one, as a.txt and
// a.prefab.json do.
std::vector<std::string> NamesOf(const std::vector<std::shared_ptr<Asset>>& assets) {
  std::vector<std::string> names;
  for (const auto& asset : assets) names.push_back(asset->Name() + ":" + std::string(asset->TypeName()));
  return names;
}

TEST_F(ResourceStoreTest, LoadAllTakesTheFolderInFileNameOrderAndOneKindOnly) {
  // Written out of order, so neither creation nor directory order passes for name order.
  for (const char* file : {"c.png", "b.txt", "a.txt", "10.txt", "Sub/d.txt", "notes.json", "a.prefab.json"})
    Content.Write(std::string("Game/Resources/Mixed/") + file, file == std::string("a.prefab.json") ? "{}" : "");

  // Digits sort before letters, so "10" leads. Sub/d.txt is absent because subfolders are not
  // searched.
  EXPECT_THAT(NamesOf(Store().LoadAll("Mixed", AssetKind::Text)),
              ElementsAre("10:TextAsset", "a:TextAsset", "b:TextAsset"));
  EXPECT_THAT(NamesOf(Store().LoadAll("Mixed", AssetKind::Sprite)), ElementsAre("c:Sprite"));
  // Order follows the file name, not the asset name: a.prefab.json comes before a.txt, as "p"
  // sorts before "t". notes.json has no kind suffix and is passed over without an error.
  EXPECT_THAT(NamesOf(Store().LoadAll("Mixed", AssetKind::Any)),
              ElementsAre("10:TextAsset", "a:Template", "a:TextAsset", "b:TextAsset", "c:Sprite"));
  EXPECT_THAT(NamesOf(Store().LoadAll("Mixed/Sub", AssetKind::Any)), ElementsAre("d:TextAsset"));
  EXPECT_THAT(Store().LoadAll("Mixed", AssetKind::Font), IsEmpty());
  EXPECT_THAT(Store().LoadAll("Missing", AssetKind::Any), IsEmpty());
  EXPECT_THAT(Store().LoadAll("..", AssetKind::Any), IsEmpty()) << "Game/Secret.txt lies outside the store";
  // Resolves to the Game folder, one level above the store, and is refused like the plain ".."
  // above.
  EXPECT_THAT(Store().LoadAll("Mixed/../..", AssetKind::Any), IsEmpty());
}

// One malformed file and the error expected from it. Mention is a piece of text the message must
// contain besides the file's path, so that an author learns what to mend.
struct BrokenAsset {
  const char* Name;
  const char* File;  // below Game/Resources
  const char* Text;
  AssetKind Kind;
  const char* Mention;
};
// GoogleTest finds this overload by the argument's namespace and prints the case name with it;
// without it a failure would show the struct's raw bytes.
void PrintTo(const BrokenAsset& param, std::ostream* out) { *out << param.Name; }

// Each case breaks one rule of its format. BadJson is asked for as Any, so a parse error has to
// surface without a definite kind too. The last case gives five numbers where a vector holds four.
const BrokenAsset BrokenAssets[] = {
    {"UnknownType", "Data/Bad.asset.json", R"({"type": "Ghost", "fields": {}})", AssetKind::DataAsset, "Ghost"},
    {"NoType", "Data/Bad.asset.json", R"({"fields": {"lives": 1}})", AssetKind::DataAsset, "\"type\""},
    {"UnknownField", "Data/Bad.asset.json", R"({"type": "Tuning", "fields": {"livez": 1}})", AssetKind::DataAsset,
     "unknown field \"livez\""},
    {"UnknownTopLevelKey", "Data/Bad.asset.json", R"({"type": "Tuning", "notes": "x"})", AssetKind::DataAsset, "notes"},
    {"WrongFieldType", "Data/Bad.asset.json", R"({"type": "Tuning", "fields": {"lives": "many"}})",
     AssetKind::DataAsset, "lives"},
    {"FieldsNotAnObject", "Data/Bad.asset.json", R"({"type": "Tuning", "fields": [1]})", AssetKind::DataAsset,
     "fields"},
    {"BadJson", "Data/Bad.asset.json", R"({"type": )", AssetKind::Any, "not valid JSON"},
    {"TemplateNotAnObject", "Ui/Bad.prefab.json", R"([{"name": "Bad"}])", AssetKind::Template, "template"},
    {"MaterialUnknownKey", "Materials/Bad.mat.json", R"({"shader": "Unlit", "colour": 1})", AssetKind::Material,
     "colour"},
    {"MaterialLongProperty", "Materials/Bad.mat.json", R"({"properties": {"_Tint": [1, 2, 3, 4, 5]}})",
     AssetKind::Material, "_Tint"},
};

class BrokenAssetTest : public ResourceStoreTest, public testing::WithParamInterface<BrokenAsset> {};

// Runs once per table row, with the fixture's content tree already in place beside the broken
// file.
TEST_P(BrokenAssetTest, AMalformedAuthoredAssetRaisesAnErrorNamingItsFile) {
  const BrokenAsset& param = GetParam();
  Content.Write(std::string("Game/Resources/") + param.File, param.Text);
  std::string path = param.File;
  // Cuts at the first dot, turning "Data/Bad.asset.json" into the load path "Data/Bad". A table
  // entry with a dot in its folder name would be cut too early.
  path = path.substr(0, path.find('.'));
  // The second round makes sure that a failed load is not remembered as a missing or finished
  // asset: it has to raise the same error again.
  for (int attempt = 0; attempt < 2; ++attempt) {
    SCOPED_TRACE(attempt == 0 ? "first load" : "second load");
    try {
      Store().Load(path, param.Kind);
      // Reached only when Load returns. An exception of another type passes the handler below and
      // fails the test as well.
      ADD_FAILURE() << "the asset loaded";
    } catch (const AuthoringError& error) {
      EXPECT_THAT(error.what(), HasSubstr((Store().Root() / param.File).string()));
      EXPECT_THAT(error.what(), HasSubstr(param.Mention));
    }
  }
  const std::string folder = path.substr(0, path.find('/'));
  // One broken file fails the whole folder; LoadAll does not leave it out and return the rest.
  EXPECT_THROW(Store().LoadAll(folder, AssetKind::Any), AuthoringError);
}

// The case names become part of the test names, so they must be unique and use only letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Files, BrokenAssetTest, testing::ValuesIn(BrokenAssets),
                         [](const auto& info) { return std::string(info.param.Name); });

// An overlay's answer stands, a null one too; without one the folder answers, and LoadAll reads
// the folder alone.
TEST_F(ResourceStoreTest, AnOverlayAnswersBeforeTheFolderForThePathsItHolds) {
  const auto updated = std::make_shared<engine::TextAsset>();
  updated->SetBytes("print('updated')\n");
  const std::shared_ptr<Asset> replacement = updated;
  // The result has three meanings: nullopt passes the question on to the folder, a null pointer
  // says the asset does not exist, and any other pointer is the answer. The lambda captures by
  // reference, so replacement has to outlive the loads it answers.
  Store().SetOverlay([&](std::string_view path, AssetKind kind) -> std::optional<std::shared_ptr<Asset>> {
    if (path == "Text/LuaFiles/main.lua") return kind == AssetKind::Sprite ? nullptr : replacement;
    return std::nullopt;
  });
  EXPECT_EQ(Store().Load("Text/LuaFiles/main.lua", AssetKind::Text), replacement);
  EXPECT_EQ(Store().Load("Text/LuaFiles/main.lua", AssetKind::Any), replacement);
  EXPECT_EQ(Store().Load("Text/LuaFiles/main.lua", AssetKind::Sprite), nullptr);
  EXPECT_EQ(Store().Load<engine::TextAsset>("Text/LuaFiles/config.lua")->Bytes(), std::string("\x01\x00\x02", 3));
  const auto all = Store().LoadAll("Text/LuaFiles", AssetKind::Text);
  ASSERT_THAT(NamesOf(all), ElementsAre("config.lua:TextAsset", "main.lua:TextAsset"));
  // Files come in name order, so index 1 is main.lua. Its text is the one from disk, which shows
  // that the overlay was not asked.
  EXPECT_EQ(std::static_pointer_cast<engine::TextAsset>(all[1])->Text(), "print('hi')\n");
}

// The last member of a StoreRequest is true for LoadAll and false for Load. Paths are recorded as
// given, "../Secret" included, and a repeated load is recorded again even though the asset is
// already held. ElementsAre compares the complete list, so starting the engine must not leave
// requests of its own.
TEST_F(ResourceStoreTest, RequestsRecordWhatWasAskedWhetherOrNotItWasFound) {
  Store().Load<engine::TextAsset>("Text/LuaFiles/main.lua");
  Store().Load("Nowhere", AssetKind::Sprite);
  Store().Load("../Secret", AssetKind::Text);
  Store().LoadAll("Images", AssetKind::Any);
  Store().LoadAll("Missing", AssetKind::Font);
  Store().Load<engine::TextAsset>("Text/LuaFiles/main.lua");
  EXPECT_THAT(
      Store().Requests(),
      ElementsAre(StoreRequest{"Text/LuaFiles/main.lua", AssetKind::Text, false},
                  StoreRequest{"Nowhere", AssetKind::Sprite, false}, StoreRequest{"../Secret", AssetKind::Text, false},
                  StoreRequest{"Images", AssetKind::Any, true}, StoreRequest{"Missing", AssetKind::Font, true},
                  StoreRequest{"Text/LuaFiles/main.lua", AssetKind::Text, false}));
}

}  // namespace

namespace {

// Sizes about the 64 KiB piece a file of unknown size is read by, and a file at its limit.
TEST(ReadBinaryFileTest, AFileOfAnySizeIsReadWholeAndOneOverItsLimitIsRefused) {
  const auto file = std::filesystem::path(testing::TempDir()) / "read-binary-file.bin";
  // 65535, 65536 and 65537 lie just below, at and just above one piece, and 200000 needs several.
  for (const std::size_t size : {0, 1, 1000, 65535, 65536, 65537, 200000}) {
    std::string bytes(size, '\0');
    // Neighbouring bytes differ by 7, so a piece that is shifted or read twice shows up in the
    // comparison, which a file of equal bytes would hide.
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 7);
    // The stream is a temporary that closes at the end of the statement, so the bytes are on file
    // before the reads below. Opening it also truncates what the previous size left.
    std::ofstream(file, std::ios::binary) << bytes;
    EXPECT_EQ(engine::ReadBinaryFile(file), bytes) << size << " bytes";
    EXPECT_EQ(engine::ReadBinaryFile(file, size), bytes) << size << " bytes at the limit";
    // Size 0 is left out because 0 - 1 wraps to the largest std::size_t, which would be no limit
    // at all.
    if (size > 0) EXPECT_THROW(engine::ReadBinaryFile(file, size - 1), AuthoringError) << size << " bytes";
  }
  std::filesystem::remove(file);
}

}  // namespace
