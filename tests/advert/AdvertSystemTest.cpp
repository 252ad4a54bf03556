/*
 * Plays ads against a scripted ad network and checks the log lines, the state visible from Lua and
 * the number of load requests that result. A typical test starts the game with a script, steps
 * frames until a known line appears, clears the log, triggers a play from Lua and compares what
 * was logged from then on. Clearing matters because StepUntil returns at once when the awaited
 * text is already in the log. Expected lines are mostly compared whole, so their spacing and
 * spelling must match what is logged. The last suite needs no game and calls the facade directly.
 */
#include <gmock/gmock.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "AdvertGame.h"
#include "platform/engine/Engine.h"

namespace {

using engine::LogLevel;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::HasSubstr;
using Lines = std::vector<std::string>;

Lines Concat(std::initializer_list<Lines> parts) {
  Lines all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

class AdvertSystemTest : public AdvertGameTest {};

TEST_F(AdvertSystemTest, TheFirstInitOnAnAndroidPhoneStartsTheThreeUnitsWithOneGameId) {
  StartAds();
  const Lines lines = LinesFrom("android detect!");
  ASSERT_GE(lines.size(), 4u);
  EXPECT_THAT(Lines(lines.begin(), lines.begin() + 4),
              ElementsAre("android detect!", "deivce is ANDROID_PHONE", "CurAdver is NULL !!!!", "AdvertSystem init"));
  // One entry for each of the three units: each starts the initialisation itself, with the shared
  // game id.
  EXPECT_THAT(Network().InitialisationGameIds(), ElementsAre("1000002", "1000002", "1000002"));
  EXPECT_EQ(Adverts().CurAdvert.Get(), Adverts().Owner().GetComponent<host::MediationAdvert>());
  EXPECT_FALSE(Provider().ad) << "no ad object before the services core is up";
  StepUntil("Ad 3 loaded");
  // Nothing else may be logged between the three loads, as the list runs from the first load line
  // to the end of the log.
  EXPECT_THAT(LinesFrom("Ad loaded"), ElementsAre("Ad loaded", "Ad  2 loaded", "Ad 3 loaded"));
}

TEST_F(AdvertSystemTest, TheIdentifiersFollowThePlatformAndTheAndroidChannel) {
  struct Case {
    std::string Name;
    std::string Channel;
    engine::RuntimePlatform Platform;
    std::string Detected, DeviceLine, GameId, Unit1, Unit2, Unit3;
  };
  const std::vector<Case> cases{
      {"Google", "Google", engine::RuntimePlatform::Android, "android detect!", "deivce is ANDROID_PHONE", "1000002",
       "Int_Start_Android", "Interstitial_Android", "Rewarded_Android"},
      {"Amazon keeps the defaults", "Amazon", engine::RuntimePlatform::Android, "android detect!",
       "deivce is ANDROID_PHONE", "1000001", "int_Android_start", "Interstitial_Android", "Rewarded_Android"},
      {"no channel keeps the defaults", "Null", engine::RuntimePlatform::Android, "android detect!",
       "deivce is ANDROID_PHONE", "1000001", "int_Android_start", "Interstitial_Android", "Rewarded_Android"},
      {"iOS", "Google", engine::RuntimePlatform::IPhonePlayer, "ios detect!", "deivce is IOS_PHONE", "1000003",
       "Int_start_IOS", "Interstitial_iOS", "Rewarded_iOS"},
  };
  for (const auto& item : cases) {
    SCOPED_TRACE(item.Name);
    // The channel has to be in the build settings before StartAds loads the game.
    BuildSettings["fields"]["androidChannel"] = item.Channel;
    engine::EngineSettings settings;
    settings.Platform = item.Platform;
    StartAds("{}", settings);
    const Lines lines = LinesFrom(item.Detected);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[1], item.DeviceLine);
    const host::MediationAdvert& provider = Provider();
    EXPECT_EQ(provider.gameId, item.GameId);
    EXPECT_EQ((Lines{provider.adUnitId, provider.adUnitId2, provider.adUnitId3_vedio}),
              (Lines{item.Unit1, item.Unit2, item.Unit3}));
    EXPECT_THAT(Network().InitialisationGameIds(), ElementsAre(item.GameId, item.GameId, item.GameId));
    // Each case starts an engine of its own, so this one has to be gone before the next pass.
    TearDownEngine();
  }
}

TEST_F(AdvertSystemTest, ALaterInitAttachesAnotherProviderAndTheFirstStillReacts) {
  StartAds(R"({"units": [{"id": "Rewarded_Android", "ads": [{"impression": null}]}]})");
  StepUntil("Ad 3 loaded");
  // Kept now, because the later Init calls make CurAdvert point to a new provider.
  auto& first = Provider();
  for (const char* call : {"Init", "Initialize"}) {
    SCOPED_TRACE(call);
    Log.Clear();
    RunLua(std::string("host.Game.I.advertSystem:") + call + "()");
    EXPECT_THAT(LinesFrom(), ElementsAre("android detect!", "deivce is ANDROID_PHONE", "AdvertSystem init"))
        << "the core is up: each unit of the new provider is set up at once, silently";
  }
  const auto& components = Adverts().Owner().Components();
  // The one from start-up plus one for each of the two calls above.
  EXPECT_EQ(std::count_if(components.begin(), components.end(),
                          [](const auto& c) { return dynamic_cast<host::MediationAdvert*>(c.get()); }),
            3);
  EXPECT_NE(Adverts().CurAdvert.Get(), &first);
  Log.Clear();
  first.AwardPlay();
  StepUntil("Ad 3 shown!");
  // The show is answered once, to the provider that was asked, but the impression reaches the
  // handlers of three providers with three units each: nine lines.
  EXPECT_EQ(LinesFrom(), Concat({{"Ad 3 shown!"}, ImpressionLines("Rewarded_Android", 3)}))
      << "three providers' handlers, one set of each";
}

TEST_F(AdvertSystemTest, TheFacadeForwardsInsertAwardToTheOrdinaryInterstitial) {
  StartAds();
  // One frame after the start no ad has loaded yet.
  EXPECT_EQ(LuaText("host.Game.I.advertSystem:InsertAwardReady()"), "false");
  StepUntil("Ad 3 loaded");
  for (const char* ready : {"InsertReady", "InsertAwardReady", "AwardReady"})
    EXPECT_EQ(LuaText(std::string("host.Game.I.advertSystem:") + ready + "()"), "true") << ready;
  // pcall turns the raised error into a result, and select(2, ...) skips its success flag to leave
  // the message.
  EXPECT_THAT(LuaText("select(2, pcall(host.Game.I.advertSystem.BannerReady, host.Game.I.advertSystem))"),
              HasSubstr("The method or operation is not implemented."));
  Log.Clear();
  RunLua("host.Game.I.advertSystem:InsertAwardPlay()");
  StepUntil("Ad 2 shown!");
  // The start interstitial must stay untouched: it is not shown here and is still ready below.
  EXPECT_FALSE(Log.Contains(LogLevel::Info, "Ad shown!"));
  EXPECT_EQ(LuaText("host.Game.I.advertSystem:InsertAwardReady()"), "false") << "a shown ad is no longer loaded";
  EXPECT_EQ(LuaText("host.Game.I.advertSystem:InsertReady()"), "true");

  Log.Clear();
  RunLua("host.Game.I.advertSystem:LoadAward()");
  EXPECT_THAT(LinesFrom(), ElementsAre("LoadAward by AdvertSystem"));
  EXPECT_EQ(Network().LoadRequests("Rewarded_Android"), 2u) << "the facade's LoadAward starts unit 3 again";
}

// Each unit shown to its close, clicked halfway: its own lines, then its own close handling.
struct UnitCase {
  std::string Play;
  std::string UnitId;
  // The expected lines before and after the three impression lines. The test waits for the last of
  // AfterImpressions, so that list must not be empty.
  Lines Shown, AfterImpressions;
  // Counts the load at start-up too, so 1 means no reload and 2 means one.
  std::size_t LoadsAfterClose;
};

// GoogleTest finds this overload by the argument's namespace and prints the short name instead of
// the object's bytes.
void PrintTo(const UnitCase& item, std::ostream* out) { *out << item.Play; }

class EachUnitTest : public AdvertGameTest, public testing::WithParamInterface<UnitCase> {};

TEST_P(EachUnitTest, LogsItsShowClickAndCloseAndHandlesItsClose) {
  const UnitCase& item = GetParam();
  StartAds(EveryUnit(R"([{"click": true, "impression": null}])"));
  StepUntil("Ad 3 loaded");
  RunLua("host.Game.I.luaSystem.whereCallIndex = 1");
  Log.Clear();
  RunLua("host.Game.I.advertSystem:" + item.Play + "()");
  StepUntil(item.AfterImpressions.back());
  EXPECT_EQ(LinesFrom(), Concat({item.Shown, ImpressionLines(item.UnitId), item.AfterImpressions}));
  EXPECT_EQ(Network().LoadRequests(item.UnitId), item.LoadsAfterClose)
      << "unit 1 is never loaded again; units 2 and 3 start again within the close";
}

// The three differ after the click: the first just closes, the second calls the lobby after its
// close, and the third gets its reward before its close.
INSTANTIATE_TEST_SUITE_P(
    Units, EachUnitTest,
    testing::Values(
        UnitCase{"InsertPlay", "Int_Start_Android", {"Ad shown!"}, {"Ad has been clicked", "Ad has closed"}, 1},
        UnitCase{"InsertAwardPlay",
                 "Interstitial_Android",
                 {"Ad 2 shown!"},
                 {"Ad 2 has been clicked", "Ad 2 has closed", "lua: lobby 1"},
                 2},
        UnitCase{
            "AwardPlay",
            "Rewarded_Android",
            {"Ad 3 shown!"},
            {"Ad  3 has been clicked", "Received 3 reward: type:coins; amount:1", "lua: reward 1", "Ad 3 has closed"},
            2}),
    [](const auto& info) { return info.param.Play; });

TEST_F(AdvertSystemTest, TheStartInterstitialRaisesTheFlagATenthOfASecondAfterItsClose) {
  StartAds();
  StepUntil("Ad loaded");
  RunLua("host.Game.I.advertSystem:InsertPlay()");
  StepUntil("Ad has closed");
  EXPECT_EQ(LuaText("host.Game.I.IsPlayInserSuccess"), "false") << "old in the frame of the close";
  // At 60 frames a second these 4 frames are about 0.067 s, short of the tenth of a second; the 2
  // after them bring it to 0.1 s.
  StepFrames(4);
  EXPECT_EQ(LuaText("host.Game.I.IsPlayInserSuccess"), "false");
  StepFrames(2);
  EXPECT_EQ(LuaText("host.Game.I.IsPlayInserSuccess"), "true");
  RunLua("host.Game.I.IsPlayInserSuccess = false");
  StepFrames(120);
  EXPECT_FALSE(TheGame().IsPlayInserSuccess) << "only the close raises it";
  EXPECT_EQ(LuaText("host.Game.I.advertSystem:InsertReady()"), "false");
  EXPECT_EQ(Network().LoadRequests("Int_Start_Android"), 1u);
}

// The parameter is true to destroy the provider's object and false to deactivate it.
class ProviderGoneTest : public AdvertGameTest, public testing::WithParamInterface<bool> {};

TEST_P(ProviderGoneTest, WithinTheTenthOfASecondTheFlagIsNeverRaised) {
  StartAds();
  StepUntil("Ad loaded");
  RunLua("host.Game.I.advertSystem:InsertPlay()");
  StepUntil("Ad has closed");
  if (GetParam())
    engine::SceneObject::Destroy(Adverts().Owner());
  else
    Adverts().Owner().SetActive(false);
  // Half a second, five times the delay after which the flag would be raised.
  StepFrames(30);
  EXPECT_FALSE(TheGame().IsPlayInserSuccess);
}

INSTANTIATE_TEST_SUITE_P(DestroyedOrDeactivated, ProviderGoneTest, testing::Bool(),
                         [](const auto& info) { return info.param ? "Destroyed" : "Deactivated"; });

struct RewardCase {
  std::string Reward;
  Lines AfterImpressions;
  std::string Rewards;
};

// The type and amount must match the rewardType and rewardAmount in the script that RewardTest
// writes.
const Lines GemsReward{"Received 3 reward: type:gems; amount:5", "lua: reward 1"};

void PrintTo(const RewardCase& item, std::ostream* out) { *out << item.Reward; }

class RewardTest : public AdvertGameTest, public testing::WithParamInterface<RewardCase> {};

TEST_P(RewardTest, CallsLuaOnceAroundTheCloseOrNotAtAllAndTheCloseLoadsTheNextVideo) {
  const RewardCase& item = GetParam();
  StartAds(R"({"units": [{"id": "Rewarded_Android", "ads": [{"impression": null, "rewardType": "gems",
               "rewardAmount": "5", "reward": ")" +
           item.Reward + R"("}]}]})");
  StepUntil("Ad 3 loaded");
  Log.Clear();
  RunLua("host.Game.I.advertSystem:AwardPlay()");
  StepUntil("Ad 3 has closed");
  // In the afterClose case the reward lines follow the close line, so one more frame is given
  // before the log is compared.
  StepFrames(1);
  EXPECT_EQ(LinesFrom(), Concat({{"Ad 3 shown!"}, ImpressionLines("Rewarded_Android"), item.AfterImpressions}));
  EXPECT_EQ(LuaText("rewards"), item.Rewards);
  // The start-up load and the one made by the close, which happens without a reward too.
  EXPECT_EQ(Network().LoadRequests("Rewarded_Android"), 2u);
}

