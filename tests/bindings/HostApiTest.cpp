// The host classes of the scripts' own API, called from Lua: device classification, the file
// helpers, level data files, the transform helpers, the Lua system's and LuaMono's members, and
// how their failures reach Lua.
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "lua/LuaHost.h"
#include "platform/engine/Engine.h"
#include "update/IOHelpLua.h"

namespace {

using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using testing::StartsWith;

// Calls the host's script API from Lua chunks and checks the outcome where it lands: in returned
// values, files on disk, log lines, scene objects or the text of a Lua error. Set-up packages the
// fixture scripts, starts the host and sends the start-play message, so the chunks run in a host
// that is already going. Tests that need objects create them in C++ or load them from JSON, and
// Lua then finds them by path or receives them as globals. Globals set by one chunk stay available
// to later chunks of the same test, which is how state passes between steps.
class HostApiTest : public LuaHostTest {
 protected:
  void SetUp() override {
    PackageFixture("main");
    PackageFixture("root");
    PackageFixture("args.Recorder", "Recorder.lua");
    StartHost();
    SendStartPlay();
  }
  // Reads in binary mode so that zero bytes, byte order marks and line ends are compared exactly
  // as stored.
  static std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }
  std::filesystem::path LevelFolder(int lv) const {
    return Content.Root() / "Game/Resources/Text" / ("Lv" + std::to_string(lv));
  }
  // Keeps the order of logging and drops other levels, so a test can check a whole sequence of
  // messages.
  std::vector<std::string> InfoLines() const {
    std::vector<std::string> lines;
    for (const auto& entry : Log.Entries())
      if (entry.Level == engine::LogLevel::Info) lines.push_back(entry.Text);
    return lines;
  }
};

TEST_F(HostApiTest, LevelPathsEndInTheLevelFolder) {
  const std::string root = (Engine().Application.DataPath / "Game/Resources/Text").string();
  EXPECT_EQ(RunAs<std::string>("return host.IOHelpLua.GetFullPath()"), root);
  EXPECT_EQ(RunAs<std::string>("return host.IOHelpLua.GetLVFullPath(3)"), root + "/Lv3");
  // The number goes into the folder name as it is: there is no range check, and -1 gives Lv-1.
  EXPECT_EQ(RunAs<std::string>("return host.IOHelpLua.GetLVFullPath(-1)"), root + "/Lv-1");
}

TEST_F(HostApiTest, CreateLevelDatasWritesTheLevelFileBetweenItsTwoLogLines) {
  std::filesystem::create_directories(LevelFolder(2));
  // The old content starts with a byte order mark and belongs to the file about to be replaced. An
  // exact comparison afterwards shows that neither the mark nor any of the old text survives.
  Content.Write("Game/Resources/Text/Lv2/datas.txt", "\xEF\xBB\xBFold and longer text");
  // Start-up may have logged lines of its own; clearing them leaves just the lines of the call
  // under test.
  Log.Clear();
  Run("host.IOHelpLua.CreateLevelDatas(2, '{\"coins\": 3, \"名\": 1}')");

  EXPECT_EQ(ReadBytes(LevelFolder(2) / "datas.txt"), "{\"coins\": 3, \"名\": 1}");
  EXPECT_THAT(InfoLines(), ElementsAre("开始写入", "写入完成了"));
  // The game's level-data loader reads what the level editor wrote.
  EXPECT_EQ(RunAs<std::string>("return host.Factorys.LoadLuaDatas(2)"), "{\"coins\": 3, \"名\": 1}");
}

TEST_F(HostApiTest, CreateLevelDatasForAMissingFolderFailsAfterTheFirstLineAndWritesNothing) {
  Log.Clear();
  // The opening line is logged before the file is opened, so a failure leaves that line without
  // its closing partner. The missing level folder is not created on the way.
  EXPECT_THAT(ErrorOf("host.IOHelpLua.CreateLevelDatas(9, 'level nine')"), HasSubstr("host error: "));
  EXPECT_FALSE(std::filesystem::exists(LevelFolder(9)));
  EXPECT_THAT(InfoLines(), ElementsAre("开始写入"));
}

