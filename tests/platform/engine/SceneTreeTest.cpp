/*
 * Exercises the tree of scene objects: finding objects and components, adding and ending
 * components, moving objects, the depth limit and what a scene change leaves behind. The tests
 * start from one fixed tree that SetUp builds and reach its objects through labels, since several
 * share a name. Probe components write to a shared journal, which shows the order in which objects
 * wake, enable, disable and end. Destroy takes effect when a frame is stepped, while SetParent and
 * DestroySceneObjects act before they return.
 */
#include <gmock/gmock.h>

#include <cstddef>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/BlockPool.h"
#include "platform/engine/Probes.h"
#include "support/TestContent.h"

namespace {

using engine::SceneObject;
using enginetest::CallsOf;
using enginetest::Journal;
using enginetest::Probe;
using testing::ElementsAre;
using testing::IsEmpty;

// A tree with the traps a search can fall into: names repeated at several depths and under two
// top-level objects of one name, inactive objects above active ones, and a non-top-level object
// with the same name as a top-level path. Each object is known by a label of its own.
//   Game
//     Branch
//       Target            <- deepTarget, first depth first
//     Target              <- shallowTarget, first breadth first
//     Off (inactive)
//       Inner
//     Canvas              <- gameCanvas
//   Other
//     Game
//       Canvas            <- nestedCanvas
//   Sleeping (inactive)
//     Awake
//   Game                  <- secondGame
//     Extra
class SceneTreeTest : public EngineTest {
 protected:
  // The order of these calls fixes the order of siblings. Branch must come before the shallow
  // Target, or depth-first and breadth-first searches would find the same object. A parent has to
  // be added before its label is looked up: an unknown label yields a null pointer, and the child
  // would become a top-level object.
  void SetUp() override {
    Journal().clear();
    StartEngine().Time.FixedDeltaTime = 0;
    SceneObject& game = Add("game", "Game");
    SceneObject& branch = Add("branch", "Branch", &game);
    Add("deepTarget", "Target", &branch);
    Add("shallowTarget", "Target", &game);
    Add("off", "Off", &game).SetActive(false);
    Add("inner", "Inner", Labels["off"]);
    Add("gameCanvas", "Canvas", &game);
    SceneObject& other = Add("other", "Other");
    Add("nestedCanvas", "Canvas", &Add("nestedGame", "Game", &other));
    Add("sleeping", "Sleeping").SetActive(false);
    Add("awake", "Awake", Labels["sleeping"]);
    Add("extra", "Extra", &Add("secondGame", "Game"));
  }

  // Labels holds plain pointers, and entries are not removed when an object is destroyed, so an
  // entry may be dereferenced only while its object lives. Using a label twice keeps the newer
  // object.
  SceneObject& Add(const std::string& label, std::string name, SceneObject* parent = nullptr) {
    SceneObject& object = SceneObject::Create(std::move(name), parent);
    Labels[label] = &object;
    return object;
  }

  std::string LabelOf(const SceneObject* object) const {
    if (!object) return "none";
    for (const auto& [label, known] : Labels)
      if (known == object) return label;
    return "unknown object " + object->Name();
  }