INSTANTIATE_TEST_SUITE_P(Timings, RewardTest,
                         testing::Values(RewardCase{"beforeClose", Concat({GemsReward, {"Ad 3 has closed"}}), "1"},
                                         RewardCase{"afterClose", Concat({{"Ad 3 has closed"}, GemsReward}), "1"},
                                         RewardCase{"never", {"Ad 3 has closed"}, "0"}),
                         [](const auto& info) { return info.param.Reward; });

TEST_F(AdvertSystemTest, InsertPlayBeforeTheAdHasLoadedSetsTheFlagAndShowsNothing) {
  StartAds(R"({"units": [{"id": "Int_Start_Android", "ads": [{"loadSeconds": 5}]}]})");
  RunLua("host.Game.I.advertSystem:InsertPlay()");
  // The flag is set by the call itself, although no ad is shown.
  EXPECT_TRUE(Provider().InsertPlaySuccess);
  EXPECT_TRUE(Log.Contains(LogLevel::Warning,
                           "InsertPlay: the unit \"Int_Start_Android\" has no ad object yet, so nothing is shown"));
  StepUntil("Ad  2 loaded");
  // From here the first unit has an ad object that is still loading, so the play reaches it and is
  // answered with a failure, unlike the first play.
  ASSERT_TRUE(Provider().ad);
  Log.Clear();
  RunLua("host.Game.I.advertSystem:InsertPlay()");
  StepFrames(90);
  EXPECT_THAT(LinesFrom(), ElementsAre("The ad is not loaded")) << "the SDK's failure alone, and nothing follows";
}