TEST_F(HostApiTest, DeviceClassificationComparesWithTheDeviceEnumeration) {
  EXPECT_TRUE(RunAs<bool>("return host.Differences.GetDevice() == host.Device.ANDROID_PHONE"));
  EXPECT_TRUE(
      RunAs<bool>("return host.Differences.Android() and not host.Differences.IOS() and not host.Differences.Pad() "
                  "and not host.Differences.Ediotr()"));
  // NULL is a macro in C++ but an ordinary name in Lua, so scripts must find the value under
  // exactly that name, with no NULL_ beside it.
  EXPECT_TRUE(RunAs<bool>("return host.Device.NULL == 0 and host.Device.NULL_ == nil"));
  EXPECT_THAT(ErrorOf("host.Device.IOS_PAD = 5"), HasSubstr("Device has no writable static member 'IOS_PAD'"));
}

TEST_F(HostApiTest, TheTwelveFileHelpersWorkOnTheFileSystem) {
  const std::string folder = (Content.Root() / "files").string();
  SetGlobal("folder", folder);
  // Later calls depend on the earlier ones: b.txt becomes renamed.txt before the copies are made,
  // and FileChangeName keeps the extension. Both copies go to sibling folders, so they do not
  // count towards the size of this one. None of the files starts with a byte order mark, so the
  // two removal calls must leave the contents as they are.
  Run(R"(
    local IO = host.IOHelper
    IO.CreateDir(folder)
    IO.CreateText(folder .. '/a.txt', 'alpha')
    IO.CreateFileByStream(folder .. '/b.txt', 'beta')
    IO.CreateFileByStream2(folder .. '/c.bin', 'by\0tes')
    IO.FileChangeName(folder .. '/b.txt', 'renamed')
    IO.DirectoryCopy(folder, folder .. '-copy', '.bak')
    IO.DirectoryCopy2(folder, folder .. '-mirror', true, false)
    IO.RemoveBoomFileOne(folder .. '/a.txt')
    IO.RemoveBoomFiles(folder))");
  // The sum is alpha (5 bytes), beta (4) and the binary text (6, counting its zero byte), 15 in
  // total.
  EXPECT_EQ(RunAs<std::int64_t>("return host.IOHelper.GetDirectorySize(folder)"), 5 + 4 + 6);
  EXPECT_EQ(RunAs<std::string>("return host.IOHelper.GetFileName(folder .. '/renamed.txt')"), "renamed");
  // Matches a.txt and renamed.txt; c.bin falls outside the pattern.
  EXPECT_EQ(RunAs<std::int64_t>("return #host.IOHelper.GetAllFilePaths(folder, '*.txt')"), 2);
  // The extra extension is appended to the full name, giving c.bin.bak. The explicit length 6 is
  // needed because a plain C string would end at the zero byte.
  EXPECT_EQ(ReadBytes(folder + "-copy/c.bin.bak"), std::string("by\0tes", 6));
  EXPECT_TRUE(std::filesystem::exists(folder + "-mirror/renamed.txt"));
}

