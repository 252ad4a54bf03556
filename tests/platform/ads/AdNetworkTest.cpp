/*
 * Checks how a JSON script of ad behaviour is parsed and how the ad network plays that script back
 * on game time. The parser tests work on text alone. The network tests start an engine, hand it a
 * parsed script, bring the services core up, and then call an ad and step frames. Handlers write
 * each event into a shared journal of strings, so one comparison covers both which events came and
 * in what order. Ads can be created only once the core is up, and loads and shows finish in frames
 * stepped after the call.
 */
#include <gmock/gmock.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/ads/AdNetwork.h"
#include "platform/ads/AdScript.h"
#include "platform/ads/Ads.h"
#include "platform/engine/Fields.h"
#include "support/TestContent.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// The unit ids the parser accepts. The error for an unknown id lists them in this order.
const std::vector<std::string> Known{"Interstitial", "Rewarded"};

ads::AdScript Parse(const std::string& text) { return ads::AdScript::Parse("ads.json", text, Known); }

TEST(AdScriptTest, ABadScriptIsOneErrorNamingTheFileAndThePlace) {
  struct Case {
    std::string Script;
    std::string Message;
  };
  // Each script breaks one rule, and its message walks down to the place by field name and
  // zero-based index: a bad second ad of the first unit is script.units[0].ads[1]. The number
  // 1e99999 is too large to represent and counts as invalid JSON, not as a bad number of seconds.
  const std::vector<Case> cases{
      {R"({"units": [)", "ads.json: not valid JSON: "},
      {R"({"initialisation": [{"seconds": 1e99999}]})", "ads.json: not valid JSON: "},
      {"[]", "ads.json: script: fields must be an object"},
      {R"({"unit": []})", "ads.json: script: unknown field \"unit\""},
      {R"({"units": [{"id": "Banner", "ads": [{}]}]})",
       "ads.json: script.units[0]: field \"id\": unknown ad unit id \"Banner\" (known: Interstitial, Rewarded)"},
      {R"({"units": [{"id": "Rewarded", "ads": [{}]}, {"id": "Rewarded", "ads": [{}]}]})",
       "ads.json: script.units[1]: field \"id\": the unit \"Rewarded\" is listed twice"},
      {R"({"units": [{"id": "Rewarded", "ads": []}]})",
       "ads.json: script.units[0]: field \"ads\": a list of one ad or more expected"},
      {R"({"units": [{"id": "Rewarded", "ads": [{}, {"loadSeconds": -1}]}]})",
       "ads.json: script.units[0].ads[1]: field \"loadSeconds\": a number of seconds, 0 or more, expected"},
      {R"({"initialisation": [{"seconds": -0.5}]})",
       "ads.json: script.initialisation[0]: field \"seconds\": a number of seconds, 0 or more, expected"},
      {R"({"units": [{"id": "Rewarded", "ads": [{"reward": "sometimes"}]}]})",
       "ads.json: script.units[0].ads[0]: field \"reward\": one of beforeClose, afterClose, never expected"},
      {R"({"units": [{"id": "Rewarded", "ads": [{"loadError": 404}]}]})",
       "ads.json: script.units[0].ads[0]: field \"loadError\": text expected"},
      {R"({"units": [{"id": "Rewarded", "ads": [{"impression": {"revenue": -1}}]}]})",
       "ads.json: script.units[0].ads[0].impression: field \"revenue\": 0 or more expected"},
      {R"({"units": [{"id": "Rewarded", "ads": [{"impression": {"currency": "EUR"}}]}]})",
       "ads.json: script.units[0].ads[0].impression: unknown field \"currency\""},
  };
  for (const auto& item : cases) {
    SCOPED_TRACE(item.Script);
    try {
      Parse(item.Script);
      // Reached only when the parser takes the script. Without it an accepted bad script would
      // pass unnoticed.
      ADD_FAILURE() << "accepted";
    } catch (const engine::AuthoringError& error) {
      // Only the start is compared, because the two JSON errors go on after the colon with details
      // that are not pinned here.
      EXPECT_THAT(error.what(), testing::StartsWith(item.Message));
    }
  }
}

