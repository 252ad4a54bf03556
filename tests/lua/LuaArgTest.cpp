/*
 * Checks how the texts of component arguments become Lua-ready values: integers, floats, booleans
 * and scene objects. The number tests run shared tables of cases, once under the current C locale
 * and once under one with a decimal comma, so both must give identical results. The conversions
 * are first called directly as static functions, where a failure is a C++ exception. The last test
 * calls them through the bound LuaSystem, where the same failure has to arrive as a Lua error.
 */
#include <gmock/gmock.h>

#include <clocale>
#include <limits>
#include <optional>

#include "LuaHost.h"

namespace {

using host::LuaSystem;
using testing::HasSubstr;

// A text to convert and what it gives; no value where the conversion must fail.
template <class T>
struct Conversion {
  // Absent and empty are different inputs: an absent text converts to 0 or false, while an empty
  // one fails.
  std::optional<std::string> Text;
  // An empty {} in the tables below means that the conversion must throw, not that it gives zero.
  std::optional<T> Value;
};

// Both limits of a 32-bit int are included along with the first value beyond each, so wrapping or
// clamping on overflow would be caught. Space is allowed around the number but not inside it, and
// group separators are refused, unlike for floats.
std::vector<Conversion<int>> IntCases() {
  return {
      {" 42 ", 42},
      {"+7", 7},
      {"-3", -3},
      {"007", 7},
      {std::nullopt, 0},
      {"2147483647", std::numeric_limits<int>::max()},
      {"-2147483648", std::numeric_limits<int>::min()},
      {"1.5", {}},
      {"abc", {}},
      {"", {}},
      {" ", {}},
      {"4 2", {}},
      {"+", {}},
      {"--3", {}},
      {"1,000", {}},
      {"2147483648", {}},
      {"-2147483649", {}},
      {"99999999999999999999", {}},
  };
}

// The long case lies just above the midpoint between 1 and the next float. Read as a double first,
// it would round onto that midpoint and then to 1, so only a direct conversion gives the expected
// value. Too large a number becomes infinity and is no error, while for an int it is. A comma is
// accepted in the integral part but not in the exponent.
std::vector<Conversion<float>> FloatCases() {
  return {
      {"0.5", 0.5f},
      {"1e3", 1000.0f},
      {"1,000.5", 1000.5f},  // a group separator in the integral part
      {"-0.25", -0.25f},
      {" 2.5 ", 2.5f},
      {".5", 0.5f},
      {std::nullopt, 0.0f},
      // The nearest float, not the float nearest to the nearest double.
      {"1.0000000596046447753906251", 1.00000011920928955078125f},
      {"1e39", std::numeric_limits<float>::infinity()},  // beyond the float range
      {"-1e39", -std::numeric_limits<float>::infinity()},
      {"1e-50", 0.0f},
      {"abc", {}},
      {"", {}},
      {"1.5.5", {}},
      {"1e", {}},
      {"1.5e3,5", {}},
  };
}

void ExpectIntConversions() {
  for (const auto& each : IntCases()) {
    SCOPED_TRACE(each.Text.value_or("(absent)"));
    if (each.Value)
      EXPECT_EQ(LuaSystem::ChangeInt(each.Text), *each.Value);
    else
      EXPECT_THROW(LuaSystem::ChangeInt(each.Text), std::exception);
  }
}

void ExpectFloatConversions() {
  // The comparison is exact on purpose: a tolerance would hide the rounding case, and infinities
  // compare equal as they are.
  for (const auto& each : FloatCases()) {
    SCOPED_TRACE(each.Text.value_or("(absent)"));
    if (each.Value)
      EXPECT_EQ(LuaSystem::ChangeFloat(each.Text), *each.Value);
    else
      EXPECT_THROW(LuaSystem::ChangeFloat(each.Text), std::exception);
  }
}

// Switches the C locale for one scope.
class ScopedLocale {
 public:
  // Passing null only queries the locale. The name is copied into a string before the switch,
  // because a later setlocale call may overwrite the buffer it points to.
  explicit ScopedLocale(const char* name) : _previous(std::setlocale(LC_ALL, nullptr)) {
    // A locale that is not installed gives null and leaves the current one in force, which Active
    // reports.
    _active = std::setlocale(LC_ALL, name) != nullptr;
  }
  // The C locale belongs to the whole process, so it must be put back for the tests that follow.
  // As a destructor this also runs when a test returns early through a skip or a failed assertion.
  ~ScopedLocale() { std::setlocale(LC_ALL, _previous.c_str()); }
  // A copy would restore the locale a second time, at the end of its own scope.
  ScopedLocale(const ScopedLocale&) = delete;
  ScopedLocale& operator=(const ScopedLocale&) = delete;
  bool Active() const { return _active; }