  std::map<std::string, SceneObject*> Labels;
};

struct Search {
  const char* Query;
  const char* Expected;  // a label, or "none"
};

TEST_F(SceneTreeTest, FindSearchesActiveObjectsByNameDepthFirstOrByPathFromATopLevelObject) {
  // A query without a slash is a name sought at any level; one with a slash is a path whose first
  // part must be a top-level object. "Target" goes Game, Branch, Target and stops at deepTarget.
  // "Game/Extra" fails below the first Game and goes on to the second, while "Branch/Target" finds
  // nothing because Branch is not at the top. An inactive object on the way hides what lies below
  // it.
  const Search searches[] = {
      {"Target", "deepTarget"},
      {"Canvas", "gameCanvas"},
      {"Extra", "extra"},
      {"Off", "none"},
      {"Inner", "none"},
      {"Sleeping", "none"},
      {"Awake", "none"},
      {"Nobody", "none"},
      {"Game/Canvas", "gameCanvas"},
      {"/Game/Canvas", "gameCanvas"},
      {"Game/Target", "shallowTarget"},
      {"Game/Branch/Target", "deepTarget"},
      {"Game/Extra", "extra"},
      {"Other/Game/Canvas", "nestedCanvas"},
      {"Other/Canvas", "none"},
      {"Branch/Target", "none"},
      {"Game/Off", "none"},
      {"Game/Off/Inner", "none"},
      {"Sleeping/Awake", "none"},
      {"Game/Nobody", "none"},
  };
  for (const auto& search : searches) {
    SCOPED_TRACE(search.Query);
    EXPECT_EQ(LabelOf(SceneObject::Find(search.Query)), search.Expected);
  }
}

TEST_F(SceneTreeTest, FindChildLooksBelowOneObjectIncludingInactiveChildren) {
  SceneObject& game = *Labels["game"];
  // The query is a path from the object's direct children, not a search of all levels: "Inner"
  // lies two levels down and is found only as "Off/Inner".
  const Search searches[] = {
      {"Target", "shallowTarget"},     {"Off", "off"},    {"Off/Inner", "inner"},
      {"Branch/Target", "deepTarget"}, {"Inner", "none"}, {"Game", "none"},
  };
  for (const auto& search : searches) {
    SCOPED_TRACE(search.Query);
    EXPECT_EQ(LabelOf(game.FindChild(search.Query)), search.Expected);
  }
  EXPECT_EQ(LabelOf(Labels["sleeping"]->FindChild("Awake")), "awake");
}

// Adds no behaviour of its own. With its derived class it shows whether a search by type accepts
// derived classes, and its small size serves the test of memory layout.
class Marker : public engine::Behaviour {
  ENGINE_TYPE_NAME(Marker)
};
class SpecialMarker : public Marker {
  ENGINE_TYPE_NAME(SpecialMarker)
};

TEST_F(SceneTreeTest, GetComponentInChildrenFindsDerivedClassesOnActiveObjectsOnly) {
  SceneObject& game = *Labels["game"];
  // These two markers must be passed over: Off is inactive, and Inner, though active itself, lies
  // below it. Of the rest, the Target below Branch is reached before Canvas, so deep comes before
  // canvas.
  Labels["off"]->AddComponent<SpecialMarker>();
  Labels["inner"]->AddComponent<Marker>();
  auto& deep = Labels["deepTarget"]->AddComponent<SpecialMarker>();
  auto& canvas = Labels["gameCanvas"]->AddComponent<Marker>();

  EXPECT_EQ(game.GetComponentInChildren<Marker>(), &deep) << "depth first, derived classes included";
  EXPECT_EQ(game.GetComponentInChildren<SpecialMarker>(), &deep);
  EXPECT_EQ(Labels["gameCanvas"]->GetComponentInChildren<Marker>(), &canvas);
  EXPECT_EQ(Labels["off"]->GetComponentInChildren<Marker>(), nullptr) << "an inactive object is skipped";
  EXPECT_EQ(Engine().FindObjectOfType<Marker>(), &deep);

  auto& own = game.AddComponent<Marker>();
  EXPECT_EQ(game.GetComponentInChildren<Marker>(), &own) << "the object itself comes first";
  game.SetActive(false);
  EXPECT_EQ(game.GetComponentInChildren<Marker>(), nullptr);
  EXPECT_EQ(Engine().FindObjectOfType<Marker>(), nullptr) << "every marker is below an inactive object";
}

// Notes its number when it ends, so that a test sees each one end once and in which order.
class Numbered : public engine::Component {
  ENGINE_TYPE_NAME(Numbered)
 public:
  Numbered(std::vector<int>& ended, int number) : _ended(ended), _number(number) {}
  ~Numbered() override { _ended.push_back(_number); }

