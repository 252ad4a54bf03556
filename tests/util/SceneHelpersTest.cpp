/*
 * Exercises the small helpers around scene objects: searching and resetting transforms, setting
 * rectangles, changing objects, delaying an action and reading fields by name. The scene tests
 * build their objects in code on a started engine, then compare returned references, paths, log
 * entries or the frames in which an action ran. Delays need the engine to be stepped, because the
 * scheduler runs them between the call and the result. The field tests at the end use plain
 * classes and no engine.
 */
#include <gmock/gmock.h>

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/TaskScheduler.h"
#include "support/LogSwitch.h"
#include "support/TestContent.h"
#include "util/BehaviourExpand.h"
#include "util/ReflectHelper.h"
#include "util/SceneObjectExpand.h"
#include "util/TransformExpand.h"
#include "util/UiRectExpand.h"

namespace {

using engine::LogLevel;
using engine::SceneObject;
using engine::Vector2;
using engine::Vector3;
using host::BehaviourExpand;
using host::SceneObjectExpand;
using host::TransformExpand;
using host::UiRectExpand;
using testing::ElementsAre;
using testing::IsEmpty;

// An empty component that makes a node a valid hit for a typed search.
class Marker : public engine::Behaviour {
  ENGINE_TYPE_NAME(Marker)
};

// Added to no object, so a search for it has to miss even where the name matches.
class Other : public engine::Behaviour {
  ENGINE_TYPE_NAME(Other)
};

// Builds the path from the leaf upwards by putting each parent's name in front. Nodes of the same
// name can then be told apart, and a null result reads as "none" instead of crashing the test.
std::string PathOf(const SceneObject* object) {
  if (!object) return "none";
  std::string path = object->Name();
  for (const SceneObject* above = object->Parent(); above; above = above->Parent()) path = above->Name() + "/" + path;
  return path;
}

std::vector<std::string> NamesOf(const std::vector<engine::Transform*>& transforms) {
  std::vector<std::string> names;
  for (const auto* transform : transforms) names.push_back(transform->Owner().Name());
  return names;
}

class SceneHelpersTest : public EngineTest {
 protected:
  void SetUp() override { StartEngine().Time.FixedDeltaTime = 0; }

