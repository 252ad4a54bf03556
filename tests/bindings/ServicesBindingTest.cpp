// The game services as a script reaches them: found on the root's object, initialised and used
// from Lua, and a Lua class on a pooled object answering the pool's messages and a script's.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/Game.h"
#include "lua/LuaHost.h"
#include "platform/engine/AudioSource.h"
#include "services/AudioSystem.h"
#include "services/LanguageSystem.h"
#include "services/PoolSystem.h"
#include "services/SaveSystem.h"
#include "support/SoundFiles.h"

namespace {

// Drives the audio, save, language and pool services from Lua and records what the scripts observe
// in a shared journal, which C++ then compares. The service components sit on a child of the
// published root, and each Find call depends on that root being published. Pooled objects come
// from a template whose LuaMono names the Spark class below, so messages sent to the object end up
// as calls on that class. Spark answers OnSpawn, noting whether its object is active, and has no
// function for other messages.
constexpr const char* PooledClass = R"(
local Spark = {}
Spark.__index = Spark
function Spark.new() return setmetatable({}, Spark) end
function Spark:OnSpawn() journal[#journal + 1] = 'spawn ' .. tostring(self.gameObject.activeSelf) end
return Spark
)";

class ServicesBindingTest : public LuaHostTest {
 protected:
  void SetUp() override {
    // At 8000 samples a second, 800 samples last 0.1 s, the clip length the script reads back.
    Content.Write("Game/Resources/Audio/coin.wav", SoundFileBytes(SoundFormat::Wav16, 1, 8000, Square(800, 1, 0.5f)));
    PackageFixture("main");
    PackageFixture("root");
    PackageModule("Spark", PooledClass);
    Content.WriteJson(
        "Game/Resources/Texts.asset.json",
        {{"type", "LanguageList"}, {"fields", {{"list", {{{"ID", 7}, {"English", "Coins"}, {"Chinese", "金币"}}}}}}});
    // FilePath ties the template to the packaged Spark module, so an object spawned from it gets
    // its own instance of that Lua class.
    Content.WriteJson(
        "Game/Resources/UI/Spark.prefab.json",
        {{"name", "Spark"}, {"components", {{{"type", "LuaMono"}, {"fields", {{"FilePath", "Spark"}}}}}}});
    engine::EngineSettings settings;
    // The regional code zh-TW must be mapped to one of the game's languages; the script reads
    // languageId 1.
    settings.Language = "zh-TW";
    StartHost(settings);
    auto& root = engine::SceneObject::Create("Game");
    host::Game::I = &root.AddComponent<host::Game>();
    auto& services = engine::SceneObject::Create("Services", &root);
    Audio = &services.AddComponent<host::AudioSystem>();
    services.AddComponent<host::PoolSystem>();
    services.AddComponent<host::SaveSystem>();
    services.AddComponent<host::LanguageSystem>();
    SendStartPlay();
    // Drops entries that the start-up scripts may have written, so the tests can compare the whole
    // journal.
    ClearLuaJournal();
  }
  host::AudioSystem* Audio = nullptr;
};

TEST_F(ServicesBindingTest, AScriptFindsEachSystemBelowTheRootAndUsesIt) {
  // SaveMap is nil until Load has run, so Load must come before the write to soundEnable. Only
  // that value is changed, and musicEnable appears in the saved text with its default of true.
  Run(R"(
    local audio = host.AudioSystem.Find()
    audio:Initialize()
    audio:PlaySound('coin', false, 0.5, false)
    local save = host.SaveSystem.Find()
    assert(save.SaveMap == nil)
    save:Load()
    save.SaveMap.soundEnable.Value = false
    save:Save()
    local language = host.LanguageSystem.Find()
    language:Initialize()
    journal[#journal + 1] = 'language ' .. language.languageId .. ' "' .. host.LanguageSystem.GetMessage(3) .. '"'
    local row = host.Resources.Load('Texts', 'DataAsset').list[1]
    journal[#journal + 1] = row.ID .. ' ' .. row.English .. ' ' .. row.Chinese
    journal[#journal + 1] = 'coin playing ' .. tostring(audio:SoundChannel('coin').isPlaying)
    journal[#journal + 1] = 'clip ' .. audio:SoundChannel('coin').clip.name .. ' ' .. audio:SoundChannel('coin').clip.length
    journal[#journal + 1] = save:GetSaveMapString()
  )");
  EXPECT_THAT(LuaJournal(),
              testing::ElementsAre("language 1 \"\"", "7 Coins 金币", "coin playing true", "clip coin 0.1",
                                   R"({"musicEnable":{"value":true},"soundEnable":{"value":false}})"));
  // The third argument of PlaySound is the volume, and it arrives at the channel unchanged.
  EXPECT_EQ(Audio->SoundChannel("coin")->Volume(), 0.5f);
}

TEST_F(ServicesBindingTest, ALuaClassAnswersThePoolsMessagesByItsFunctions) {
  Run(R"(
    local pools = host.PoolSystem.Find()
    local spark = pools:Spawn('Spark')
    journal[#journal + 1] = spark.name
    pools:Recycle(spark)
  )");
  // Spawn sends OnSpawn before it returns, so that entry precedes the name, and the object is
  // already active by then.
  EXPECT_THAT(LuaJournal(), testing::ElementsAre("spawn true", "Spark"));
  // The pool sends OnRecycle too. A class without that function produces a logged error, not a Lua
  // error, so the chunk still runs to its end.
  EXPECT_THAT(Log.Lines(), testing::Contains("[error] SendMessage OnRecycle has no receiver on \"Spark\""))
      << "the class has no OnRecycle";
  host::Game::I = nullptr;
  EXPECT_TRUE(RunAs<bool>("return host.PoolSystem.Find() == nil")) << "no root published, no system found";
}

TEST_F(ServicesBindingTest, AScriptSendsAMessageToTheLuaClassOfAnObject) {
  Run(R"(
    local spark = host.PoolSystem.Find():Spawn('Spark')
    spark:SendMessage('OnSpawn')
    spark:SendMessage('Missing', host.SendMessageOptions.DontRequireReceiver)
    spark:SendMessage('Missing')
  )");
  // The first entry comes from the pool's own message and the second from the explicit
  // SendMessage.
  EXPECT_THAT(LuaJournal(), testing::ElementsAre("spawn true", "spawn true"));
  // Missing is sent twice, but DontRequireReceiver silences the first, which leaves one line in
  // the log.
  EXPECT_EQ(std::ranges::count(Log.Lines(), "[error] SendMessage Missing has no receiver on \"Spark\""), 1)
      << "only the message that requires a receiver misses one";
}

}  // namespace
