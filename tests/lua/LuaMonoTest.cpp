/*
 * Checks how a scene component is bound to a Lua class: the file path becomes a module name, the
 * argument strings are converted and checked against the class name's first signature, 'new'
 * builds the instance, host objects are written into it, and Awake and the other callbacks are
 * looked up. Tests that need Lua modules package them first, then start the game, load a scene and
 * inspect the component's class and instance tables. Failures show up in the exception log, so
 * many tests compare that log with what was left bound. The signature test alone calls the
 * conversion directly, without a started game.
 */
#include <gmock/gmock.h>

#include "LuaHost.h"

namespace {

using host::ArgTypes;
using host::LuaArg;
using host::LuaSystem;
using luabridge::LuaTable;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// Binding runs in the started Lua game: the loader is in place and the root is bound.
class LuaMonoTest : public LuaHostTest {
 protected:
  void SetUp() override {
    // The game is not started here, so that a test can package its own modules before it calls
    // StartGame.
    PackageFixture("main");
    PackageFixture("root");
  }
  // StartPlay puts the module loader in place and binds the root class, so rootInstances[1] is
  // taken before a test adds anything.
  void StartGame() {
    StartHost();
    SendStartPlay();
  }
  // One recorder script serves under many module names. Each name is a class of its own, and its
  // constructions are counted under that name.
  void PackageRecorder(std::string_view module) { PackageFixture(module, "Recorder.lua"); }
  // The count is nil if no recorder was ever constructed or if this module was not. TryGet then
  // holds nothing and the result is 0, so a test can ask about a class that must not have been
  // built.
  static int Constructed(const std::string& module) {
    const auto count = Run("return constructed and constructed['" + module + "']");
    const auto* held = count.TryGet<std::int64_t>();
    return held ? static_cast<int>(*held) : 0;
  }
  // Every call makes a new list behind its own pointer, so comparing two ArgList values tells
  // whether they are the same list, not whether their contents are equal.
  static LuaSystem::ArgList Args(std::initializer_list<LuaArg> args) {
    return std::make_shared<std::vector<LuaArg>>(args);
  }
};

// Both spellings must end at the one dotted key of package.loaded. A second key for the same file
// would load the class twice and give two unrelated class tables.
TEST_F(LuaMonoTest, SlashesAndDotsInTheFilePathNameTheSameModule) {
  PackageFixture("ui.level.Item");
  StartGame();
  for (const char* filePath : {"ui/level/Item", "ui.level.Item"}) {
    SCOPED_TRACE(filePath);
    Run("package.loaded['ui.level.Item'] = nil");  // so that this case loads it
    LoadScene({LuaObject("Holder", {Mono(filePath)})});

    const auto& mono = MonoOn("Holder");
    EXPECT_TRUE(SameTable(mono.LuaClass(), "return package.loaded['ui.level.Item']"));
    EXPECT_TRUE(mono.TableIns());
    EXPECT_EQ(RunAs<std::string>("return package.loaded['ui.level.Item'].requiredAs"), "ui.level.Item");
    EXPECT_THAT(RunAs<std::string>("return package.loaded['ui.level.Item'].loadedFrom"),
                HasSubstr("[string \"Item\"]:1: in main chunk"))
        << "the class name is the chunk name of the require";
    // The signatures are filed under the last part of the path, Item, and not under ui.level.Item.
    EXPECT_TRUE(LuaSystem::VerifyArgsDic().contains("Item"));
  }
}

// The component is added to an object that is already active and with no path set, so it binds at
// once and falls back to the root class.
TEST_F(LuaMonoTest, AComponentAddedAtRunTimeBindsTheRootClassWithoutArguments) {
  StartGame();
  auto& mono = engine::SceneObject::Create("Late").AddComponent<host::LuaMono>();

  EXPECT_EQ(mono.FilePath(), "root");
  ASSERT_TRUE(mono.Args());
  EXPECT_TRUE(mono.Args()->empty());
  // Two reads give the same pointer: the empty list is kept by the component and not made anew by
  // the getter.
  EXPECT_EQ(mono.Args(), mono.Args());
  EXPECT_NE(mono.Args(), LuaSystem::VerifyArgsDic().at("root")) << "an empty list of its own";
  // Index 2, because StartGame has already bound the first root instance.
  EXPECT_TRUE(SameTable(mono.TableIns(), "return rootInstances[2]"));
  EXPECT_EQ(RunAs<std::int64_t>("return rootInstances[2].argumentCount"), 0);
}

// The eight arguments cover the convertible types and a scene object name that matches nothing.
// That one arrives as nil in the seventh place, and the -3 after it must still be the eighth.
TEST_F(LuaMonoTest, ConstructorArgumentsArriveConvertedAndInOrder) {
  PackageRecorder("args.Typed");
  StartGame();
  LoadScene({LuaObject("Target", {}),
             LuaObject("Subject",
                       {Mono("args/Typed", {Arg("Int", "5"), Arg("Float", "0.5"), Arg("Float", "2"),
                                            Arg("Boolean", "true"), Arg("String", "abc"), Arg("SceneObject", "Target"),
                                            Arg("SceneObject", "Missing"), Arg("Int", "-3")})})});
  SetGlobal("subject", MonoOn("Subject").TableIns());
  SetGlobal("target", luabridge::MakeHostObject(Object("Target")));

  // The loop runs to args.n because the nil in the middle makes the length operator unreliable.
  // math.type tells integers from floats, which shows that the Float argument "2" arrives as 2.0
  // and not as the integer 2.
  EXPECT_EQ(RunAs<std::string>(R"(
    local described = {}
    for i = 1, subject.args.n do
      local value = subject.args[i]
      described[i] = type(value) == 'userdata' and 'object ' .. value.name
                     or (math.type(value) or type(value)) .. ' ' .. tostring(value)
    end
    return table.concat(described, ', '))"),
            "integer 5, float 0.5, float 2.0, boolean true, string abc, object Target, nil nil, integer -3");
  // rawequal bypasses any __eq metamethod, so the argument and the handle made separately for the
  // same object must be one and the same userdata.
  EXPECT_TRUE(RunAs<bool>("return rawequal(subject.args[6], target)"));
}

// The first argument of each case converts and the second does not, so a binding that passed on
// the arguments converted so far would show up as a construction.
TEST_F(LuaMonoTest, AnArgumentThatCannotBeConvertedStopsTheBindingBeforeNew) {
  struct Case {
    std::string Module;
    nlohmann::json Argument;
    const char* Error;  // none where the wording is the parser's
  };
  const std::vector<Case> cases{
      {"args.TableArg", Arg("LuaTable", "{}"), "Wait realize."},
      {"args.FunctionArg", Arg("LuaFunction", "print"), "Wait realize."},
      {"args.IntArg", Arg("Int", "five"), nullptr},
      {"args.FloatArg", Arg("Float", "half"), nullptr},
      {"args.BooleanArg", Arg("Boolean", "yes"), nullptr},
  };
  std::vector<nlohmann::json> objects;
  // Each case has a module and class name of its own. With a shared name, the signature check
  // would reject the later cases before their conversion was tried.
  for (const auto& each : cases) {
    PackageRecorder(each.Module);
    objects.push_back(LuaObject(each.Module, {Mono(each.Module, {Arg("Int", "1"), each.Argument})}));
  }
  StartGame();
  LoadScene(objects);

  const auto exceptions = Exceptions();
  // One exception per component, in scene order. The assertion stops the test here if the count
  // differs, since the loop below indexes both lists together.
  ASSERT_EQ(exceptions.size(), cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].Module);
    if (cases[i].Error) {
      EXPECT_EQ(exceptions[i], cases[i].Error);
    }
    const auto& mono = MonoOn(cases[i].Module);
    // The class was loaded before the arguments were converted, so it stays on the component
    // although there is no instance.
    EXPECT_TRUE(mono.LuaClass());
    EXPECT_FALSE(mono.TableIns());
    EXPECT_EQ(Constructed(cases[i].Module), 0);
  }
}

