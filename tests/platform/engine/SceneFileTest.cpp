/*
 * Exercises scene and template files from JSON text to live objects. The fixture registers two
 * test behaviours, starts an engine and has helpers for scene files; a test then loads a scene or
 * instantiates a template and checks the tree, the references between objects and, through the
 * probes' shared journal, which lifecycle hooks ran and in what order. A malformed file must be
 * reported with its path and the fault, and must leave the running scene as it was. Loads asked
 * for during a frame take effect at its end, those made between frames at once.
 */
#include <gmock/gmock.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Probes.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Scenes.h"
#include "platform/engine/Template.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/Ui.h"
#include "support/RegisterOnce.h"
#include "support/TestContent.h"

namespace {

using engine::AuthoringError;
using engine::Ref;
using engine::SceneObject;
using enginetest::CallsOf;
using enginetest::Journal;
using enginetest::Probe;
using nlohmann::json;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// Holds references to other objects of its file, and notes how much of the scene it could find
// from its creation hook.
class Pointer : public engine::Behaviour {
  ENGINE_TYPE_NAME(Pointer)
 public:
  SceneObject* Target = nullptr;
  SceneObject* Other = nullptr;
  std::vector<std::string> RootsFoundAtAwake;
  bool ChildFoundAtAwake = false;

  void ReadFields(engine::FieldReader& fields) override {
    // A reference is written as the path from a root of the file, such as "Later" for a root
    // itself or "Game/Canvas/Panel" for an object two levels below one.
    Target = fields.ReadObject("target");
    Other = fields.ReadObject("other");
  }

 protected:
  // The scene must be searchable as a whole by now: each root is looked up by name, those listed
  // after this object's own included, and then an object two levels down.
  void Awake() override {
    for (const auto& root : engine::Engine::Get().Roots())
      if (SceneObject::Find(root->Name())) RootsFoundAtAwake.push_back(root->Name());
    ChildFoundAtAwake = SceneObject::Find("Game/Canvas/Panel") != nullptr;
  }
};

// Other types under names that are taken already, one by the test's Probe, one by the engine.
class ImpostorProbe : public engine::Behaviour {
  ENGINE_TYPE_NAME(Probe)
};
class ImpostorCanvas : public engine::Behaviour {
  ENGINE_TYPE_NAME(Canvas)
};

std::vector<std::string> NamesOf(const std::vector<std::unique_ptr<SceneObject>>& objects) {
  std::vector<std::string> names;
  for (const auto& object : objects) names.push_back(object->Name());
  return names;
}

class SceneFileTest : public EngineTest {
 protected:
  void SetUp() override {
    // The journal is a static list that outlives a test, so entries of the one before would show
    // up here.
    Journal().clear();
    // Registered once per process, since a second registration of a name throws and SetUp runs
    // again for each test.
    RegisterOnce<&engine::TypeRegistry<engine::Component>::Register<Probe>>();
    RegisterOnce<&engine::TypeRegistry<engine::Component>::Register<Pointer>>();
    // With another value FixedUpdate entries could turn up in the journal, which tests compare
    // entry by entry.
    StartEngine().Time.FixedDeltaTime = 0;
  }

