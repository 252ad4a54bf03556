/*
 * Checks that a LifeToken or Ref follows one life of an object and not its address or slot. A life
 * ends when the object is destroyed or calls StartNewLife, and whatever was taken from it must
 * stay gone even when a later object has the same slot number. Live objects must never share a
 * slot.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/engine/Object.h"

namespace {

using engine::LifeToken;
using engine::Object;
using engine::Ref;

class Thing : public Object {
 public:
  void Reuse() { StartNewLife(); }
};

TEST(LifeTest, ATokenOfNoObjectIsNeverAlive) {
  EXPECT_FALSE(LifeToken().Alive());
  EXPECT_EQ(Ref<Thing>().Get(), nullptr);
}

TEST(LifeTest, AnObjectsTokensAndReferencesGoWithItAndStayGoneWhenItsSlotIsTakenAgain) {
  auto first = std::make_unique<Thing>();
  const LifeToken life = first->Life();
  const Ref<Thing> reference(first.get());
  EXPECT_TRUE(life.Alive());
  EXPECT_EQ(reference.Get(), first.get());
  first.reset();
  EXPECT_FALSE(life.Alive());
  EXPECT_EQ(reference.Get(), nullptr);

  // Many objects begin after it, so one of them takes its slot.
  std::vector<std::unique_ptr<Thing>> later;
  for (int i = 0; i < 8; ++i) later.push_back(std::make_unique<Thing>());
  bool slotTaken = false;
  for (const auto& thing : later) {
    EXPECT_TRUE(thing->Life().Alive());
    EXPECT_NE(thing->Life(), life);
    slotTaken = slotTaken || thing->Life().Slot() == life.Slot();
  }
  EXPECT_TRUE(slotTaken);
  EXPECT_FALSE(life.Alive());
  EXPECT_EQ(reference.Get(), nullptr);
}

TEST(LifeTest, LiveObjectsHaveSlotsOfTheirOwn) {
  std::vector<std::unique_ptr<Thing>> things;
  for (int i = 0; i < 100; ++i) things.push_back(std::make_unique<Thing>());
  // Empties 50 of the 100 places, so the 50 objects made next may take used slots; 50 survivors
  // and 50 newcomers give the 100 slots expected.
  for (std::size_t i = 0; i < things.size(); i += 2) things[i].reset();
  for (int i = 0; i < 50; ++i) things.push_back(std::make_unique<Thing>());
  std::vector<std::uint32_t> slots;
  for (const auto& thing : things)
    if (thing) slots.push_back(thing->Life().Slot());
  // Sorting brings equal slots together, so adjacent_find would meet a shared one.
  std::sort(slots.begin(), slots.end());
  EXPECT_EQ(std::adjacent_find(slots.begin(), slots.end()), slots.end());
  EXPECT_EQ(slots.size(), 100u);
}

TEST(LifeTest, ANewLifeLeavesTheFormerOnesReferencesGone) {
  Thing thing;
  const Ref<Thing> before(&thing);
  // The address stays the same, so only the change of life can tell the two references apart.
  thing.Reuse();
  const Ref<Thing> after(&thing);
  EXPECT_EQ(before.Get(), nullptr);
  EXPECT_EQ(after.Get(), &thing);
  EXPECT_FALSE(before == after) << "a gone reference equals only another gone one";
}

}  // namespace