// A signature is the number and order of the argument types; the values do not count. In the last
// case 1, a, true is followed by 9, b, false and is accepted.
TEST_F(LuaMonoTest, TheFirstSignatureOfAClassNameIsTheOneLaterBindingsMustMatch) {
  const LuaArg one{ArgTypes::Int, "1"};
  const LuaArg nine{ArgTypes::Int, "9"};
  const LuaArg text{ArgTypes::String, "a"};
  struct Case {
    std::string Name;
    LuaSystem::ArgList First;
    LuaSystem::ArgList Second;
    bool SecondMatches;
  };
  const std::vector<Case> cases{
      {"other type", Args({one}), Args({text}), false},
      {"empty, then one", Args({}), Args({one}), false},
      {"one, then empty", Args({one}), Args({}), false},
      {"one, then two", Args({one}), Args({one, one}), false},
      {"types swapped", Args({one, text}), Args({text, one}), false},
      {"same types, other values", Args({one, text, {ArgTypes::Boolean, "true"}}),
       Args({nine, {ArgTypes::String, "b"}, {ArgTypes::Boolean, "false"}}), true},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const auto& each = cases[i];
    SCOPED_TRACE(each.Name);
    // A fresh class name per case, since the first list filed under a name would otherwise decide
    // the later cases too.
    const std::string className = "Class" + std::to_string(i);
    EXPECT_EQ(LuaSystem::GetAllChange(each.First, className).size(), each.First->size());
    if (each.SecondMatches) {
      EXPECT_EQ(LuaSystem::GetAllChange(each.Second, className).size(), each.Second->size());
    } else {
      EXPECT_THAT(
          [&] { LuaSystem::GetAllChange(each.Second, className); },
          testing::ThrowsMessage<std::exception>(testing::StrEq("LuaTable " + className + " 's ctor args disunion.")));
    }
    // This compares pointers: neither a matching nor a rejected second list replaces the stored
    // one.
    EXPECT_EQ(LuaSystem::VerifyArgsDic().at(className), each.First) << "the first list itself stays";
  }
  // The class name is new, so no earlier signature can be the cause: the unknown argument type
  // itself makes the call throw.
  EXPECT_THROW(LuaSystem::GetAllChange(Args({{static_cast<ArgTypes>(7), "x"}}), "OutOfRange"), std::out_of_range);
}