TEST_F(AdvertSystemTest, EveryLaterSetUpAddsALineToEveryImpression) {
  StartAds(R"({"units": [{"id": "Rewarded_Android", "ads": [{"impression": null}]},
                         {"id": "Interstitial_Android", "ads": [{"impression": {"network": "Acme", "revenue": 0.5}}]}]})");
  StepUntil("Ad 3 loaded");
  RunLua("host.Game.I.advertSystem:AwardPlay()");
  StepUntil("Ad 3 has closed");
  StepUntil("Ad 3 loaded");
  Log.Clear();
  RunLua("host.Game.I.advertSystem:InsertAwardPlay()");
  StepUntil("Ad 2 shown!");
  // With a record the impression line ends in indented JSON, where one without a record ends in
  // null.
  const std::string record =
      " {\n    \"AdUnitId\": \"Interstitial_Android\",\n    \"AdFormat\": \"interstitial\",\n"
      "    \"NetworkName\": \"Acme\",\n    \"Revenue\": 0.5\n}";
  // The impression goes to the handlers of the three units. The third unit's line comes twice,
  // because its close set the unit up again and subscribed its handler a second time.
  EXPECT_THAT(LinesFrom(), ElementsAre("Ad 2 shown!", "Impression event from ad unit id Interstitial_Android" + record,
                                       "Impression 2 event from ad unit id Interstitial_Android" + record,
                                       "Impression 3 event from ad unit id Interstitial_Android" + record,
                                       "Impression 3 event from ad unit id Interstitial_Android" + record));
}