  // Nodes get a Marker unless told otherwise. The unmarked ones serve as mere parents or as names
  // that lack the component.
  static SceneObject& Node(const std::string& name, SceneObject* parent, bool marked = true) {
    SceneObject& node = SceneObject::Create(name, parent);
    if (marked) node.AddComponent<Marker>();
    return node;
  }
};

TEST_F(SceneHelpersTest, FindRecursionAsksEachNodesChildrenBeforeDescending) {
  SceneObject& root = SceneObject::Create("Root");
  SceneObject& first = Node("First", &root, false);
  SceneObject& inner = Node("Inner", &first, false);
  Node("Deep", &inner);
  Node("Near", &first);
  Node("Plain", &first, false);
  SceneObject& second = Node("Second", &root, false);
  Node("Deep", &second);
  // Added after First and its child Near, so sibling order alone would not put this one first.
  Node("Near", &root);
  // The marked Deep below Inner has to be found although its parent is inactive.
  inner.SetActive(false);

  struct Case {
    const char* Target;
    const char* Found;
  };
  // A target may be a path. At each node the children are asked for the whole target first, then
  // the search goes down into them in order, so Inner/Deep matches once it has reached First.
  const Case cases[] = {
      {"Deep", "Root/First/Inner/Deep"},  // two below the first child beats one below the second
      {"Near", "Root/Near"},              // a direct child beats a node below an earlier child
      {"Second/Deep", "Root/Second/Deep"},
      {"Inner/Deep", "Root/First/Inner/Deep"},
  };
  for (const auto& item : cases) {
    SCOPED_TRACE(item.Target);
    auto* found = TransformExpand::FindRecursion<Marker>(root.GetTransform(), item.Target);
    EXPECT_EQ(PathOf(found ? &found->Owner() : nullptr), item.Found);
  }
  // A successful search leaves no log entry, even though it passes many nodes without a match.
  EXPECT_THAT(Log.Entries(), IsEmpty());

  // Plain has no Marker, but asking for its Transform finds it, so the type asked for decides what
  // counts as a hit.
  auto* transform = TransformExpand::FindRecursion<engine::Transform>(root.GetTransform(), "Plain");
  EXPECT_EQ(PathOf(transform ? &transform->Owner() : nullptr), "Root/First/Plain");
}

TEST_F(SceneHelpersTest, FindRecursionLogsAMissStraightToTheEngineLog) {
  SceneObject& root = SceneObject::Create("Root");
  Node("Plain", &root, false);
  Node("Marked", &root);
  // With the logging facade silenced, an entry can still arrive only if the helper writes to the
  // engine's log directly.
  const FacadeSilenced silenced;
  struct Case {
    const char* Target;
    const char* Why;
  };
  const Case cases[] = {
      {"Plain", "the node lacks the component"},
      {"Nowhere", "no such node"},
      {"Root", "the node itself is not below itself"},
  };
  for (const auto& item : cases) {
    SCOPED_TRACE(item.Why);
    // Cleared for each case, so that the count of one below belongs to this search.
    Log.Clear();
    EXPECT_EQ(TransformExpand::FindRecursion<Marker>(root.GetTransform(), item.Target), nullptr);
    ASSERT_EQ(Log.Entries().size(), 1u);
    EXPECT_EQ(Log.Entries()[0].Level, LogLevel::Error);
    EXPECT_THAT(Log.Entries()[0].Text, testing::StartsWith("Null reference"));
  }
  Log.Clear();
  // Marked exists, but it has no Other and was created without a rectangle. Each of the two misses
  // adds one entry.
  EXPECT_EQ(TransformExpand::FindRecursion<Other>(root.GetTransform(), "Marked"), nullptr);
  EXPECT_EQ(TransformExpand::FindRecursion<engine::RectTransform>(root.GetTransform(), "Marked"), nullptr);
  EXPECT_EQ(Log.Entries().size(), 2u);
}

TEST_F(SceneHelpersTest, TransformsListResetAndViewAsRectangles) {
  SceneObject& parent = SceneObject::Create("Parent");
  EXPECT_THAT(TransformExpand::GetChildArray(parent.GetTransform()), IsEmpty());
  SceneObject::Create("A", &parent);
  // Inactive children are listed too, in their place among the others.
  SceneObject::Create("B", &parent).SetActive(false);
  SceneObject& ui = SceneObject::Create("C", &parent, true);
  EXPECT_THAT(NamesOf(TransformExpand::GetChildArray(parent.GetTransform())), ElementsAre("A", "B", "C"));

  engine::Transform& moved = parent.GetTransform();
  moved.LocalPosition = {1, 2, 3};
  // A unit quaternion, as 0.36 + 0.64 = 1, and clearly different from the identity that the reset
  // must restore.
  moved.LocalRotation = {0, 0.6f, 0, 0.8f};
  moved.LocalScale = {2, 2, 2};
  EXPECT_EQ(&TransformExpand::LocalReset(moved), &moved);
  EXPECT_EQ(moved.LocalPosition, Vector3::Zero());
  EXPECT_EQ(moved.LocalRotation, engine::Quaternion::Identity());
  EXPECT_EQ(moved.LocalScale, Vector3::One());

  // The object made without the third argument has a plain transform, so the view as a rectangle
  // is null. A null transform gives null as well.
  EXPECT_EQ(TransformExpand::GetRect(&parent.GetTransform()), nullptr);
  EXPECT_EQ(TransformExpand::GetRect(&ui.GetTransform()), ui.GetRectTransform());
  EXPECT_EQ(TransformExpand::GetRect(nullptr), nullptr);
}

TEST_F(SceneHelpersTest, RectangleSettersChangeOneComponentAndChain) {
  struct Case {
    const char* Name;
    // Takes and returns a reference, so that a case can hold one setter or a chain of them.
    std::function<engine::RectTransform&(engine::RectTransform&)> Set;
    Vector2 SizeDelta;
    Vector3 AnchoredPosition3D;
  };
  const Case cases[] = {{"width", [](auto& rect) -> auto& {return UiRectExpand::SetWidth(rect, 7);
}
, {7, 20}, { 1, 2, 3 }
}  // namespace
, {"height", [](auto& rect) -> auto& {return UiRectExpand::SetHeight(rect, 7);
}
, {10, 7}, { 1, 2, 3 }
}
, {"x", [](auto& rect) -> auto& {return UiRectExpand::SetPosX(rect, 7);
}
, {10, 20}, { 7, 2, 3 }
}
, {"y", [](auto& rect) -> auto& {return UiRectExpand::SetPosY(rect, 7);
}
, {10, 20}, { 1, 7, 3 }
}
, {"chained", [](auto& rect) -> auto& {return UiRectExpand::SetPosY(UiRectExpand::SetWidth(rect, 5), 6);
}
, {5, 20}, { 1, 6, 3 }
}
,
}
;
for (const auto& item : cases) {
  SCOPED_TRACE(item.Name);
  engine::RectTransform& rect = *SceneObject::Create(item.Name, nullptr, true).GetRectTransform();
  // All the starting numbers differ from the new values, so a setter that writes the wrong
  // component shows up in one of the comparisons.
  rect.SizeDelta = {10, 20};
  rect.SetAnchoredPosition3D({1, 2, 3});
  // The same rectangle has to come back, not a copy, or a chained setter would change something
  // else.
  EXPECT_EQ(&item.Set(rect), &rect);
  EXPECT_EQ(rect.SizeDelta, item.SizeDelta);
  EXPECT_EQ(rect.AnchoredPosition3D(), item.AnchoredPosition3D);
}
}

TEST_F(SceneHelpersTest, SceneObjectHelpersChangeTheObjectAndReturnIt) {
  SceneObject& object = SceneObject::Create("Item");
  EXPECT_EQ(&SceneObjectExpand::Hide(object), &object);
  EXPECT_FALSE(object.ActiveSelf());
  EXPECT_EQ(&SceneObjectExpand::Show(object), &object);
  EXPECT_TRUE(object.ActiveSelf());
  // Name returns the object it renamed, which lets Layer take the result directly.
  EXPECT_EQ(&SceneObjectExpand::Layer(SceneObjectExpand::Name(object, "Renamed"), "UI"), &object);
  EXPECT_EQ(object.Name(), "Renamed");
  EXPECT_EQ(object.Layer(), 5);
  SceneObjectExpand::Layer(object, "Water");
  EXPECT_EQ(object.Layer(), 4);
  // The unknown layer name is refused before anything is written, so the object stays on layer 4.
  EXPECT_THROW(SceneObjectExpand::Layer(object, "No Such Layer"), std::out_of_range);
  EXPECT_EQ(object.Layer(), 4);

  Marker& added = SceneObjectExpand::AddOrGetComponent<Marker>(object);
  // A second call hands back the component that is already there. The count of 1 confirms that
  // none was added.
  EXPECT_EQ(&SceneObjectExpand::AddOrGetComponent<Marker>(object), &added);
  EXPECT_EQ(object.Components().size(), 1u);
}

TEST_F(SceneHelpersTest, NumberReadsAllTheDigitsOfTheName) {
  struct Case {
    const char* Name;
    int Number;
  };
  // The digits are joined across the letters between them: 1, 2 and 3 become 123. A name without
  // digits counts as 0, and leading zeros vanish.
  const Case cases[] = {{"Lv1Item2x3", 123}, {"Coin", 0}, {"007", 7}, {"Pool(Clone) 12", 12}};
  for (const auto& item : cases) {
    SCOPED_TRACE(item.Name);
    EXPECT_EQ(SceneObjectExpand::Number(SceneObject::Create(item.Name)), item.Number);
  }
}

// One delay, the speed of game time and the frame in which its action is expected.
struct DelayCase {
  const char* Name;
  float Seconds;
  float TimeScale;
  int FramesUntilCalled;  // of 0.25 s each; 0 for never within the test's frames
};
void PrintTo(const DelayCase& param, std::ostream* out) { *out << param.Name; }

class DelayTest : public SceneHelpersTest, public testing::WithParamInterface<DelayCase> {};

TEST_P(DelayTest, DelayCallsTheActionOnceAfterScaledGameTime) {
  Engine().Time.TimeScale = GetParam().TimeScale;
  Marker& component = SceneObject::Create("Host").AddComponent<Marker>();
  // One frame passes before the delay starts, so the action is expected in frame 1 plus the number
  // given by the case.
  StepFrames(1, 0.25f);
  std::vector<std::int64_t> calledInFrames;
  // The action stores the frame number instead of a flag, so a second call or a call in the wrong
  // frame is seen as well.
  BehaviourExpand::Delay(component, GetParam().Seconds, [&] { calledInFrames.push_back(Engine().Time.FrameCount); });
  EXPECT_THAT(calledInFrames, IsEmpty()) << "never inside the call";
  // Twelve frames are three times what the slowest finishing case needs.
  StepFrames(12, 0.25f);
  if (GetParam().FramesUntilCalled == 0)
    EXPECT_THAT(calledInFrames, IsEmpty());
  else
    EXPECT_THAT(calledInFrames, ElementsAre(1 + GetParam().FramesUntilCalled));
  // A paused delay is still waiting and counts as running; a finished one must have left the
  // scheduler.
  EXPECT_EQ(Engine().Tasks.RunningCount(), GetParam().FramesUntilCalled == 0 ? 1u : 0u);
}

// At half speed a frame of 0.25 s adds 0.125 s, so 0.5 s take four frames instead of two. Zero and
// negative delays still wait for one frame.
const DelayCase DelayCases[] = {
    {"HalfASecond", 0.5f, 1, 2},           {"HalfSpeedTakesTwice", 0.5f, 0.5f, 4},
    {"ZeroWaitsForTheNextFrame", 0, 1, 1}, {"NegativeWaitsForTheNextFrame", -1, 1, 1},
    {"PausedNeverCalls", 0.5f, 0, 0},
};
INSTANTIATE_TEST_SUITE_P(GameTime, DelayTest, testing::ValuesIn(DelayCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// Starts a delay from inside a running frame, where a zero wait could otherwise be served in the
// same frame.
class DelayFromUpdate : public engine::Behaviour {
  ENGINE_TYPE_NAME(DelayFromUpdate)
 public:
  std::vector<std::int64_t> CalledInFrames;

 protected:
  void Update() override {
    // Without this condition every frame would start a further delay and the list would hold more
    // than one number.
    if (engine::Engine::Get().Time.FrameCount != 1) return;
    // The action captures this, which holds because a delay ends together with its component.
    BehaviourExpand::Delay(*this, 0, [this] { CalledInFrames.push_back(engine::Engine::Get().Time.FrameCount); });
  }
};

TEST_F(SceneHelpersTest, DelayEndsWithItsComponentOrWithoutAnAction) {
  auto& fromUpdate = SceneObject::Create("FromUpdate").AddComponent<DelayFromUpdate>();
  StepFrames(3);
  EXPECT_THAT(fromUpdate.CalledInFrames, ElementsAre(2)) << "a zero delay started in a frame waits for the next";

  struct Case {
    const char* Name;
    std::function<void(SceneObject&)> Stop;
  };
  // Both ways of stopping take place after the delay has begun and before any frame has run.
  const Case cases[] = {
      {"deactivated", [](SceneObject& object) { object.SetActive(false); }},
      {"destroyed", [](SceneObject& object) { SceneObject::Destroy(object); }},
  };
  for (const auto& item : cases) {
    SCOPED_TRACE(item.Name);
    Marker& component = SceneObject::Create(item.Name).AddComponent<Marker>();
    bool called = false;
    BehaviourExpand::Delay(component, 0.1f, [&called] { called = true; });
    item.Stop(component.Owner());
    // Twenty frames are enough for a delay of 0.1 s: the one without an action further down
    // finishes in the same number.
    StepFrames(20);
    EXPECT_FALSE(called);
    // The delay must be gone from the scheduler, not just kept from calling its action.
    EXPECT_EQ(Engine().Tasks.RunningCount(), 0u);
  }

  Marker& component = SceneObject::Create("Silent").AddComponent<Marker>();
  // A null action is accepted: the delay runs its time as a task, then ends without a call or a
  // log entry.
  BehaviourExpand::Delay(component, 0.1f, nullptr);
  EXPECT_EQ(Engine().Tasks.RunningCount(), 1u);
  StepFrames(20);
  EXPECT_EQ(Engine().Tasks.RunningCount(), 0u);
  EXPECT_THAT(Log.Entries(), IsEmpty());
}

// The virtual destructor makes the class polymorphic, so the run-time type of an object can be
// told through a Holder reference.
class Holder {
 public:
  virtual ~Holder() = default;
  int Count = 5;
};

// Supplies a field of its own, a pointer that stays null and a static member, each read in a
// different way below.
class Special : public Holder {
 public:
  std::string Label = "special";
  const SceneObject* Target = nullptr;
  static inline double Shared = 2.5;
};

TEST(ReflectHelperTest, FieldsReadByNameThroughTheRunTimeType) {
  using host::ReflectHelper;
  // Fields have to be declared before they can be read by name. For a member pointer the class
  // follows from the pointer's type.
  ReflectHelper::DeclareField("Count", &Holder::Count);
  ReflectHelper::DeclareField("Label", &Special::Label);
  ReflectHelper::DeclareField("Target", &Special::Target);
  // The address of a static member is a plain double pointer that names no class, so the class is
  // given explicitly.
  ReflectHelper::DeclareField<Special>("Shared", &Special::Shared);

  Holder plain;
  Special special;
  // Label and Shared are unknown to Holder, so reading them through this reference works only by
  // the object's real type.
  const Holder& seenAsBase = special;
  EXPECT_EQ(ReflectHelper::GetField<int>(plain, "Count"), 5);
  EXPECT_EQ(ReflectHelper::GetField<std::string>(seenAsBase, "Label"), "special");
  EXPECT_EQ(ReflectHelper::GetField<double>(seenAsBase, "Shared"), 2.5);
  // A null pointer is reported as no value, not as an optional that holds null.
  EXPECT_EQ(ReflectHelper::GetField<const SceneObject*>(special, "Target"), std::nullopt) << "an empty value";

  // The type asked for must be the declared one; an int is not converted to text.
  EXPECT_THROW(ReflectHelper::GetField<std::string>(plain, "Count"), std::bad_any_cast);
  EXPECT_THROW(ReflectHelper::GetField<int>(plain, "Missing"), std::invalid_argument);
  // Label was declared for Special, and plain is just a Holder, so the name does not count here.
  EXPECT_THROW(ReflectHelper::GetField<int>(plain, "Label"), std::invalid_argument) << "declared on another type";
}

}  // namespace