TEST(AdScriptTest, AttemptsPastTheEndTakeTheLastEntryAndUnnamedUnitsTheDefaults) {
  const auto script = Parse(R"({"initialisation": [{"error": "down"}, {"seconds": 1}],
    "units": [{"id": "Rewarded", "ads": [{"loadError": "No fill"}, {"showSeconds": 3, "impression": null}]}]})");
  // Attempts count from zero. With two entries, attempt 0 takes the first and attempt 5 is past
  // the end, so it takes the second.
  EXPECT_EQ(script.InitialisationAt(0).Error, "down");
  EXPECT_EQ(script.InitialisationAt(5).Seconds, 1.0f);
  // The last entry has no error of its own, and the first entry's "down" must not carry over to
  // it.
  EXPECT_FALSE(script.InitialisationAt(5).Error);
  EXPECT_EQ(script.AdAt("Rewarded", 0).LoadError, "No fill");
  EXPECT_EQ(script.AdAt("Rewarded", 9).ShowSeconds, 3.0f);
  // An explicit null takes away the impression that an ad has by default, as the unnamed unit
  // below shows.
  EXPECT_FALSE(script.AdAt("Rewarded", 9).Impression);
  const ads::AdAttempt unnamed = script.AdAt("Interstitial", 0);
  EXPECT_FALSE(unnamed.LoadError || unnamed.ShowError);
  EXPECT_EQ(unnamed.Reward, ads::RewardReport::BeforeClose);
  EXPECT_TRUE(unnamed.Impression);
}

// The network over a running engine, stepped at 10 frames per second of game time.
class AdNetworkTest : public EngineTest {
 protected:
  // The engine must run first, since the network lives on it and ends with it.
  void Start(const std::string& script) {
    StartEngine();
    ads::AdNetwork::Start(Parse(script));
  }
  // Each frame adds 0.1 s, so Step(3) moves the game clock by about 0.3 s.
  void Step(int frames = 1) { StepFrames(frames, 0.1f); }

  // Subscribes journalling handlers to every event of the ad.
  template <class Ad>
  void Watch(Ad& ad) {
    // Subscribe before loading or showing, or the early events are missing from the journal. The
    // reward event is left to the rewarded test, which adds its own handler.
    ad.OnLoaded.Subscribe([this] { Events.push_back("loaded"); });
    ad.OnFailedLoad.Subscribe([this](const std::string& message) { Events.push_back("failed load: " + message); });
    ad.OnShown.Subscribe([this] { Events.push_back("shown"); });
    ad.OnFailedShow.Subscribe([this](const std::string& message) { Events.push_back("failed show: " + message); });
    ad.OnClosed.Subscribe([this] { Events.push_back("closed"); });
    ad.OnClicked.Subscribe([this] { Events.push_back("clicked"); });
  }

  // Brings the services core up with the default script's latency.
  void BringCoreUp() {
    // A fatal assertion leaves only this helper, so the calling test carries on after a failure
    // here.
    const auto request = ads::ServicesCore::Initialize(ads::InitializationOptions().SetGameId("1234567"));
    Step(3);
    ASSERT_TRUE(request->IsDone() && !request->Failed());
  }

  // What the handlers saw, in order of delivery.
  std::vector<std::string> Events;
};

TEST_F(AdNetworkTest, TheCoreCompletesLaterAtTheStartOfAFrameThenAtOnce) {
  // Calls use up the entries in turn: the first initialisation takes the failing entry and the
  // second the succeeding one, though both are pending together.
  Start(R"({"initialisation": [{"seconds": 0.25, "error": "No connection"}, {"seconds": 0.25}]})");
  const auto failing = ads::ServicesCore::Initialize(ads::InitializationOptions().SetGameId("1234567"));
  const auto succeeding = ads::ServicesCore::Initialize(ads::InitializationOptions().SetGameId("7654321"));
  Step(3);
  EXPECT_FALSE(failing->IsDone()) << "due at 0.25 s, delivered first thing in the frame after the clock passed it";
  Step(1);
  EXPECT_TRUE(failing->Failed());
  EXPECT_EQ(failing->Error(), "No connection");
  EXPECT_TRUE(succeeding->IsDone() && !succeeding->Failed());
  EXPECT_TRUE(ads::ServicesCore::IsInitialized());
  const auto atOnce = ads::ServicesCore::Initialize(ads::InitializationOptions().SetGameId("7654321"));
  EXPECT_TRUE(atOnce->IsDone() && !atOnce->Failed()) << "the core is up: done inside the call";
  // Every call is recorded with its game id, including the one that failed and the one that
  // finished at once.
  EXPECT_THAT(ads::AdNetwork::Current().InitialisationGameIds(), ElementsAre("1234567", "7654321", "7654321"));
}

TEST_F(AdNetworkTest, AnInitialisationWithoutGameIdFailsAndAdsNeedTheCoreUp) {
  Start("{}");
  EXPECT_THROW(ads::MediationService::Instance().CreateRewardedAd("Rewarded"), std::logic_error);
  // The empty script holds no error, so this failure comes from the missing game id alone. It does
  // not block the later attempt that brings the core up.
  const auto request = ads::ServicesCore::Initialize(ads::InitializationOptions());
  Step(3);
  EXPECT_EQ(request->Error(), "No game id in the initialisation options");
  BringCoreUp();
  // The core is up by now, so the empty unit id is the only thing left to object to.
  EXPECT_THROW(ads::MediationService::Instance().CreateInterstitialAd(""), std::invalid_argument);
}