TEST_F(HostApiTest, TransformHelpersAreMethodsOfEveryTransform) {
  auto& parent = engine::SceneObject::Create("Parent");
  // A position other than zero, so that LocalReset has something visible to undo.
  engine::SceneObject::Create("First", &parent).GetTransform().LocalPosition = {1, 2, 3};
  // The last argument gives this object a rect, which First lacks; GetRect therefore returns nil
  // for First and a rect for Panel.
  engine::SceneObject::Create("Panel", &parent, true);
  // GetChildArray comes back as a Lua list counted from 1, while GetChild counts from 0, so
  // GetChild(1) is Panel. The rawequal check demands that LocalReset return the very same Lua
  // object, which is what lets calls be chained.
  EXPECT_EQ(RunAs<std::string>(R"(
    local parent = host.SceneObject.Find('Parent').transform
    local names = {}
    for i, child in ipairs(parent:GetChildArray()) do names[i] = child.gameObject.name end
    local first = parent:GetChild(0)
    local reset = first:LocalReset()
    return table.concat(names, ',') .. ' ' .. tostring(rawequal(reset, first)) .. ' ' .. tostring(first.localPosition)
      .. ' ' .. tostring(first:GetRect()) .. ' ' .. parent:GetChild(1):GetRect().gameObject.name)"),
            "First,Panel true (0.00, 0.00, 0.00) nil Panel");
}

TEST_F(HostApiTest, AWriteOfTransformPositionCopiesTheValue) {
  auto& parent = engine::SceneObject::Create("Parent");
  parent.GetTransform().LocalPosition = {10, 0, 0};
  parent.GetTransform().LocalScale = {2, 2, 2};
  auto& child = engine::SceneObject::Create("Child", &parent);
  Run(R"(
    local child = host.SceneObject.Find('Parent/Child').transform
    local p = host.Vector3.new(14, 2, 0)
    child.position = p
    p.x = 100)");
  // The world position is converted through the parent: (14 - 10) / 2 = 2 and (2 - 0) / 2 = 1.
  // Setting p.x to 100 afterwards changes the script's vector alone.
  EXPECT_EQ(child.GetTransform().LocalPosition, (engine::Vector3{2, 1, 0}));
  EXPECT_EQ(RunAs<std::string>("return tostring(host.SceneObject.Find('Parent/Child').transform.position)"),
            "(14.00, 2.00, 0.00)");
}

TEST_F(HostApiTest, LuaSetsTheConstructorArgumentsOfAComponentNotYetAwake) {
  auto& holder = engine::SceneObject::Create("Holder");
  // Must come before AddComponent: on an active object the component would wake at once, before
  // FilePath and Args are set.
  holder.SetActive(false);
  holder.AddComponent<host::LuaMono>();
  SetGlobal("holderMono", luabridge::MakeHostObject(*holder.GetComponent<host::LuaMono>()));
  Run(R"(
    local A, T = host.LuaArg, host.ArgTypes
    holderMono.FilePath = 'args.Recorder'
    holderMono.Args = { A.new(T.Int, '5'), A.new(T.String, 'abc') })");
  EXPECT_EQ(RunAs<std::int64_t>("return #holderMono.Args"), 2);
  // Activation wakes the component, which then builds its Lua table from the path and arguments
  // given above.
  holder.SetActive(true);
  // The Int argument '5' joins as 5; had it been converted to a float, Lua would print 5.0.
  EXPECT_EQ(RunAs<std::string>("local args = holderMono.TableIns.args return args[1] .. args[2]"), "5abc");
  // The same conversion called directly: the text 'True', with a capital, becomes the Lua boolean
  // true.
  EXPECT_EQ(RunAs<std::string>(R"(
    local A, T = host.LuaArg, host.ArgTypes
    local values = host.LuaSystem.GetAllChange({ A.new(T.Float, '0.5'), A.new(T.Boolean, 'True') }, 'Other')
    return tostring(values[1]) .. ' ' .. tostring(values[2]))"),
            "0.5 true");
}

TEST_F(HostApiTest, TheEnvironmentIsReadableAndAWriteMayOnlyKeepIt) {
  EXPECT_EQ(RunAs<std::int64_t>("return host.LuaSystem.LuaEnv:DoString('return 40 + 2')[1]"), 42);
  // Writing back the same environment is accepted, which lets a script assign the member without
  // harm; any real change is refused below.
  Run("host.LuaSystem.LuaEnv = host.LuaSystem.LuaEnv  host.LuaSystem.LuaEnv:Tick()");
  EXPECT_THAT(ErrorOf("host.LuaSystem.LuaEnv = nil"),
              HasSubstr("The Lua environment cannot be replaced or released from Lua while Lua runs in it"));
  // The refused write must leave the environment in place, since the chunk that tried it was
  // running inside it.
  EXPECT_TRUE(host::LuaSystem::LuaEnv());
}