// Signatures are filed under Item for both modules, so the order of the scene decides. UiItem sets
// the signature to one Int, GameItem fails with its String, and OtherGameItem passes with an Int
// although it belongs to the other module.
TEST_F(LuaMonoTest, ClassesOfOneNameInDifferentFoldersShareTheirSignature) {
  PackageRecorder("ui.Item");
  PackageRecorder("game.Item");
  StartGame();
  LoadScene({LuaObject("UiItem", {Mono("ui/Item", {Arg("Int", "1")})}),
             LuaObject("GameItem", {Mono("game/Item", {Arg("String", "1")})}),
             LuaObject("OtherGameItem", {Mono("game/Item", {Arg("Int", "2")})})});

  EXPECT_THAT(Exceptions(), ElementsAre("LuaTable Item 's ctor args disunion."));
  EXPECT_EQ(Constructed("ui.Item"), 1);
  EXPECT_EQ(Constructed("game.Item"), 1) << "only the one with the first signature's types";
  EXPECT_FALSE(MonoOn("GameItem").TableIns());
  EXPECT_TRUE(MonoOn("OtherGameItem").TableIns());
  EXPECT_EQ(LuaSystem::VerifyArgsDic().at("Item"), MonoOn("UiItem").Args());
}

// The last argument of Mono marks a singleton. The three components share one class and are bound
// in scene order.
TEST_F(LuaMonoTest, ASingletonIsItsClassesInsAlreadyWhenAwakeRuns) {
  PackageFixture("game.Manager");
  StartGame();
  LoadScene({LuaObject("First", {Mono("game/Manager", {Arg("String", "first")}, true)}),
             LuaObject("Second", {Mono("game/Manager", {Arg("String", "second")}, true)}),
             LuaObject("Plain", {Mono("game/Manager", {Arg("String", "plain")}, false)})});

  EXPECT_TRUE(SameTable(MonoOn("Second").TableIns(), "return package.loaded['game.Manager'].ins"))
      << "the second singleton overwrites the first, a plain instance leaves it";
  // The first instance also recorded true: it was the class's ins during its own Awake and lost
  // the place afterwards.
  for (const char* object : {"First", "Second", "Plain"}) {
    SCOPED_TRACE(object);
    EXPECT_EQ(FieldOf<bool>(MonoOn(object).TableIns(), "wasInsAtAwake"), std::string(object) != "Plain");
  }
}

