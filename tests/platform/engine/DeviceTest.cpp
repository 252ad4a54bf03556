#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <stdexcept>
#include <string>

#include "platform/engine/DeviceClock.h"
#include "platform/engine/Layers.h"
#include "platform/engine/RandomSource.h"
#include "platform/engine/SceneObject.h"
#include "support/TestContent.h"

namespace {

using namespace std::chrono;

class DeviceTest : public EngineTest {
 protected:
  void SetUp() override { StartEngine(); }
};

// Sets the time zone of the process for one scope.
class TimeZone {
 public:
  explicit TimeZone(const char* zone) {
    if (const char* previous = std::getenv("TZ")) _previous = previous;
    setenv("TZ", zone, 1);
    tzset();
  }
  ~TimeZone() {
    if (_previous.empty())
      unsetenv("TZ");
    else
      setenv("TZ", _previous.c_str(), 1);
    tzset();
  }
  TimeZone(const TimeZone&) = delete;
  TimeZone& operator=(const TimeZone&) = delete;

 private:
  std::string _previous;
};

TEST_F(DeviceTest, TheClockReadsLocalWallClockTimeUntilItIsSet) {
  {
    const TimeZone threeHoursEast("UTC-3");  // POSIX zones count west of Greenwich
    const auto utc = system_clock::now();
    const auto local = Engine().Clock.Now();
    const auto ahead = local.time_since_epoch() - utc.time_since_epoch();
    EXPECT_LT(abs(duration_cast<seconds>(ahead) - hours(3)), minutes(1));
  }
  const engine::DateTime moment = local_days{year(2023) / 12 / 31} + hours(23) + minutes(59);
  Engine().Clock.Set(moment);
  EXPECT_EQ(Engine().Clock.Now(), moment);
  EXPECT_EQ(Engine().Clock.Now(), moment) << "a set clock stands still";
}

TEST_F(DeviceTest, TheFloatDrawStaysBetweenItsEndsInEitherOrder) {
  engine::RandomSource& random = Engine().Random;
  random.Seed(7);
  for (int i = 0; i < 1000; ++i) {
    const float up = random.Range(-2.0f, 3.0f);
    EXPECT_GE(up, -2.0f);
    EXPECT_LE(up, 3.0f);
    const float down = random.Range(3.0f, -2.0f);
    EXPECT_GE(down, -2.0f);
    EXPECT_LE(down, 3.0f);
  }
  EXPECT_EQ(random.Range(1.5f, 1.5f), 1.5f);
  random.Seed(7);
  const float first = random.Range(0.0f, 1.0f);
  random.Seed(7);
  EXPECT_EQ(random.Range(0.0f, 1.0f), first) << "seeded draws repeat";
}

TEST_F(DeviceTest, LayersAreNamedInTheTableAndNumberedWithinIt) {
  struct Case {
    const char* Name;
    int Layer;
  };
  const Case cases[] = {
      {"Default", 0}, {"TransparentFX", 1}, {"Ignore Raycast", 2}, {"Water", 4}, {"UI", 5}, {"ui", -1},
      {"", -1},       {"Player", -1}};
  for (const auto& item : cases) {
    SCOPED_TRACE(item.Name);
    EXPECT_EQ(Engine().Layers.NameToLayer(item.Name), item.Layer);
  }

  engine::SceneObject& object = engine::SceneObject::Create("Layered");
  object.SetLayer(31);
  EXPECT_EQ(object.Layer(), 31);
  EXPECT_THROW(object.SetLayer(-1), std::out_of_range);
  EXPECT_THROW(object.SetLayer(32), std::out_of_range);
  EXPECT_EQ(object.Layer(), 31);
}

}  // namespace
