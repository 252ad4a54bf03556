/*
 * Checks which folder name belongs to each platform and how the flag for the packaged folder is
 * kept. The flag lives in the engine's preferences, so its tests need a started engine, while the
 * folder names are looked up without one.
 */
#include <gtest/gtest.h>

#include "platform/bundles/PackagedFolderFlag.h"
#include "platform/bundles/PlatformFolder.h"
#include "platform/storage/Preferences.h"
#include "support/TestContent.h"

namespace {

using bundles::PackagedFolderFlag;
using engine::RuntimePlatform;

TEST(PlatformFolderTest, EachPlayerHasItsFolderAndTheEditorNone) {
  const std::pair<RuntimePlatform, std::string> folders[] = {
      {RuntimePlatform::Android, "Android"},
      {RuntimePlatform::IPhonePlayer, "iOS"},
      {RuntimePlatform::WindowsPlayer, "Windows"},
      {RuntimePlatform::OSXPlayer, "OSX"},
      {RuntimePlatform::LinuxPlayer, "Linux"},
      {RuntimePlatform::WebGLPlayer, "WebGL"},
      {RuntimePlatform::Editor, ""},
  };
  // The editor's empty name means that no platform folder is added to a path.
  for (const auto& [platform, folder] : folders) EXPECT_EQ(bundles::PlatformFolder(platform), folder);
}

class PackagedFolderFlagTest : public EngineTest {};

TEST_F(PackagedFolderFlagTest, TheFlagReadsTrueUntilClearedAndTheClearingPersists) {
  engine::EngineSettings settings;
  settings.Platform = RuntimePlatform::IPhonePlayer;
  StartEngine(settings);
  EXPECT_EQ(bundles::RunningPlatformFolder(), "iOS");
  EXPECT_TRUE(PackagedFolderFlag::Get());
  PackagedFolderFlag::Set(false);
  // The preference holds the flag as the text "False" or "True", so a change of spelling would
  // break settings already stored.
  EXPECT_EQ(Engine().Prefs.GetString("bundles.UsePackagedFolder"), "False");
  // Only a second engine start shows that the value was stored and not just held in memory.
  TearDownEngine();

  StartEngine(settings);
  EXPECT_FALSE(PackagedFolderFlag::Get());
  PackagedFolderFlag::Set(true);
  EXPECT_EQ(Engine().Prefs.GetString("bundles.UsePackagedFolder"), "True");
  EXPECT_TRUE(PackagedFolderFlag::Get());
}

}  // namespace
