// The host's panels as the root registers them from their templates.
#include <gmock/gmock.h>

#include <algorithm>

#include "core/GameContent.h"
#include "platform/engine/Resources.h"
#include "support/LogSwitch.h"
#include "ui/LoadPanel.h"
#include "ui/MainPanel.h"
#include "ui/TipPanel.h"

namespace {

class PanelsTest : public GameContentTest {
 protected:
  // The template's object is named "Authored" plus the type while its file is named after the type
  // alone, so a panel found under its type's name cannot owe that to the object's name. Call it
  // before StartGame.
  void WriteTemplate(const std::string& type, const char* tier, nlohmann::json children = nlohmann::json::array()) {
    nlohmann::json panel = Object("Authored" + type);
    panel["rect"] = true;
    panel["components"].push_back({{"type", type}, {"fields", {{"tier", tier}}}});
    panel["children"] = std::move(children);
    Content.WriteJson("Game/Resources/" + type + ".prefab.json", panel);
  }

  long TemplateLoads(const std::string& key) {
    const auto& requests = Engine().Resources.Requests();
    return std::count_if(requests.begin(), requests.end(), [&](const auto& request) { return request.Path == key; });
  }
};

TEST_F(PanelsTest, MainPanelIsRegisteredOnceFromItsTemplateAndEndsShown) {
  WriteTemplate("MainPanel", "PopUp");
  StartGame();
  host::MainPanel* panel = TheGame().AddPanel<host::MainPanel>();
  ASSERT_NE(panel, nullptr);
  // The second call has to return the same panel without reading the template again, which the
  // single load request confirms.
  EXPECT_EQ(TheGame().AddPanel<host::MainPanel>(), panel);
  EXPECT_EQ(TemplateLoads("MainPanel"), 1);
  EXPECT_EQ(TheGame().Panels().Keys(), std::vector<std::string>{"MainPanel"});
  EXPECT_EQ(panel->Owner().Parent()->Name(), "PopUp");
  EXPECT_TRUE(panel->Owner().ActiveSelf()) << "shown after the base hid it";
}

TEST_F(PanelsTest, TipPanelGoesInFrontWhateverItsTemplateSaysAndStartsHidden) {
  // The template asks for the Default tier on purpose: the panel's own choice must win, both in
  // its field and in the layer it is put under.
  WriteTemplate("TipPanel", "Default", nlohmann::json::array({Object("tipGameObject", {"Text"})}));
  StartGame();
  host::TipPanel* panel = TheGame().AddPanel<host::TipPanel>();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->tier, host::PanelTier::AlwaysInFront);
  EXPECT_EQ(panel->Owner().Parent()->Name(), "AlwaysInFront");
  EXPECT_FALSE(panel->Owner().ActiveSelf());
  ASSERT_TRUE(panel->tipSceneObject);
  EXPECT_EQ(panel->tipSceneObject->Name(), "tipGameObject");
  EXPECT_EQ(panel->tipSceneObject->Parent(), &panel->Owner());
}

TEST_F(PanelsTest, LoadPanelWritesThroughTheFacadeOnEveryFrameWhileHidden) {
  WriteTemplate("LoadPanel", "Curtain");
  StartGame();
  host::LoadPanel* panel = TheGame().AddPanel<host::LoadPanel>();
  ASSERT_NE(panel, nullptr);
  ASSERT_FALSE(panel->Owner().ActiveSelf());
  // Drops the lines logged during start-up, so that the count equals the number of frames stepped.
  Log.Clear();
  StepFrames(3);
  EXPECT_EQ(Log.Count(engine::LogLevel::Info, "loading per "), 3);
  // Works for the rest of the scope. The log is not cleared again, so a count that stays at 3
  // means the fourth frame added no line.
  FacadeSilenced silenced;
  StepFrames(1);
  EXPECT_EQ(Log.Count(engine::LogLevel::Info, "loading per "), 3) << "the facade's switch silences it";
}

}  // namespace
