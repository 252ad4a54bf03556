/*
 * Checks how a device is classified from the running engine's platform and screen. Each test
 * starts an engine, replaces its screen case by case and asks again, which works because nothing
 * is remembered between calls. The log serves as a second witness, since every pad classification
 * writes one line.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "core/Differences.h"
#include "support/TestContent.h"

namespace {

using engine::LogLevel;
using host::Device;
using host::Differences;

// Makes a failed comparison print a name instead of a number. Without a default case the compiler
// can warn when an enumerator is added.
std::string_view Name(Device device) {
  switch (device) {
    case Device::NULL_: return "NULL_";
    case Device::IOS_PAD: return "IOS_PAD";
    case Device::IOS_PHONE: return "IOS_PHONE";
    case Device::ANDROID_PAD: return "ANDROID_PAD";
    case Device::ANDROID_PHONE: return "ANDROID_PHONE";
  }
  return "?";
}

struct ScreenCase {
  std::string Name;
  engine::ScreenInfo Screen;
  Device Expected;
};

// Width, height and dots per inch. The diagonal is about 2632 pixels, or 6.6 inches, just below
// the limit of seven; the pad's is about 3019 pixels, or 10.1 inches.
const engine::ScreenInfo Phone{1080, 2400, 400};
const engine::ScreenInfo Pad{1600, 2560, 300};

class DifferencesTest : public EngineTest {};

TEST_F(DifferencesTest, GetDeviceIsAPadFromSevenInchesOn) {
  StartEngine();
  // For the exact case the diagonal of 420 x 560 is 700 pixels, and 700 / 100 = 7. Not-a-number
  // fails every comparison with seven and so counts as a phone; 40000 squared twice is 3.2
  // billion, beyond a 32-bit int.
  const std::vector<ScreenCase> cases{
      {"phone", Phone, Device::ANDROID_PHONE},
      {"pad", Pad, Device::ANDROID_PAD},
      {"exactly seven inches", {420, 560, 100}, Device::ANDROID_PAD},
      {"just under seven inches", {420, 560, 100.01f}, Device::ANDROID_PHONE},
      {"no dpi: infinitely large", {1080, 2400, 0}, Device::ANDROID_PAD},
      {"no size and no dpi: not a number", {0, 0, 0}, Device::ANDROID_PHONE},
      {"sum of squares wraps negative: not a number", {40000, 40000, 400}, Device::ANDROID_PHONE},
  };
  for (const auto& item : cases) {
    SCOPED_TRACE(item.Name);
    Engine().Screen = item.Screen;
    // Cleared for each case, so the counts below start from zero.
    Log.Clear();
    const bool pad = item.Expected == Device::ANDROID_PAD;
    for (int call = 1; call <= 2; ++call) {
      EXPECT_EQ(Name(Differences::GetDevice()), Name(item.Expected));
      EXPECT_EQ(Log.Entries().size(), pad ? static_cast<std::size_t>(call) : 0u);
      EXPECT_EQ(Log.Count(LogLevel::Info, ">=7f"), pad ? call : 0) << "each call classifies and logs afresh";
    }
  }
}

TEST_F(DifferencesTest, PlatformPredicatesClassifyAfreshOnEachCall) {
  StartEngine();
  for (const auto& item :
       std::vector<ScreenCase>{{"phone", Phone, Device::ANDROID_PHONE}, {"pad", Pad, Device::ANDROID_PAD}}) {
    SCOPED_TRACE(item.Name);
    Engine().Screen = item.Screen;
    const bool pad = item.Expected == Device::ANDROID_PAD;
    Log.Clear();
    EXPECT_EQ(Differences::Pad(), pad);
    EXPECT_EQ(Differences::Pad(), pad);
    EXPECT_EQ(Log.Count(LogLevel::Info, ">=7f"), pad ? 2 : 0);
    // Asked after the log has been counted, so these calls cannot affect the count.
    EXPECT_FALSE(Differences::IOS());
    EXPECT_TRUE(Differences::Android());
  }
}

TEST_F(DifferencesTest, AnIPhoneBuildTellsIOSPadsAndPhonesApartByTheSameMeasure) {
  engine::EngineSettings settings;
  settings.Platform = engine::RuntimePlatform::IPhonePlayer;
  StartEngine(settings);
  for (const auto& item : std::vector<ScreenCase>{{"phone", Phone, Device::IOS_PHONE}, {"pad", Pad, Device::IOS_PAD}}) {
    SCOPED_TRACE(item.Name);
    Engine().Screen = item.Screen;
    EXPECT_EQ(Name(Differences::GetDevice()), Name(item.Expected));
    EXPECT_EQ(Differences::Pad(), item.Expected == Device::IOS_PAD);
    EXPECT_TRUE(Differences::IOS());
    EXPECT_FALSE(Differences::Android());
  }
}

TEST_F(DifferencesTest, EdiotrFollowsTheEditorSetting) {
  for (const bool isEditor : {true, false}) {
    SCOPED_TRACE(isEditor);
    engine::EngineSettings settings;
    settings.IsEditor = isEditor;
    StartEngine(settings);
    EXPECT_EQ(Differences::Ediotr(), isEditor);
    // The setting is passed in when the engine starts, so each value needs an engine of its own.
    TearDownEngine();
  }
}

}  // namespace