  void WriteScene(const std::string& name, json objects) {
    Content.WriteJson("Game/Scenes/" + name + ".scene.json", {{"objects", std::move(objects)}});
  }
  static json Probed(const std::string& name) {
    // json::array is spelled out because with braces alone the library decides between a list and
    // an object by the look of the contents.
    return {{"name", name}, {"components", json::array({{{"type", "Probe"}}})}};
  }
};

TEST_F(SceneFileTest, ASceneBuildsItsObjectsComponentsFieldsAndPlacement) {
  WriteScene("Main", json::parse(R"([
    {"name": "Game", "layer": 3,
     "transform": {"position": [1, 2, 3], "rotation": [0, 0, 0.5, 0.5], "scale": [2, 2, 2]},
     "components": [{"type": "Probe"}, {"type": "Pointer", "fields": {"target": "Later", "other": "Game/Canvas/Panel"}}],
     "children": [
       {"name": "Canvas", "layer": 5,
        "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0, 1], "sizeDelta": [2400, 1080],
                 "anchoredPosition": [5, 6]},
        "components": [{"type": "Canvas"},
                       {"type": "CanvasScaler", "fields": {"uiScaleMode": "ScaleWithScreenSize",
                        "referenceResolution": [1080, 2400], "matchWidthOrHeight": 0.5}}],
        "children": [{"name": "Panel", "rect": true}, {"name": "Hidden", "active": false,
                                                       "components": [{"type": "Probe"}]}]},
       {"name": "Muted", "components": [{"type": "Probe", "enabled": false}]}
     ]},
    {"name": "Later", "components": [{"type": "Probe"}]}
  ])"));
  Engine().Scenes.LoadScene("Main");

  EXPECT_EQ(Engine().Scenes.ActiveScene(), "Main");
  ASSERT_THAT(NamesOf(Engine().Roots()), ElementsAre("Game", "Later"));
  SceneObject& game = *Engine().Roots()[0];
  EXPECT_THAT(NamesOf(game.Children()), ElementsAre("Canvas", "Muted"));
  EXPECT_EQ(game.Layer(), 3);
  EXPECT_EQ(game.GetTransform().LocalPosition, (engine::Vector3{1, 2, 3}));
  EXPECT_EQ(game.GetTransform().LocalRotation, (engine::Quaternion{0, 0, 0.5f, 0.5f}));
  EXPECT_EQ(game.GetTransform().LocalScale, (engine::Vector3{2, 2, 2}));
  // No "rect" in the file, so the object has only its plain transform.
  EXPECT_EQ(game.GetRectTransform(), nullptr);

