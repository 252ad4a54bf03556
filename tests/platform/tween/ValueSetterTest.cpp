/*
 * Checks that a ValueSetter calls whatever it was given, passes it on when moved, and releases it
 * when replaced or destroyed. The captured shared_ptr serves as the probe: its use count rises
 * with each live copy of a callable and must return to where it began. Empty setters must test
 * false and throw like an empty std::function.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/tween/ValueSetter.h"

namespace {

using tween::ValueSetter;

float Written = 0;
void Write(float value) { Written = value; }

TEST(ValueSetterTest, HoldsAnyCallableAndLetsGoOfItOnceMovedFromOrGone) {
  // What each callable holds: a count of its live copies tells whether it was let go.
  const auto held = std::make_shared<int>(0);
  struct Case {
    const char* Name;
    std::function<ValueSetter<float>()> Make;
  };
  const std::vector<Case> cases{
      {"a function", [] { return ValueSetter<float>(&Write); }},
      {"a small lambda, in place",
       [held] { return ValueSetter<float>([held](float value) { Written = value + static_cast<float>(*held); }); }},
      {"a large lambda, on the heap",
       [held] {
         const std::array<float, 8> offsets{};
         return ValueSetter<float>([held, offsets](float value) { Written = value + offsets[7]; });
       }},
      {"a std::function",
       [held] { return ValueSetter<float>(std::function<void(float)>([held](float v) { Write(v); })); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // The cases themselves hold copies, so the count is compared with this starting value and not
    // with 1.
    const long before = held.use_count();
    {
      ValueSetter<float> setter = c.Make();
      ASSERT_TRUE(setter);
      setter(2.5f);
      EXPECT_EQ(Written, 2.5f);
      ValueSetter<float> moved = std::move(setter);
      EXPECT_FALSE(setter);
      EXPECT_THROW(setter(1), std::bad_function_call);
      moved(3.5f);
      EXPECT_EQ(Written, 3.5f);
      // After the move only this setter still holds the callable, so replacing it must bring the
      // count back at once, before the scope ends.
      moved = ValueSetter<float>(&Write);  // the one held before is let go
      EXPECT_EQ(held.use_count(), before);
      // A setter that was moved from can be assigned to and used again.
      setter = std::move(moved);
      setter(4.5f);
      EXPECT_EQ(Written, 4.5f);
      c.Make().operator()(5.5f);  // a temporary lets go too
    }
    EXPECT_EQ(held.use_count(), before);
  }
}

TEST(ValueSetterTest, NothingToCallIsEmptyAndFailsAsAnEmptyStdFunction) {
  void (*none)(float) = nullptr;
  // The null pointer and the empty std::function must be recognised when wrapped; stored as
  // ordinary callables, they would make the setter test true.
  ValueSetter<float> empties[]{ValueSetter<float>(), ValueSetter<float>(nullptr), ValueSetter<float>(none),
                               ValueSetter<float>(std::function<void(float)>())};
  for (ValueSetter<float>& empty : empties) {
    EXPECT_FALSE(empty);
    EXPECT_THROW(empty(1), std::bad_function_call);
  }
}

}  // namespace