 private:
  std::string _previous;
  bool _active = false;
};

TEST(ChangeNumberTest, NumbersAreReadInTheInvariantFormat) {
  ExpectIntConversions();
  ExpectFloatConversions();
}

TEST(ChangeNumberTest, ACommaDecimalLocaleChangesNoConversion) {
  const ScopedLocale german("de_DE.UTF-8");
  if (!german.Active()) GTEST_SKIP() << "the locale de_DE.UTF-8 is not installed";
  // Makes sure that the locale really uses a comma; otherwise the conversions below would prove
  // nothing.
  ASSERT_STREQ(std::localeconv()->decimal_point, ",");
  ExpectIntConversions();
  ExpectFloatConversions();
}

TEST(ChangeBooleanTest, TrueOrFalseInAnyCaseWithSurroundingSpace) {
  // Only the two words are accepted: "1" and "yes" fail instead of counting as true.
  const std::vector<Conversion<bool>> cases{
      {" TRUE ", true}, {"True", true}, {"false", false}, {"fAlSe", false}, {std::nullopt, false},
      {"yes", {}},      {"1", {}},      {"", {}},         {"true!", {}},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(each.Text.value_or("(absent)"));
    if (each.Value)
      EXPECT_EQ(LuaSystem::ChangeBoolean(each.Text), *each.Value);
    else
      EXPECT_THROW(LuaSystem::ChangeBoolean(each.Text), std::exception);
  }
}

TEST(ChangeTableTest, TablesAndFunctionsAreNotRealized) {
  // The matcher calls the lambda itself and compares the whole message, not just a part of it.
  EXPECT_THAT([] { LuaSystem::ChangeTable("{}"); },
              testing::ThrowsMessage<std::exception>(testing::StrEq("Wait realize.")));
  EXPECT_THAT([] { LuaSystem::ChangeFunction("print"); },
              testing::ThrowsMessage<std::exception>(testing::StrEq("Wait realize.")));
}

class ChangeSceneObjectTest : public LuaHostTest {
 protected:
  // Objects are needed on both levels, active and inactive, so that a lookup by bare name and one
  // by path can each be tried on both.
  void SetUp() override {
    StartHost();
    auto& parent = engine::SceneObject::Create("Parent");
    engine::SceneObject::Create("Child", &parent);
    engine::SceneObject::Create("Off", &parent).SetActive(false);
    engine::SceneObject::Create("Hidden").SetActive(false);
  }
};

TEST_F(ChangeSceneObjectTest, FindsActiveObjectsByNameOrPath) {
  auto* child = engine::SceneObject::Find("Parent/Child");
  // If child were null, the first two cases would expect null and pass although nothing was found.
  ASSERT_NE(child, nullptr);
  // An inactive object gives null just like an unknown name, by bare name and by path alike, and
  // neither case throws.
  const std::pair<const char*, engine::SceneObject*> cases[] = {
      {"Child", child},        {"Parent/Child", child}, {"Off", nullptr},
      {"Parent/Off", nullptr}, {"Hidden", nullptr},     {"Nowhere", nullptr},
  };
  for (const auto& [text, found] : cases) EXPECT_EQ(LuaSystem::ChangeSceneObject(text), found) << text;
}

TEST_F(ChangeSceneObjectTest, TheConversionsAreStaticMembersOfTheBoundLuaSystem) {
  // math.type tells an integer 5 from a float 5.0, which compare equal in Lua. Nil stands for the
  // absent text and gives 0.
  const std::pair<const char*, const char*> results[] = {
      {"local value = host.LuaSystem.ChangeInt('5') return math.type(value) .. ' ' .. value", "integer 5"},
      {"return tostring(host.LuaSystem.ChangeInt(nil))", "0"},
      {"local value = host.LuaSystem.ChangeFloat('0.5') return math.type(value) .. ' ' .. value", "float 0.5"},
      {"return tostring(host.LuaSystem.ChangeBoolean(' TRUE '))", "true"},
      {"return host.LuaSystem.ChangeString('abc')", "abc"},
      {"return host.LuaSystem.ChangeSceneObject('Parent/Child').name", "Child"},
      {"return tostring(host.LuaSystem.ChangeSceneObject('Hidden'))", "nil"},
  };
  for (const auto& [chunk, result] : results) EXPECT_EQ(RunAs<std::string>(chunk), result) << chunk;

  // For the number and the boolean only the prefix is checked, which leaves the rest of their
  // messages free to change.
  const std::pair<const char*, const char*> errors[] = {
      {"host.LuaSystem.ChangeInt('abc')", "host error: "},
      {"host.LuaSystem.ChangeBoolean('yes')", "host error: "},
      {"host.LuaSystem.ChangeTable('{}')", "host error: Wait realize."},
      {"host.LuaSystem.ChangeFunction('print')", "host error: Wait realize."},
  };
  for (const auto& [chunk, error] : errors) EXPECT_THAT(ErrorOf(chunk), HasSubstr(error)) << chunk;
}

}  // namespace
