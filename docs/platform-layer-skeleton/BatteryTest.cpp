/*
 * Steps engine frames by hand to check when a battery read answers and with what level, once for
 * the fixed level and once for a folder written by the test.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

#include "Battery.h"
#include "support/TestContent.h"

namespace {

class BatteryTest : public EngineTest {};

TEST_F(BatteryTest, TheStandInAnswersAtTheNextFrameNotInsideRead) {
  auto& engine = StartEngine();
  const auto battery = battery::CreateFixedBattery(engine, 42);
  std::optional<int> level;
  battery->Read([&](std::optional<int> read) { level = read; });
  EXPECT_FALSE(level);
  StepFrames(1);
  EXPECT_EQ(level, 42);
}

TEST_F(BatteryTest, TheBackendReadsTheFirstBatteryOfTheFolder) {
  Content.Write("power/AC/type", "Mains\n");
  // The mains entry has a capacity too, so a reader that ignored the type could answer 7 instead
  // of 73.
  Content.Write("power/AC/capacity", "7\n");
  Content.Write("power/BAT0/type", "Battery\n");
  Content.Write("power/BAT0/capacity", "73\n");
  auto& engine = StartEngine();
  const auto battery = battery::CreateSystemBattery(engine, (Content.Root() / "power").string());
  std::optional<int> level;
  battery->Read([&](std::optional<int> read) { level = read; });
  // The reader's thread finishes on its own time; its answer still arrives only in a frame.
  for (int frame = 0; frame < 500 && !level; ++frame) {
    // Up to 500 sleeps of 2 ms give the thread about a second before the test fails.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    StepFrames(1);
  }
  EXPECT_EQ(level, 73);
}

}  // namespace
