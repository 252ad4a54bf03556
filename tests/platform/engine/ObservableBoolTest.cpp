/*
 * Checks that an observable bool calls its subscribers with the new value on a real change only,
 * and that unsubscribing by id silences one subscriber without touching the other.
 */
#include <gmock/gmock.h>

#include <vector>

#include "platform/engine/ObservableBool.h"

namespace {

using testing::ElementsAre;

TEST(ObservableBoolTest, SubscribersHearChangesOnlyWhileSubscribed) {
  engine::ObservableBool value(true);
  std::vector<bool> first, second;
  const int id = value.Subscribe([&](bool now) { first.push_back(now); });
  value.Subscribe([&](bool now) { second.push_back(now); });
  value.SetValue(true);
  value.SetValue(false);
  value.Unsubscribe(id);
  value.SetValue(true);
  EXPECT_THAT(first, ElementsAre(false)) << "setting the value it has tells nobody";
  EXPECT_THAT(second, ElementsAre(false, true));
  EXPECT_TRUE(value.Value());
}

}  // namespace