 private:
  std::vector<int>& _ended;
  int _number;
};

TEST_F(SceneTreeTest, AnObjectKeepsAnyNumberOfComponentsInOrderAndEndsEachOnce) {
  for (const int count : {0, 1, 2, 5, 9}) {
    SCOPED_TRACE(count);
    std::vector<int> ended;
    SceneObject& object = SceneObject::Create("Holder");
    std::vector<engine::Component*> added;
    std::vector<int> numbers;
    for (int i = 0; i < count; ++i) {
      added.push_back(&object.AddComponent<Numbered>(ended, i));
      numbers.push_back(i);
    }
    std::vector<engine::Component*> listed;
    for (const auto& component : object.Components()) listed.push_back(component.get());
    EXPECT_EQ(listed, added);
    ASSERT_EQ(object.Components().size(), added.size());
    for (std::size_t i = 0; i < added.size(); ++i) EXPECT_EQ(object.Components()[i].get(), added[i]);
    // Destroy leaves the object in place until a frame is stepped. The step has to happen inside
    // the loop body, because the components hold this round's vector by reference and write to it
    // when they end.
    SceneObject::Destroy(object);
    StepFrames(1);
    EXPECT_EQ(ended, numbers);
  }
}

TEST_F(SceneTreeTest, ComponentsOfOneSizeMadeInARowLieInARow) {
  if (!engine::BlockPool::PoolsBlocks()) GTEST_SKIP() << "the sanitizer build gives every block to the C allocator";
  // The two sizes must differ by more than one alignment step, otherwise rounding could put both
  // components in blocks of one size and the probes would lie between the markers.
  static_assert(sizeof(Probe) > sizeof(Marker) + alignof(std::max_align_t));
  std::vector<const char*> markers;
  for (int i = 0; i < 1000; ++i) {
    SceneObject& object = SceneObject::Create("Marked");  // the object and its transform go elsewhere
    markers.push_back(reinterpret_cast<const char*>(&object.AddComponent<Marker>()));
    object.AddComponent<Probe>();  // a component of another size between them
  }
  const auto stride = markers[1] - markers[0];
  EXPECT_GE(stride, static_cast<std::ptrdiff_t>(sizeof(Marker)));
  // A block may exceed the component only by rounding up to the alignment. If a Marker took 40
  // bytes and the alignment were 16, strides from 40 to 55 would pass.
  EXPECT_LT(stride, static_cast<std::ptrdiff_t>(sizeof(Marker) + alignof(std::max_align_t)));
  int adjacent = 0;
  // Each comparison adds 1 when the gap equals the first one. 1000 markers have 999 gaps, so up to
  // 9 may differ.
  for (std::size_t i = 1; i < markers.size(); ++i) adjacent += markers[i] - markers[i - 1] == stride;
  // Only a change of chunk breaks the row.
  EXPECT_GE(adjacent, 990);
}

TEST_F(SceneTreeTest, SetParentMovesTheObjectToTheEndAndCarriesActivation) {
  SceneObject& mover = SceneObject::Create("Mover");
  mover.AddComponent<Probe>();
  mover.GetTransform().LocalPosition = {1, 2, 3};
  SceneObject& off = *Labels["off"];
  Journal().clear();

  mover.SetParent(&off);
  EXPECT_EQ(mover.Parent(), &off);
  EXPECT_EQ(off.Children().back().get(), &mover);
  EXPECT_TRUE(mover.ActiveSelf());
  EXPECT_FALSE(mover.ActiveInHierarchy());
  EXPECT_EQ(SceneObject::Find("Mover"), nullptr);
  EXPECT_THAT(Journal(), ElementsAre("Mover.OnDisable"));

  mover.SetParent(nullptr);
  EXPECT_EQ(mover.Parent(), nullptr);
  EXPECT_EQ(Engine().Roots().back().get(), &mover);
  EXPECT_TRUE(mover.ActiveInHierarchy());
  // Coming back brings OnEnable but no second Awake.
  EXPECT_THAT(Journal(), ElementsAre("Mover.OnDisable", "Mover.OnEnable"));
  EXPECT_EQ(mover.GetTransform().LocalPosition, (engine::Vector3{1, 2, 3}));
  EXPECT_THAT(off.Children(), testing::SizeIs(1));
}

TEST_F(SceneTreeTest, AnObjectFirstActivatedByAMoveIsAwokenThen) {
  SceneObject& sleeper = SceneObject::Create("Sleeper", Labels["sleeping"]);
  sleeper.AddComponent<Probe>();
  SceneObject::Create("SleeperChild", &sleeper).AddComponent<Probe>();
  EXPECT_THAT(Journal(), IsEmpty());

  sleeper.SetParent(Labels["game"]);
  EXPECT_THAT(Journal(),
              ElementsAre("Sleeper.Awake", "Sleeper.OnEnable", "SleeperChild.Awake", "SleeperChild.OnEnable"));
}

TEST_F(SceneTreeTest, AnObjectCannotMoveBelowItself) {
  SceneObject& game = *Labels["game"];
  // The object itself, a child and a grandchild: each would close a loop in the tree. The refusal
  // must leave parent, place and activation as they were.
  for (SceneObject* below : {&game, Labels["branch"], Labels["deepTarget"]}) {
    SCOPED_TRACE(below->Name());
    EXPECT_THROW(game.SetParent(below), std::logic_error);
    EXPECT_EQ(game.Parent(), nullptr);
    EXPECT_EQ(Engine().Roots().front().get(), &game);
    EXPECT_TRUE(game.ActiveInHierarchy());
  }
}

// A chain of objects, each the only child of the one before, below parent.
SceneObject& Chain(std::size_t length, SceneObject* parent = nullptr) {
  // With a length of 0 and no parent there would be no object to return, so at least one of them
  // must be given.
  SceneObject* last = parent;
  for (std::size_t i = 0; i < length; ++i) last = &SceneObject::Create("link", last);
  return *last;
}

TEST_F(SceneTreeTest, NoObjectNestsDeeperThanTheLimitWhetherMadeThereOrMovedThere) {
  SceneObject& deepest = Chain(SceneObject::MaxDepth);
  EXPECT_THROW(SceneObject::Create("too deep", &deepest), std::length_error);
  EXPECT_TRUE(deepest.Children().empty());

  SceneObject& top = *Labels["game"];
  SceneObject& tail = Chain(SceneObject::MaxDepth - 1);  // below game its deepest object is at the limit
  SceneObject& tailTop = tail.Root();
  tailTop.SetParent(&top);
  // A top-level object counts as level 1. Game takes that level, so a chain of MaxDepth - 1 just
  // fits below it; below Branch, at level 2, its end would reach MaxDepth + 1. A move therefore
  // has to count the levels below the moved object as well as those above.
  EXPECT_THROW(tailTop.SetParent(Labels["branch"]), std::length_error);  // one level more
  EXPECT_EQ(tailTop.Parent(), &top) << "a refused move leaves the object where it was";
  EXPECT_TRUE(tailTop.ActiveInHierarchy());

  // What such trees are made for stays fine: deactivating, destroying, ending the scene.
  deepest.Root().SetActive(false);
  EXPECT_FALSE(deepest.ActiveInHierarchy());
  SceneObject::Destroy(deepest.Root());
  Engine().Step(0.1f);
}

TEST_F(SceneTreeTest, DontDestroyOnLoadMarksTheWholeTreeOfTheTopLevelObject) {
  Labels["deepTarget"]->DontDestroyOnLoad();
  EXPECT_TRUE(Labels["game"]->SurvivesSceneChange());
  EXPECT_TRUE(Labels["inner"]->SurvivesSceneChange());
  EXPECT_FALSE(Labels["other"]->SurvivesSceneChange());

  Engine().DestroySceneObjects();
  std::vector<std::string> left;
  for (const auto& root : Engine().Roots()) left.push_back(root->Name());
  EXPECT_THAT(left, ElementsAre("Game"));
  // Two top-level objects are called Game, so the address tells that the marked one is left.
  EXPECT_EQ(Engine().Roots().front().get(), Labels["game"]);
}

TEST_F(SceneTreeTest, ASceneChangeEndsEveryObjectOfItsStartInOrderWhateverTheHooksDoToTheTopLevel) {
  // More top-level objects than a scene change takes at a time, so that hooks act between its steps.
  constexpr int Crowd = 1000;
  Labels["game"]->DontDestroyOnLoad();
  std::vector<std::string> expected;
  for (int i = 0; i < Crowd; ++i) {
    const std::string name = "crowd" + std::to_string(i);
    SceneObject::Create(name).AddComponent<Probe>();
    expected.push_back(name + ".OnDestroy");
  }
  const auto actOnDestroy = [](int index, std::function<void(Probe&)> action) {
    const std::string name = "crowd" + std::to_string(index);
    SceneObject::Find(name)->GetComponent<Probe>()->After["OnDestroy"] = std::move(action);
  };
  // A search closes the holes that the objects gone so far left in the top-level list.
  actOnDestroy(3, [](Probe&) { EXPECT_EQ(SceneObject::Find("crowd2"), nullptr); });
  actOnDestroy(300, [](Probe&) { SceneObject::Create("latecomer"); });
  actOnDestroy(700, [](Probe&) { EXPECT_NE(SceneObject::Find("crowd701"), nullptr); });
  Journal().clear();

  // Only objects there at the start are ended: latecomer, created while crowd300 ends, stays, and
  // Game stays by its mark. The other fixture objects carry no Probe and so leave no entry.
  Engine().DestroySceneObjects();
  EXPECT_EQ(CallsOf("OnDestroy"), expected);
  std::vector<std::string> left;
  for (const auto& root : Engine().Roots()) left.push_back(root->Name());
  EXPECT_THAT(left, ElementsAre("Game", "latecomer"));
}

TEST_F(SceneTreeTest, TopLevelObjectsKeepTheirOrderAsOthersLeaveMoveAndArrive) {
  const auto rootLabels = [this] {
    std::vector<std::string> labels;
    for (const auto& root : Engine().Roots()) labels.push_back(LabelOf(root.get()));
    return labels;
  };
  SceneObject::Destroy(*Labels["other"]);
  Labels["secondGame"]->SetParent(Labels["game"]);
  Add("fresh", "Fresh");
  // The object labelled other is still listed because its destruction waits for the frame, whereas
  // secondGame left the list as soon as it was moved.
  EXPECT_THAT(rootLabels(), ElementsAre("game", "other", "sleeping", "fresh"));
  StepFrames(1);
  EXPECT_THAT(rootLabels(), ElementsAre("game", "sleeping", "fresh"));
  Labels["fresh"]->SetParent(Labels["sleeping"]);
  Labels["fresh"]->SetParent(nullptr);
  Labels["sleeping"]->SetParent(Labels["game"]);
  // Returning to the top puts fresh at the end, behind sleeping; once sleeping moves away, game
  // and fresh remain.
  EXPECT_THAT(rootLabels(), ElementsAre("game", "fresh"));
  EXPECT_EQ(SceneObject::Find("Fresh"), Labels["fresh"]);
}

}  // namespace