TEST_F(AdNetworkTest, ARewardedAdLoadsShowsAndClosesOnTheGameClockWithItsRewardAndImpression) {
  // With "afterClose" the reward has to follow the closing in the journal.
  Start(R"({"units": [{"id": "Rewarded", "ads": [{"loadSeconds": 0.2, "showSeconds": 0.4, "click": true,
    "reward": "afterClose", "rewardType": "gems", "rewardAmount": "5", "impression": {"network": "Acme"}}]}]})");
  BringCoreUp();
  auto& service = ads::MediationService::Instance();
  std::vector<ads::ImpressionEventArgs> impressions;
  // The handler refers to the local vector, so it must not be called after the test body ends.
  service.ImpressionEventPublisher().OnImpression.Subscribe(
      [&](const ads::ImpressionEventArgs& impression) { impressions.push_back(impression); });
  const auto ad = service.CreateRewardedAd("Rewarded");
  Watch(*ad);
  ad->OnUserRewarded.Subscribe(
      [this](const ads::AdReward& reward) { Events.push_back("rewarded " + reward.Type + " " + reward.Amount); });
  ad->Load();
  EXPECT_EQ(ad->State(), ads::AdState::Loading);
  // The load is due after 0.2 s, which is two frames, and the third frame delivers it.
  Step(3);
  ASSERT_EQ(ad->State(), ads::AdState::Loaded);
  ad->Show();
  // The state changes inside the call, while the events are still to come.
  EXPECT_EQ(ad->State(), ads::AdState::Showing) << "a shown ad is no longer loaded";
  EXPECT_TRUE(Events.size() == 1) << "the show's events wait for the next frame";
  // Six frames are 0.6 s, which takes the clock past the 0.4 s show and leaves room for the
  // closing events.
  Step(6);
  EXPECT_THAT(Events, ElementsAre("loaded", "shown", "clicked", "closed", "rewarded gems 5"));
  EXPECT_EQ(ad->State(), ads::AdState::Unloaded);
  // One show reports one impression. The assertion also guards the indexing below.
  ASSERT_EQ(impressions.size(), 1u);
  EXPECT_EQ(impressions[0].AdUnitId, "Rewarded");
  ASSERT_TRUE(impressions[0].Record);
  EXPECT_EQ(impressions[0].Record->AdFormat, "rewarded");
  EXPECT_EQ(impressions[0].Record->NetworkName, "Acme");
  EXPECT_EQ(ads::AdNetwork::Current().LoadRequests("Rewarded"), 1u);
}

TEST_F(AdNetworkTest, FailuresEndTheLoadOrTheShowAndUseTheAdUp) {
  Start(R"({"units": [{"id": "Interstitial", "ads": [{"loadError": "No fill"}, {"showError": "Broken"}]}]})");
  BringCoreUp();
  const auto ad = ads::MediationService::Instance().CreateInterstitialAd("Interstitial");
  Watch(*ad);
  // Showing before any load fails without using up a scripted entry: the next load still meets "No
  // fill".
  ad->Show();
  ad->Load();
  Step(6);
  // The second load takes the second entry, which loads normally and fails only when shown.
  ad->Load();
  Step(6);
  ad->Show();
  Step(1);
  EXPECT_THAT(Events, ElementsAre("failed show: The ad is not loaded", "failed load: No fill", "loaded",
                                  "failed show: Broken"));
  // A failed show spends the ad just as a completed one does, so it has to be loaded again.
  EXPECT_EQ(ad->State(), ads::AdState::Unloaded);
}

TEST_F(AdNetworkTest, AnErrorInAHandlerIsLoggedAndTheNextHandlerRuns) {
  Start("{}");
  BringCoreUp();
  const auto ad = ads::MediationService::Instance().CreateInterstitialAd("Interstitial");
  ad->OnLoaded.Subscribe([] { throw std::runtime_error("handler broke"); });
  // Subscribed after the throwing handler, so it shows that the error does not cut off the rest of
  // the delivery.
  ad->OnLoaded.Subscribe([this] { Events.push_back("loaded"); });
  ad->Load();
  Step(6);
  EXPECT_THAT(Events, ElementsAre("loaded"));
  EXPECT_TRUE(Log.Contains(engine::LogLevel::Exception, "handler broke"));
}

TEST_F(AdNetworkTest, TheNetworkEndsWithItsEngineAndStartsOnlyOnce) {
  Start("{}");
  // A second start is refused while the first network is still running.
  EXPECT_THROW(ads::AdNetwork::Start(ads::AdScript{}), std::logic_error);
  BringCoreUp();
  TearDownEngine();
  StartEngine();
  // No network is started on the second engine, so a true here could only be left over from the
  // first one.
  EXPECT_FALSE(ads::ServicesCore::IsInitialized()) << "a new engine, a new network";
}

}  // namespace