TEST_F(HostApiTest, FailuresReachLuaAsLuaErrors) {
  struct Case {
    const char* Chunk;
    const char* Message;
  };
  // Wrong argument types are reported in Lua's own "bad argument" form, with position and function
  // name. Failures raised inside the host carry the prefix "host error: ". The last chunk hangs
  // each new object below the previous one, so it stops at the nesting limit long before its loop
  // ends.
  const Case cases[] = {
      {"host.IOHelpLua.GetLVFullPath('three')", "bad argument #1 to 'GetLVFullPath' (number expected, got string)"},
      {"host.IOHelper.GetDirectorySize()", "bad argument #1 to 'GetDirectorySize' (string expected, got no value)"},
      {"host.SceneObject.Find('Lua').transform:GetChild(5)", "host error: \"Lua\" has no child 5; it has 0"},
      {"host.Object.Instantiate(host.SceneObject.Find('Lua'))", "host error: Only a template can be instantiated"},
      {"host.LuaSystem.ChangeTable('x')", "host error: Wait realize."},
      {"local last = nil for i = 1, 100000 do last = host.SceneObject.Create('link', last) end",
       "host error: \"link\" cannot go below \"link\": objects nest at most 100 levels deep"},
  };
  for (const auto& item : cases) {
    // Names the chunk in a failure message, as the cases share one assertion.
    SCOPED_TRACE(item.Chunk);
    EXPECT_THAT(ErrorOf(item.Chunk), HasSubstr(item.Message));
  }
}

TEST_F(HostApiTest, AScriptLoadsASceneOfTheBuild) {
  Content.WriteJson("Game/Scenes/SceneList.json", {{"scenes", {"Level"}}});
  Content.WriteJson("Game/Scenes/Level.scene.json", {{"objects", {{{"name", "Ground"}}}}});
  EXPECT_EQ(RunAs<std::string>("return table.concat(host.SceneManager.BuildList(), ',')"), "Level");
  EXPECT_THAT(ErrorOf("host.SceneManager.LoadScene('Nowhere')"), HasSubstr("host error: Scene \"Nowhere\" not found"));
  Run("host.SceneManager.LoadScene('Level')");
  // The scene is looked up after a frame has been stepped, not straight after the LoadScene call.
  StepFrames(1);
  EXPECT_NE(engine::SceneObject::Find("Ground"), nullptr);
}

TEST_F(HostApiTest, ADestroyedObjectIsALuaErrorNeverACrash) {
  // The names are globals on purpose: the Lua references must outlive the object, so that later
  // chunks can use them once it is gone.
  Run("gone = host.SceneObject.Create('Gone') goneTransform = gone.transform host.Object.Destroy(gone)");
  StepFrames(1);
  EXPECT_THAT(ErrorOf("return gone.name"), HasSubstr("the object has been destroyed"));
  EXPECT_THAT(ErrorOf("return goneTransform.position"), HasSubstr("the object has been destroyed"));
  // Destroying the object a second time is an error as well, not a silent no-op.
  EXPECT_THAT(ErrorOf("host.Object.Destroy(gone)"), HasSubstr("the object has been destroyed"));
}

