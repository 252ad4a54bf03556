// The save record in the preference store under "SaveKey": its exact stored text, a switch kept
// across runs, storage left alone by a load of nothing, and stored text that cannot be read.
#include <memory>

#include "ServicesHost.h"
#include "platform/storage/Preferences.h"
#include "services/SaveSystem.h"

namespace {

// Compared character by character, so the order of the two members and the lack of spaces belong
// to the stored format.
constexpr const char* BothOn = R"({"musicEnable":{"value":true},"soundEnable":{"value":true}})";

// Save points at a component inside the running engine, so it is good only until TearDownEngine. A
// test that starts a second run must use the reference StartWith returns.
class SaveSystemTest : public ServicesTest {
 protected:
  void SetUp() override { Save = &StartWith<host::SaveSystem>(); }
  storage::Preferences& Prefs() { return Engine().Prefs; }
  std::filesystem::path PreferenceFile() const { return Content.Root() / "Persistent" / "preferences.json"; }
  host::SaveSystem* Save = nullptr;
};

TEST_F(SaveSystemTest, LoadingNothingGivesBothSwitchesOnAndTouchesNoStorage) {
  EXPECT_EQ(Save->GetSaveMap(), nullptr) << "empty until loaded";
  EXPECT_EQ(Save->GetSaveMapString(), "");
  Save->Load();
  ASSERT_TRUE(Save->GetSaveMap());
  EXPECT_TRUE(Save->GetSaveMap()->musicEnable.Value());
  EXPECT_TRUE(Save->GetSaveMap()->soundEnable.Value());
  EXPECT_FALSE(Prefs().HasKey("SaveKey"));
  EXPECT_FALSE(std::filesystem::exists(PreferenceFile()));

  // The defaults reach the store only through this explicit save; the load before it wrote
  // nothing.
  Save->Save();
  EXPECT_EQ(Prefs().GetString("SaveKey"), BothOn);
}

TEST_F(SaveSystemTest, ASwitchSavedOffIsOffInTheNextRun) {
  Save->Load();
  Save->GetSaveMap()->musicEnable.SetValue(false);
  Save->Save();
  // Ends the first run. The content folder belongs to the fixture and outlives the engine, so the
  // next engine starts over the same files.
  TearDownEngine();

  auto& next = StartWith<host::SaveSystem>();
  next.Load();
  EXPECT_FALSE(next.GetSaveMap()->musicEnable.Value());
  EXPECT_TRUE(next.GetSaveMap()->soundEnable.Value());
  EXPECT_EQ(next.GetSaveMapString(), R"({"musicEnable":{"value":false},"soundEnable":{"value":true}})");
}

TEST_F(SaveSystemTest, StoredTextIsReadMemberByMemberAndTextThatIsNoRecordFailsTheLoad) {
  struct Case {
    const char* Stored;
    bool Loads;
    bool Music;
    bool Sound;
  };
  // The rows that fail to load leave out Music and Sound. Both are then false and are not read, as
  // the loop goes on to the next row first.
  const Case cases[] = {
      {R"({"soundEnable":{"value":false}})", true, true, false},
      {R"({"musicEnable":{},"extra":1})", true, true, true},
      {"{}", true, true, true},
      {"{not json", false},
      {"[]", false},
      {"null", false},
      {R"({"musicEnable":true})", false},
      {R"({"musicEnable":{"value":"no"}})", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Stored);
    // With the key gone, this load gives a default record, whatever the row before left behind.
    // Music is then set to false, against its default, so a load that merely kept the held values
    // would be noticed.
    Prefs().DeleteKey("SaveKey");
    Save->Load();
    host::SaveMap* held = Save->GetSaveMap();
    held->soundEnable.SetValue(true);
    held->musicEnable.SetValue(false);
    Prefs().SetString("SaveKey", c.Stored);
    if (!c.Loads) {
      EXPECT_ANY_THROW(Save->Load());
      EXPECT_EQ(Save->GetSaveMap(), held) << "a failed load keeps the held record";
      EXPECT_FALSE(held->musicEnable.Value());
      continue;
    }
    Save->Load();
    EXPECT_EQ(Save->GetSaveMap()->musicEnable.Value(), c.Music);
    EXPECT_EQ(Save->GetSaveMap()->soundEnable.Value(), c.Sound);
  }
}

TEST_F(SaveSystemTest, SavingWithoutARecordIsAnErrorAndKeepsWhatIsStored) {
  // Nothing is loaded here, so the system holds no record. Both switches are stored off because a
  // record of defaults written by mistake would then differ from this text.
  Prefs().SetString("SaveKey", R"({"musicEnable":{"value":false},"soundEnable":{"value":false}})");
  EXPECT_THROW(Save->Save(), std::logic_error);
  EXPECT_EQ(Prefs().GetString("SaveKey"), R"({"musicEnable":{"value":false},"soundEnable":{"value":false}})");
}

}  // namespace