struct StartUpFailure {
  std::string Name;
  std::string Script;
  Lines Expected;
};

void PrintTo(const StartUpFailure& item, std::ostream* out) { *out << item.Name; }

class StartUpFailureTest : public AdvertGameTest, public testing::WithParamInterface<StartUpFailure> {};

TEST_P(StartUpFailureTest, IsLoggedInEachUnitsWordsAndNotRetried) {
  StartAds(GetParam().Script);
  Log.Clear();
  // 300 frames are 5 s, in which a retry would have time to appear as extra lines.
  StepFrames(300);
  EXPECT_EQ(LinesFrom(), GetParam().Expected);
  EXPECT_EQ(Network().InitialisationGameIds().size(), 3u);
  // At most one rather than exactly one, because the initialisation case need not reach a load.
  for (const char* unit : {"Int_Start_Android", "Interstitial_Android", "Rewarded_Android"})
    EXPECT_LE(Network().LoadRequests(unit), 1u) << unit;
  for (const char* ready : {"InsertReady", "InsertAwardReady", "AwardReady"})
    EXPECT_EQ(LuaText(std::string("host.Game.I.advertSystem:") + ready + "()"), "false") << ready;
}

// A single scripted initialisation error is reported by the three units in turn; a failed load
// gives two lines a unit, the second being the scripted error.
INSTANTIATE_TEST_SUITE_P(
    Steps, StartUpFailureTest,
    testing::Values(StartUpFailure{"Initialisation",
                                   R"({"initialisation": [{"seconds": 0.1, "error": "No connection"}]})",
                                   {"Initialization Failed: No connection", "Initialization 2 Failed: No connection",
                                    "Initialization  3 Failed: No connection"}},
                    StartUpFailure{"Load",
                                   EveryUnit(R"([{"loadError": "No fill"}])"),
                                   {"Failed to load ad", "No fill", "Failed 2 to load ad", "No fill",
                                    "Failed 3 to load ad", "No fill"}}),
    [](const auto& info) { return info.param.Name; });