TEST_F(HostApiTest, ASpriteRendererAndACameraAreSteeredFromLua) {
  LoadScene({nlohmann::json::object(
      {{"name", "Stage"},
       {"components",
        {{{"type", "SpriteRenderer"}, {"fields", {{"flipX", true}, {"color", "#FF0000"}, {"sortingOrder", 2}}}},
         {{"type", "Camera"}, {"fields", {{"orthographicSize", 3}}}}}}})});
  Run(R"(
    local stage = host.SceneObject.Find('Stage')
    sprite = stage:GetComponent('SpriteRenderer')
    camera = stage:GetComponent('Camera'))");
  // flipY is not authored and must read as false, while the authored #FF0000 must equal the named
  // red.
  EXPECT_TRUE(
      RunAs<bool>("return sprite.flipX and not sprite.flipY and sprite.color == host.Color.red "
                  "and sprite.sortingOrder == 2 and camera.orthographicSize == 3"));
  Run("sprite.flipY = true sprite.color = host.Color.green camera.orthographicSize = 6 "
      "camera.backgroundColor = host.Color.blue");
  EXPECT_TRUE(
      RunAs<bool>("return sprite.flipY and sprite.color == host.Color.green "
                  "and camera.orthographicSize == 6 and camera.backgroundColor == host.Color.blue"));
}

TEST_F(HostApiTest, StandInComponentsKeepTheirAuthoredStateAndReportItToLua) {
  LoadScene({nlohmann::json::object(
      {{"name", "Stage"},
       {"components",
        {{{"type", "SkinnedMeshRenderer"}, {"fields", {{"sortingOrder", 3}, {"updateWhenOffscreen", true}}}},
         {{"type", "Light"}, {"fields", {{"type", "Spot"}, {"color", "#FF0000"}, {"intensity", 2}}}},
         {{"type", "ParticleSystem"}, {"fields", {{"duration", 0.05}, {"loop", false}}}},
         {{"type", "VisualEffect"}, {"fields", {{"effectMode", "Sepia"}, {"effectFactor", 3}}}}}}})});
  Run(R"(
    local stage = host.SceneObject.Find('Stage')
    renderer = stage:GetComponent('SkinnedMeshRenderer')
    light = stage:GetComponent('Light')
    particles = stage:GetComponent('ParticleSystem')
    effect = stage:GetComponent('VisualEffect'))");
  // Only index 2 is set, so index 1 reports a weight of 0.0. isVisible is true without having been
  // authored.
  EXPECT_EQ(RunAs<std::string>(R"(
    renderer:SetBlendShapeWeight(2, 0.5)
    return renderer.sortingOrder .. ' ' .. tostring(renderer.updateWhenOffscreen) .. ' ' .. tostring(renderer.isVisible)
      .. ' ' .. renderer:GetBlendShapeWeight(2) .. ' ' .. renderer:GetBlendShapeWeight(1))"),
            "3 true true 0.5 0.0");
  EXPECT_TRUE(RunAs<bool>(
      "return light.type == host.LightType.Spot and light.color == host.Color.red and light.intensity == 2"));
  // Out-of-range factors are limited rather than refused: the authored effectFactor 3 reads as 1,
  // and blurFactor -1 becomes 0.
  EXPECT_TRUE(
      RunAs<bool>("effect.blurFactor = -1 return effect.effectMode == host.EffectMode.Sepia "
                  "and effect.effectFactor == 1 and effect.blurFactor == 0"));
  // Played on awake, it stops after its one cycle of 0.05 s; emitted particles stay until cleared.
  Run("particles:Emit(4)");
  EXPECT_TRUE(RunAs<bool>("return particles.isPlaying and particles.particleCount == 4"));
  // The frames must add up to more than the 0.05 s cycle. The system then stops by itself, yet the
  // count stays at 4.
  StepFrames(4);
  EXPECT_TRUE(RunAs<bool>("return particles.isStopped and particles.particleCount == 4"));
  EXPECT_THAT(ErrorOf("particles:Emit(-1)"), HasSubstr("host error: Cannot emit -1 particles"));
  EXPECT_THAT(ErrorOf("renderer:SetBlendShapeWeight(256, 1)"), HasSubstr("host error: No blend shape 256"));
}

}  // namespace