  SceneObject& canvas = *game.FindChild("Canvas");
  EXPECT_THAT(NamesOf(canvas.Children()), ElementsAre("Panel", "Hidden"));
  EXPECT_EQ(canvas.Layer(), 5);
  ASSERT_NE(canvas.GetRectTransform(), nullptr);
  const engine::RectTransform& area = *canvas.GetRectTransform();
  EXPECT_EQ(area.AnchorMin, (engine::Vector2{0, 0}));
  EXPECT_EQ(area.AnchorMax, (engine::Vector2{1, 1}));
  EXPECT_EQ(area.Pivot, (engine::Vector2{0, 1}));
  EXPECT_EQ(area.SizeDelta, (engine::Vector2{2400, 1080}));
  EXPECT_EQ(area.AnchoredPosition, (engine::Vector2{5, 6}));
  ASSERT_NE(canvas.GetComponent<engine::Canvas>(), nullptr);
  const auto* scaler = canvas.GetComponent<engine::CanvasScaler>();
  ASSERT_NE(scaler, nullptr);
  EXPECT_EQ(scaler->UiScaleMode, engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
  EXPECT_EQ(scaler->ReferenceResolution, (engine::Vector2{1080, 2400}));
  EXPECT_FLOAT_EQ(scaler->MatchWidthOrHeight, 0.5f);

  SceneObject& panel = *canvas.FindChild("Panel");
  ASSERT_NE(panel.GetRectTransform(), nullptr);
  // A rect transform made on the spot gives the default size to compare with, so the test does not
  // fix its number.
  EXPECT_EQ(panel.GetRectTransform()->SizeDelta, engine::RectTransform(panel).SizeDelta) << "true keeps the defaults";

  const auto* pointer = game.GetComponent<Pointer>();
  ASSERT_NE(pointer, nullptr);
  EXPECT_EQ(pointer->Target, Engine().Roots()[1].get()) << "a reference may name a later object";
  EXPECT_EQ(pointer->Other, &panel);
  EXPECT_THAT(pointer->RootsFoundAtAwake, ElementsAre("Game", "Later")) << "the whole scene is active before Awake";
  EXPECT_TRUE(pointer->ChildFoundAtAwake);

  EXPECT_FALSE(canvas.FindChild("Hidden")->ActiveSelf());
  EXPECT_FALSE(game.FindChild("Muted")->GetComponent<Probe>()->Enabled());
  // Hidden is inactive, so its probe is not woken at all. Muted is active with a disabled
  // component: that one gets Awake but no OnEnable, and so is missing from the next list.
  EXPECT_THAT(CallsOf("Awake"), ElementsAre("Game.Awake", "Muted.Awake", "Later.Awake"));
  EXPECT_THAT(CallsOf("OnEnable"), ElementsAre("Game.OnEnable", "Later.OnEnable"));
}

TEST_F(SceneFileTest, ANameRegistersOnceAndKeepsItsFirstTypeForEveryLaterEngine) {
  using Components = engine::TypeRegistry<engine::Component>;
  // Three ways to collide: the same type again, another type under the name of a test behaviour,
  // and another under that of an engine type. SetUp has registered Probe by now, and the engine
  // its Canvas.
  const std::pair<void (*)(), const char*> secondRegistrations[] = {
      {&Components::Register<Probe>, "Probe"},
      {&Components::Register<ImpostorProbe>, "Probe"},
      {&Components::Register<ImpostorCanvas>, "Canvas"},
  };
  for (const auto& [registerAgain, name] : secondRegistrations)
    EXPECT_THAT(registerAgain, testing::ThrowsMessage<std::logic_error>(
                                   testing::StrEq("The type \"" + std::string(name) + "\" is registered already")))
        << name;

  // The engine registers its own types with the first engine of the process only.
  TearDownEngine();
  StartEngine();
  // The impostors bear the same type names, so only a cast can show which class the registry
  // creates.
  EXPECT_NE(dynamic_cast<Probe*>(Components::Create("Probe").get()), nullptr);
  EXPECT_NE(dynamic_cast<engine::Canvas*>(Components::Create("Canvas").get()), nullptr);
}

// A scene asked for from a callback must not destroy the caller while it runs: the change waits
// for the end of the frame.
TEST_F(SceneFileTest, ASceneAskedForDuringAFrameEntersAtItsEnd) {
  WriteScene("First", json::array({Probed("Caller"), Probed("Bystander")}));
  WriteScene("Second", json::array({Probed("Relay")}));
  WriteScene("Third", json::array({Probed("Last")}));
  Engine().Scenes.LoadScene("First");
  // Gets the first frame with its Start calls over, so the frame under test holds nothing but
  // updates and the change of scene.
  StepFrames(1);
  Engine().Roots()[0]->GetComponent<Probe>()->After["Update"] = [](Probe& caller) {
    engine::Engine::Get().Scenes.LoadScene("Second");
    // Done after the load call: the caller is still alive and still named by the journal, so its
    // disable and destroy entries carry the new name.
    caller.Owner().SetName("Caller still here");
  };
  Journal().clear();
  StepFrames(1);
  EXPECT_EQ(Engine().Scenes.ActiveScene(), "Second");
  EXPECT_THAT(NamesOf(Engine().Roots()), ElementsAre("Relay"));
  // Both updates run before the old scene goes, root by root, and only then does the new one wake.
  // Relay gets no Start or Update yet; its Start waits for the next frame.
  EXPECT_THAT(Journal(), ElementsAre("Caller.Update", "Bystander.Update", "Caller still here.OnDisable",
                                     "Caller still here.OnDestroy", "Bystander.OnDisable", "Bystander.OnDestroy",
                                     "Relay.Awake", "Relay.OnEnable"));

  // Asked for from the first-frame hook of the scene that just entered.
  Engine().Roots()[0]->GetComponent<Probe>()->After["Start"] = [](Probe&) {
    engine::Engine::Get().Scenes.LoadScene("Third");
  };
  // One frame is enough: Relay's Start runs in it, and the scene asked for there enters when it
  // ends.
  StepFrames(1);
  EXPECT_EQ(Engine().Scenes.ActiveScene(), "Third");
  EXPECT_THAT(NamesOf(Engine().Roots()), ElementsAre("Last"));
}

TEST_F(SceneFileTest, ASceneChangeDestroysAllButTheSurvivorsBeforeTheNewSceneAwakes) {
  WriteScene("First", json::array({Probed("Keep"), Probed("Drop")}));
  WriteScene("Second", json::array({Probed("Fresh")}));
  Engine().Scenes.LoadScene("First");
  // A Ref can be asked later whether its object still lives, as is done with drop below; a plain
  // pointer would dangle.
  const Ref<SceneObject> keep(Engine().Roots()[0].get());
  const Ref<SceneObject> drop(Engine().Roots()[1].get());
  // Called on the child, yet the whole root Keep outlives the change.
  SceneObject::Create("KeepChild", keep.Get()).DontDestroyOnLoad();
  // Not marked as a survivor, so it goes with the old scene although no file made it.
  SceneObject::Create("Made at run time");
  StepFrames(1);
  Journal().clear();

  Engine().Scenes.LoadScene("Second");
  EXPECT_EQ(Engine().Scenes.ActiveScene(), "Second");
  EXPECT_THAT(NamesOf(Engine().Roots()), ElementsAre("Keep", "Fresh"));
  EXPECT_EQ(Engine().Roots()[0].get(), keep.Get());
  EXPECT_NE(keep->FindChild("KeepChild"), nullptr);
  EXPECT_FALSE(drop);
  // Keep is absent: a survivor is neither disabled nor woken again.
  EXPECT_THAT(Journal(), ElementsAre("Drop.OnDisable", "Drop.OnDestroy", "Fresh.Awake", "Fresh.OnEnable"));
}

struct Malformed {
  const char* Name;
  std::string Text;  // the whole file
  std::vector<std::string> Mentions;
};
void PrintTo(const Malformed& param, std::ostream* out) { *out << param.Name; }

// A scene whose first object is valid, so a build that let objects in early would show them.
std::string SceneAfterAValidObject(const std::string& brokenObject) {
  // Takes one object as text and puts it second in the list, which is why the one without a name
  // is reported as "object 2".
  return R"({"objects": [{"name": "Early", "components": [{"type": "Probe"}]}, )" + brokenObject + "]}";
}

// An object with one child, that child with one, and so on: levels objects in all.
std::string Nested(std::size_t levels) {
  std::string text;
  // Openers first, then as many closers: two levels give an object "n" holding one "n" whose own
  // list is empty. A loop builds the text, so the depth costs no stack here.
  for (std::size_t level = 0; level < levels; ++level) text += R"({"name": "n", "children": [)";
  for (std::size_t level = 0; level < levels; ++level) text += "]}";
  return text;
}

// Must stay above the table that copies it: objects like these in one source file are initialised
// in order of definition.
const std::string TooDeep = "objects nest deeper than 100 levels";

// Mentions are pieces of the message, not the whole. Positions count from 1, so the second child
// of Broken is "child 2". A wrong enum name must be answered with a valid one, and the reference
// to "Old" names an object that does exist, but in the running scene and not in the file.
const Malformed MalformedScenes[] = {
    {"BadJson", R"({"objects": [{"name": "Early", "components": [{"type": "Probe"}]})", {"not valid JSON"}},
    {"NotAScene", R"({"objects": [], "lights": []})", {"a scene is"}},
    {"ObjectsNotAList", R"({"objects": {"name": "Early"}})", {"a scene is"}},
    {"MissingName", SceneAfterAValidObject(R"({"components": []})"), {"object 2", "\"name\""}},
    {"ChildMissingName",
     SceneAfterAValidObject(R"({"name": "Broken", "children": [{"name": "Fine"}, {"layer": 1}]})"),
     {"child 2 of object \"Broken\"", "\"name\""}},
    {"UnknownObjectKey", SceneAfterAValidObject(R"({"name": "Broken", "colour": "red"})"), {"Broken", "colour"}},
    {"WrongActiveType", SceneAfterAValidObject(R"({"name": "Broken", "active": "yes"})"), {"Broken", "active"}},
    {"FractionalLayer", SceneAfterAValidObject(R"({"name": "Broken", "layer": 1.5})"), {"Broken", "layer"}},
    {"ShortPosition",
     SceneAfterAValidObject(R"({"name": "Broken", "transform": {"position": [1, 2]}})"),
     {"Broken", "position"}},
    {"RectOfWrongType", SceneAfterAValidObject(R"({"name": "Broken", "rect": "big"})"), {"Broken", "rect"}},
    {"ComponentWithoutType",
     SceneAfterAValidObject(R"({"name": "Broken", "components": [{"fields": {}}]})"),
     {"Broken", "\"type\""}},
    {"UnknownComponentType",
     SceneAfterAValidObject(R"({"name": "Broken", "components": [{"type": "Ghost"}]})"),
     {"Broken", "Ghost"}},
    {"UnknownField",
     SceneAfterAValidObject(
         R"({"name": "Broken", "components": [{"type": "CanvasScaler", "fields": {"matchWidth": 1}}]})"),
     {"Broken", "CanvasScaler", "unknown field \"matchWidth\""}},
    {"WrongFieldType",
     SceneAfterAValidObject(
         R"({"name": "Broken", "components": [{"type": "CanvasScaler", "fields": {"referenceResolution": "wide"}}]})"),
     {"Broken", "CanvasScaler", "referenceResolution"}},
    {"UnknownEnumName",
     SceneAfterAValidObject(
         R"({"name": "Broken", "components": [{"type": "CanvasScaler", "fields": {"uiScaleMode": "Stretch"}}]})"),
     {"Broken", "uiScaleMode", "ScaleWithScreenSize"}},
    {"ReferenceToNothing",
     SceneAfterAValidObject(
         R"({"name": "Broken", "components": [{"type": "Pointer", "fields": {"target": "Early/Gone"}}]})"),
     {"Broken", "target", "Early/Gone"}},
    {"ReferenceOutsideTheFile",
     SceneAfterAValidObject(R"({"name": "Broken", "components": [{"type": "Pointer", "fields": {"target": "Old"}}]})"),
     {"Broken", "target", "\"Old\""}},
    {"NestedTooDeep", SceneAfterAValidObject(Nested(101)), {TooDeep}},
    // Deep enough to exhaust the stack or the memory of a builder that recursed without a limit
    // or copied each subtree.
    {"NestedFarTooDeep", SceneAfterAValidObject(Nested(100'000)), {TooDeep}},
};

class MalformedSceneTest : public SceneFileTest, public testing::WithParamInterface<Malformed> {};

TEST_P(MalformedSceneTest, AMalformedSceneNamesTheFileAndTheFaultAndLeavesTheCurrentSceneAlone) {
  WriteScene("Current", json::array({Probed("Old")}));
  Engine().Scenes.LoadScene("Current");
  const Ref<SceneObject> old(Engine().Roots()[0].get());
  // Lets Old get its Start over, so that the frame stepped at the end can add only Old.Update.
  StepFrames(1);
  Journal().clear();
  Content.Write("Game/Scenes/Faulty.scene.json", GetParam().Text);

  try {
    Engine().Scenes.LoadScene("Faulty");
    ADD_FAILURE() << "the scene loaded";
  } catch (const AuthoringError& error) {
    EXPECT_THAT(error.what(), HasSubstr(Engine().Scenes.SceneFile("Faulty").string()));
    for (const auto& mention : GetParam().Mentions) EXPECT_THAT(error.what(), HasSubstr(mention));
  }
  EXPECT_EQ(Engine().Scenes.ActiveScene(), "Current");
  ASSERT_EQ(Engine().Roots().size(), 1u);
  EXPECT_EQ(Engine().Roots()[0].get(), old.Get());
  EXPECT_THAT(Journal(), IsEmpty()) << "nothing of the file woke, and nothing of the scene was disabled";
  // A further frame shows that the failed load left nothing waiting and the old scene still runs.
  StepFrames(1);
  EXPECT_THAT(Journal(), ElementsAre("Old.Update"));
}

// The case name ends the test's name, so it must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Files, MalformedSceneTest, testing::ValuesIn(MalformedScenes),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(SceneFileTest, AnUnknownSceneIsAnErrorThatChangesNothing) {
  WriteScene("Current", json::array({Probed("Old")}));
  Engine().Scenes.LoadScene("Current");
  Journal().clear();
  try {
    Engine().Scenes.LoadScene("Nowhere");
    ADD_FAILURE() << "an unknown scene loaded";
  } catch (const std::exception& error) {
    EXPECT_THAT(error.what(), HasSubstr("Nowhere"));
  }
  EXPECT_EQ(Engine().Scenes.ActiveScene(), "Current");
  EXPECT_THAT(NamesOf(Engine().Roots()), ElementsAre("Old"));
  EXPECT_THAT(Journal(), IsEmpty());
}

TEST_F(SceneFileTest, ObjectsNestedAsDeepAsTheLimitBuild) {
  // 100 levels is the last depth allowed; the malformed cases start at 101.
  Content.Write("Game/Scenes/Deep.scene.json", R"({"objects": [)" + Nested(100) + "]}");
  Engine().Scenes.LoadScene("Deep");
  ASSERT_EQ(Engine().Roots().size(), 1u);
  // Starts at 1 for the root and grows by one for each step down to a child, until an object
  // without children ends the walk.
  std::size_t levels = 1;
  for (const SceneObject* object = Engine().Roots()[0].get(); !object->Children().empty(); ++levels)
    object = object->Children()[0].get();
  EXPECT_EQ(levels, 100u);
}

class TemplateTest : public SceneFileTest {
 protected:
  std::shared_ptr<engine::Template> WriteTemplate(const std::string& path, const std::string& text) {
    Content.Write("Game/Resources/" + path + ".prefab.json", text);
    auto authored = Engine().Resources.Load<engine::Template>(path);
    // Only expected here, since ASSERT macros need a function that returns nothing; a null result
    // goes back to the caller.
    EXPECT_NE(authored, nullptr);
    return authored;
  }
};

TEST_F(TemplateTest, EachInstanceIsANewTreeWhoseReferencesStayWithinIt) {
  const auto button = WriteTemplate("Ui/Button", R"({"name": "Button", "rect": {"sizeDelta": [40, 20]},
      "components": [{"type": "Probe"}, {"type": "Pointer", "fields": {"target": "Button/Label"}}],
      "children": [{"name": "Label"}]})");
  SceneObject& parent = SceneObject::Create("Parent");

  SceneObject& top = engine::Instantiate(*button);
  // Made while the first instance exists, so a reference looked up across the scene could land on
  // the first one's Label.
  SceneObject& child = engine::Instantiate(*button, &parent);
  EXPECT_NE(&top, &child);
  EXPECT_EQ(top.Parent(), nullptr);
  EXPECT_EQ(Engine().Roots().back().get(), &top);
  EXPECT_EQ(parent.Children().back().get(), &child);
  for (SceneObject* instance : {&top, &child}) {
    EXPECT_EQ(instance->Name(), "Button");
    EXPECT_EQ(instance->GetRectTransform()->SizeDelta, (engine::Vector2{40, 20}));
    EXPECT_EQ(instance->GetComponent<Pointer>()->Target, instance->FindChild("Label"));
  }
  // No frame is stepped: both hooks run inside the Instantiate call.
  EXPECT_THAT(Journal(), ElementsAre("Button.Awake", "Button.OnEnable", "Button.Awake", "Button.OnEnable"));
}

TEST_F(TemplateTest, AnInstanceUnderAnInactiveParentWaitsToAwake) {
  const auto sleeper = WriteTemplate("Sleeper", R"({"name": "Sleeper", "components": [{"type": "Probe"}]})");
  SceneObject& parent = SceneObject::Create("Parent");
  parent.SetActive(false);
  SceneObject& instance = engine::Instantiate(*sleeper, &parent);
  EXPECT_THAT(Journal(), IsEmpty());
  // Waking was put off rather than skipped: activating the parent runs both hooks, in the usual
  // order.
  parent.SetActive(true);
  EXPECT_TRUE(instance.ActiveInHierarchy());
  EXPECT_THAT(Journal(), ElementsAre("Sleeper.Awake", "Sleeper.OnEnable"));
}

TEST_F(TemplateTest, AMalformedTemplateNamesItsFileAndAddsNothing) {
  // In the first two a valid probe comes before the fault, so an object let in too early would
  // leave entries in the journal or the roots.
  const std::pair<const char*, std::string> templates[] = {
      {"Ui/Dangling", R"({"name": "Dangling", "components": [{"type": "Probe"},
          {"type": "Pointer", "fields": {"target": "Dangling/Missing"}}]})"},
      {"Ui/Ghostly", R"({"name": "Ghostly", "components": [{"type": "Probe"}], "children": [
          {"name": "Inner", "components": [{"type": "Ghost"}]}]})"},
      {"Ui/Deep", Nested(101)},
  };
  for (const auto& [path, text] : templates) {
    SCOPED_TRACE(path);
    const auto authored = WriteTemplate(path, text);
    // The file loads without complaint; these faults come to light only when an instance is built.
    ASSERT_NE(authored, nullptr);
    try {
      engine::Instantiate(*authored);
      ADD_FAILURE() << "the template was instantiated";
    } catch (const AuthoringError& error) {
      EXPECT_THAT(error.what(), HasSubstr(authored->File().string()));
    }
    // The test itself created no objects, so an empty list means nothing of the failed tree was
    // left.
    EXPECT_THAT(Engine().Roots(), IsEmpty());
    EXPECT_THAT(Journal(), IsEmpty());
  }
}