TEST_F(LuaMonoTest, AwakeSeesTheHostObjectsAndTheFunctionsItAddsAreBound) {
  PackageFixture("game.Avatar");
  StartGame();
  LoadScene({LuaObject("Avatar", {Mono("game/Avatar")})});
  auto& mono = MonoOn("Avatar");
  const auto& instance = mono.TableIns();

  EXPECT_EQ(FieldOf<std::string>(instance, "seenAtAwake"), "Avatar|Avatar|Avatar");
  // A missing field becomes an empty host object, so the comparisons below fail instead of reading
  // an empty optional.
  const auto hostObject = [&](const char* field) {
    return FieldOf<luabridge::HostObject>(instance, field).value_or(luabridge::HostObject{});
  };
  // Each handle must lead back to the address of the very C++ object, not to one that merely has
  // the same name.
  EXPECT_EQ(luabridge::HostObjectAs<host::LuaMono>(Env(), hostObject("this")), &mono);
  EXPECT_EQ(luabridge::HostObjectAs<engine::SceneObject>(Env(), hostObject("gameObject")), &mono.Owner());
  EXPECT_EQ(luabridge::HostObjectAs<engine::Transform>(Env(), hostObject("transform")), &mono.GetTransform());

  EXPECT_EQ(FieldOf<std::int64_t>(instance, "enables"), 1) << "OnEnable follows the creation hook";
  // Two frames give two updates, though the class gets its Update during Awake. Reading the
  // callbacks before Awake would miss it.
  StepFrames(2);
  EXPECT_EQ(FieldOf<std::int64_t>(instance, "updates"), 2);
}

// The journal pins the whole sequence of field accesses. The host objects are written before Awake
// is read, so Awake can use them, and the remaining callbacks are read after Awake has run, so it
// can still add them. The variant with an Awake has one more entry, the call itself, between the
// two halves.
TEST_F(LuaMonoTest, ABindingReadsTheClassAndWritesTheInstanceAsOrdinaryFieldsInItsOrder) {
  const std::string first = "read new|write this|write gameObject|write transform|read Awake|";
  const std::string later =
      "read Start|read OnEnable|read Update|read FixedUpdate|read OnDestroy|read OnCollisionEnter2D|"
      "read OnCollisionStay2D|read OnCollisionExit2D|read OnPointerClick|read OnPointerDown|read OnPointerUp|"
      "read OnPointerExit";
  const std::pair<const char*, std::string> cases[] = {{"game.Watched", first + later},
                                                       {"game.WatchedAwake", first + "Awake|" + later}};
  for (const auto& [module, journal] : cases) PackageFixture(module, "Watched.lua");
  StartGame();
  for (const auto& [module, journal] : cases) {
    SCOPED_TRACE(module);
    // Cleared before every load, so that the journal holds the accesses of this one binding.
    ClearLuaJournal();
    LoadScene({LuaObject("Watched", {Mono(ModulePath(module))})});
    EXPECT_EQ(RunAs<std::string>("return table.concat(journal, '|')"), journal);
  }
}