TEST_F(AdvertSystemTest, AShowFailureIsLoggedAloneAndNothingFollows) {
  StartAds(EveryUnit(R"([{"showError": "Video broken"}])"));
  StepUntil("Ad 3 loaded");
  RunLua("host.Game.I.luaSystem.whereCallIndex = 1");
  Log.Clear();
  RunLua("local a = host.Game.I.advertSystem a:InsertPlay() a:InsertAwardPlay() a:AwardPlay()");
  StepFrames(120);
  EXPECT_THAT(LinesFrom(), ElementsAre("Video broken", "faildShow 2Video broken", "failedShow 3 Video broken"));
  // Both counters only go up from 0, so a sum of 0 proves that neither callback ran.
  EXPECT_EQ(LuaText("rewards + lobbies"), "0");
  // Just the start-up load: a failed show does not load the next ad, unlike a close of the second
  // or third unit.
  for (const char* unit : {"Int_Start_Android", "Interstitial_Android", "Rewarded_Android"})
    EXPECT_EQ(Network().LoadRequests(unit), 1u) << unit;
}

TEST_F(AdvertSystemTest, ALuaErrorInTheRewardOrTheLobbyIsOneExceptionAndTheNextAdGoesOn) {
  StartAds();
  StepUntil("Ad 3 loaded");
  RunLua(R"(ad.playVideoSuccess = function() error("reward broke") end
            barPanel.back_lobby = function() error("lobby broke") end
            host.Game.I.luaSystem.whereCallIndex = 1)");
  Log.Clear();
  RunLua("host.Game.I.advertSystem:AwardPlay() host.Game.I.advertSystem:InsertAwardPlay()");
  // The log was cleared above, so these waits see the new loads and not those of the start-up.
  StepUntil("Ad 2 has closed");
  StepUntil("Ad  2 loaded");
  StepUntil("Ad 3 loaded");
  // The rewarded ad was started first, and its error comes first; neither error is raised twice.
  ASSERT_THAT(Exceptions(), ElementsAre(HasSubstr("reward broke"), HasSubstr("lobby broke")));
  for (const auto& exception : Exceptions()) EXPECT_THAT(exception, HasSubstr("stack traceback:"));
  // The start-up load plus the reload at the close: the Lua errors did not stop either unit from
  // loading again.
  EXPECT_EQ(Network().LoadRequests("Rewarded_Android"), 2u);
  EXPECT_EQ(Network().LoadRequests("Interstitial_Android"), 2u);
}

// Builds on EngineTest and not on the game fixture; the test adds the facade itself and does not
// call Init, so there is no provider.
class AdvertFacadeTest : public EngineTest {};

TEST_F(AdvertFacadeTest, BeforeInitTheFacadeAnswersNoAndWarnsOfEveryPlay) {
  StartEngine();
  auto& adverts = engine::SceneObject::Create("Adverts").AddComponent<host::AdvertSystem>();
  // An answer of true would end the chain early, so passing means that the four were asked.
  EXPECT_FALSE(adverts.BannerReady() || adverts.InsertReady() || adverts.AwardReady() || adverts.InsertAwardReady());
  EXPECT_TRUE(Log.Entries().empty());
  adverts.BannerPlay();
  adverts.InsertPlay();
  adverts.AwardPlay();
  adverts.InsertAwardPlay();
  adverts.LoadAward();
  // The whole log in call order. The plays warn once each, while LoadAward writes its information
  // line before its warning.
  EXPECT_THAT(Log.Lines(), ElementsAre("[warning] AdvertSystem.BannerPlay: there is no ad provider before Init",
                                       "[warning] AdvertSystem.InsertPlay: there is no ad provider before Init",
                                       "[warning] AdvertSystem.AwardPlay: there is no ad provider before Init",
                                       "[warning] AdvertSystem.InsertAwardPlay: there is no ad provider before Init",
                                       "[info] LoadAward by AdvertSystem",
                                       "[warning] AdvertSystem.LoadAward: there is no ad provider before Init"));
}

}  // namespace