TEST_F(SceneFileTest, TheBuildListComesFromTheSceneListFile) {
  Content.Write("Game/Scenes/SceneList.json", R"({"scenes": ["Start", "Level 1", "Credits"]})");
  EXPECT_THAT(Engine().Scenes.BuildList(), ElementsAre("Start", "Level 1", "Credits"));

  const std::pair<const char*, const char*> broken[] = {
      {R"({"scenes": ["Start"], "default": "Start"})", "default"},
      {R"({"scenes": "Start"})", "scenes"},
      {R"({"scenes": ["Start", 2]})", "scenes"},
      {R"(["Start"])", "SceneList.json"},
  };
  for (const auto& [text, mention] : broken) {
    SCOPED_TRACE(text);
    Content.Write("Game/Scenes/SceneList.json", text);
    try {
      // Reads the file again after an earlier success, so the list must not be remembered between
      // calls.
      Engine().Scenes.BuildList();
      ADD_FAILURE() << "the list was read";
    } catch (const AuthoringError& error) {
      EXPECT_THAT(error.what(), HasSubstr("SceneList.json"));
      EXPECT_THAT(error.what(), HasSubstr(mention));
    }
  }
  Content.Remove("Game/Scenes/SceneList.json");
  // A missing list is an authoring error too, not an empty list.
  EXPECT_THROW(Engine().Scenes.BuildList(), AuthoringError);
}

}  // namespace