// The cases fail at successive stages: finding the module, running it, getting a class from it,
// looking up 'new', calling it, and using its result. ClassKept turns true from the stage at which
// a class table was obtained.
TEST_F(LuaMonoTest, ABindingFailureLeavesTheComponentUnbound) {
  for (const char* module :
       {"errors.Broken", "errors.NotAClass", "errors.NoNew", "errors.FailingNew", "errors.NoInstance"})
    PackageFixture(module);
  struct Case {
    const char* FilePath;
    bool Singleton;
    testing::Matcher<const std::string&> Error;
    bool ClassKept;
  };
  const std::vector<Case> cases{
      {"errors/Missing", false,
       testing::StartsWith("LuaMono on \"Missing\" cannot load its module 'errors.Missing': no text asset "
                           "LuaFiles/errors/Missing.lua in the resource store's folder "),
       false},
      {"errors/Broken", false, HasSubstr("LuaFiles/errors/Broken.lua:3: broken module"), false},
      {"errors/NotAClass", false, testing::StrEq("LuaClass dont't find."), false},
      {"errors/NoNew", false, testing::Not(IsEmpty()), true},
      {"errors/FailingNew", false, HasSubstr("cannot build the instance"), true},
      {"errors/NoInstance", true, testing::Not(IsEmpty()), true},
  };
  std::vector<nlohmann::json> objects;
  // Takes what follows the last slash: errors/Missing gives Missing. Without a slash, npos + 1
  // wraps to 0 and the whole path is the name.
  const auto objectName = [](std::string_view filePath) {
    return std::string(filePath.substr(filePath.rfind('/') + 1));
  };
  for (const auto& each : cases)
    objects.push_back(LuaObject(objectName(each.FilePath), {Mono(each.FilePath, {}, each.Singleton)}));
  StartGame();
  LoadScene(objects);
  // The frames give a wrongly bound component the chance to run a callback or to log a second
  // error.
  StepFrames(2);

  const auto exceptions = Exceptions();
  ASSERT_EQ(exceptions.size(), cases.size()) << "one error each, while binding";
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].FilePath);
    EXPECT_THAT(exceptions[i], cases[i].Error);
    const auto& mono = MonoOn(objectName(cases[i].FilePath));
    EXPECT_EQ(static_cast<bool>(mono.LuaClass()), cases[i].ClassKept);
    EXPECT_FALSE(mono.TableIns());
  }
  EXPECT_TRUE(LuaSystem::VerifyArgsDic().contains("NoNew")) << "the arguments were checked before 'new' was missed";
  EXPECT_FALSE(LuaSystem::VerifyArgsDic().contains("NotAClass"));
  // The singleton case built no instance, so nothing may have been stored as the class's ins.
  EXPECT_TRUE(Run("return package.loaded['errors.NoInstance'].ins").IsNil());
  EXPECT_THAT(LuaJournal(), IsEmpty()) << "no callback of a failed binding runs";
}

// The first component of Pair fails to bind and has no class. The search has to pass over it and
// go on to the two that are bound.
TEST_F(LuaMonoTest, GetLuaFindsTheInstanceOfTheClassAskedFor) {
  PackageFixture("errors.NotAClass");
  for (const char* module : {"ui.A", "ui.B", "ui.C"}) PackageRecorder(module);
  StartGame();
  LoadScene(
      {LuaObject("Pair", {Mono("errors/NotAClass"), Mono("ui/A"), Mono("ui/B")}), LuaObject("Other", {Mono("ui/C")})});
  auto& pair = Object("Pair");
  // The modules are already loaded, so require returns the cached table, the same one the
  // components hold.
  const auto classOf = [](const char* module) {
    return RunAs<LuaTable>("return require('" + std::string(module) + "')");
  };

  // The second argument of MonoOn counts the failed component too: 0 is NotAClass, 1 is ui.A and 2
  // is ui.B.
  EXPECT_TRUE(LuaSystem::GetLua(pair, classOf("ui.A")) == MonoOn("Pair", 1).TableIns());
  EXPECT_TRUE(LuaSystem::GetLua(pair, classOf("ui.B")) == MonoOn("Pair", 2).TableIns());
  // An instance of ui.C does exist, but on another object, and the search stays on the object it
  // was given.
  EXPECT_FALSE(LuaSystem::GetLua(pair, classOf("ui.C")));

  SetGlobal("pair", luabridge::MakeHostObject(pair));
  SetGlobal("b", MonoOn("Pair", 2).TableIns());
  // The same lookup from Lua: a hit is the instance table itself, not a copy, and a miss is nil.
  EXPECT_TRUE(RunAs<bool>("return rawequal(host.LuaSystem.GetLua(pair, require('ui.B')), b)"));
  EXPECT_TRUE(Run("return host.LuaSystem.GetLua(pair, require('ui.C'))").IsNil());
}

}  // namespace
