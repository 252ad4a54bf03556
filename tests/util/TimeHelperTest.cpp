/*
 * Checks date creation, time stamps, time span text and date ranges against a clock the tests set
 * themselves. The fixture starts the engine before each test body, and a test that depends on the
 * current time calls SetNow before the helper that reads it. Most dates are built through At, so
 * they rest on CreateDateTime, which the first test compares with plain chrono values.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <limits>
#include <stdexcept>
#include <string>

#include "support/TestContent.h"
#include "util/TimeHelper.h"

namespace {

using host::TimeHelper;
using host::TimeStampTypes;
using namespace std::chrono;

engine::DateTime At(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
  return TimeHelper::CreateDateTime(year, month, day, hour, minute, second);
}

// GoogleTest builds a new fixture object for each test and runs SetUp before the body, so the
// engine has been started by the time SetNow reaches its clock.
class TimeHelperTest : public EngineTest {
 protected:
  void SetUp() override { StartEngine(); }
  void SetNow(engine::DateTime now) { Engine().Clock.Set(now); }
};

TEST_F(TimeHelperTest, CreateDateTimeTakesOnlyRealDatesAndTimes) {
  // The expected value is put together from chrono types alone, so the helper is not compared with
  // itself.
  EXPECT_EQ(At(2024, 2, 29, 23, 59, 59), local_days{year(2024) / 2 / 29} + hours(23) + minutes(59) + seconds(59));
  EXPECT_EQ(At(1970, 1, 1), TimeHelper::Greenwich);
  struct Case {
    const char* Name;
    int Year, Month, Day, Hour, Minute, Second;
  };
  // Each row spoils a single field and keeps the others valid, so the exception can only come from
  // that field. 29 February 2023 and 31 April have day numbers that fit other months or years,
  // which a plain check for 1 to 31 would let through.
  const Case rejected[] = {
      {"month 0", 2024, 0, 1, 0, 0, 0},    {"month 13", 2024, 13, 1, 0, 0, 0},
      {"day 0", 2024, 1, 0, 0, 0, 0},      {"29 February 2023", 2023, 2, 29, 0, 0, 0},
      {"31 April", 2024, 4, 31, 0, 0, 0},  {"hour 24", 2024, 1, 1, 24, 0, 0},
      {"minute 60", 2024, 1, 1, 0, 60, 0}, {"second -1", 2024, 1, 1, 0, 0, -1},
      {"year 0", 0, 1, 1, 0, 0, 0},        {"year 10000", 10000, 1, 1, 0, 0, 0},
  };
  for (const auto& item : rejected) {
    SCOPED_TRACE(item.Name);
    EXPECT_THROW(At(item.Year, item.Month, item.Day, item.Hour, item.Minute, item.Second), std::out_of_range);
  }
}

TEST_F(TimeHelperTest, NowTimeStampCountsFromTheReferenceOnTheDeviceClock) {
  // This is one day and six hours after Greenwich: 30 hours, 1800 minutes, 108000 seconds or 1.25
  // days.
  SetNow(At(1970, 1, 2, 6));
  struct Case {
    const char* Name;
    TimeStampTypes Type;
    engine::DateTime Reference;
    double Stamp;
  };
  // A reference of DateTime::min() stands for Greenwich, hence the same 108000 as in the row that
  // passes Greenwich itself. A reference later than now gives a negative stamp: 30 hours ahead is
  // -1.25 days. A unit outside the enumeration yields 0 instead of an exception.
  const Case cases[] = {
      {"seconds since Greenwich", TimeStampTypes::Second, engine::DateTime::min(), 108000},
      {"minutes", TimeStampTypes::Minute, engine::DateTime::min(), 1800},
      {"hours", TimeStampTypes::Hour, engine::DateTime::min(), 30},
      {"days with their fraction", TimeStampTypes::Day, engine::DateTime::min(), 1.25},
      {"Greenwich given", TimeStampTypes::Second, TimeHelper::Greenwich, 108000},
      {"own reference", TimeStampTypes::Hour, At(1970, 1, 2), 6},
      {"reference after now", TimeStampTypes::Day, At(1970, 1, 3, 12), -1.25},
      {"unknown unit", static_cast<TimeStampTypes>(4), engine::DateTime::min(), 0},
  };
  for (const auto& item : cases) {
    SCOPED_TRACE(item.Name);
    EXPECT_DOUBLE_EQ(TimeHelper::GetNowTimeStamp(item.Type, item.Reference), item.Stamp);
  }
  EXPECT_DOUBLE_EQ(TimeHelper::GetNowTimeStamp(TimeStampTypes::Second), 108000) << "the default reference";

  // The half second must survive in the result, and the wall-clock time is counted as it stands,
  // with no time zone offset taken off.
  SetNow(At(2024, 5, 6, 7, 8, 9) + milliseconds(500));
  EXPECT_DOUBLE_EQ(TimeHelper::GetNowTimeStamp(TimeStampTypes::Second), 1714979289.5) << "local wall-clock seconds";
}

TEST_F(TimeHelperTest, TimeSpanFormatShowsDaysAndTheSign) {
  struct Case {
    int Seconds;
    const char* Text;
  };
  // The day part and its dot appear only from 86400 seconds on: 90061 is 86400 + 3600 + 60 + 1,
  // hence "1.01:01:01". The smallest int has no positive counterpart in int, so its magnitude
  // needs a wider or unsigned type; its last second is 08, where the largest int ends in 07.
  const Case cases[] = {
      {0, "00:00:00"},
      {59, "00:00:59"},
      {3661, "01:01:01"},
      {86399, "23:59:59"},
      {86400, "1.00:00:00"},
      {90061, "1.01:01:01"},
      {-5, "-00:00:05"},
      {-90061, "-1.01:01:01"},
      {std::numeric_limits<int>::max(), "24855.03:14:07"},
      {std::numeric_limits<int>::min(), "-24855.03:14:08"},
  };
  for (const auto& item : cases) {
    SCOPED_TRACE(item.Seconds);
    EXPECT_EQ(TimeHelper::GetTimeSpanFormat(item.Seconds), item.Text);
  }
}

TEST_F(TimeHelperTest, TimeQuantumLiesStrictlyBetweenTheTwoMidnightsOfThisYear) {
  struct Case {
    const char* Name;
    engine::DateTime Now;
    int LeftMonth, LeftDay, RightMonth, RightDay;
    bool Inside;
  };
  // Both borders are midnights in the year of the clock and both are excluded, so the whole right
  // day lies outside. With 20 December on the left and 10 January on the right, the left border
  // falls after the right one in the same year, and no moment can lie between them.
  const Case cases[] = {
      {"mid December", At(2023, 12, 15, 12), 12, 1, 12, 31, true},
      {"the left midnight itself", At(2023, 12, 1), 12, 1, 12, 31, false},
      {"just after the left midnight", At(2023, 12, 1) + microseconds(1), 12, 1, 12, 31, true},
      {"the end of the day before the right day", At(2023, 12, 30, 23, 59, 59), 12, 1, 12, 31, true},
      {"the right midnight itself", At(2023, 12, 31), 12, 1, 12, 31, false},
      {"late on the right day", At(2023, 12, 31, 23, 59, 59), 12, 1, 12, 31, false},
      {"across the new year, in December", At(2023, 12, 25), 12, 20, 1, 10, false},
      {"across the new year, in January", At(2024, 1, 5), 12, 20, 1, 10, false},
      {"a leap day of a leap year", At(2024, 2, 29, 8), 2, 29, 3, 1, true},
  };
  for (const auto& item : cases) {
    SCOPED_TRACE(item.Name);
    SetNow(item.Now);
    EXPECT_EQ(TimeHelper::IsBelongTimeQuantum(item.LeftMonth, item.LeftDay, item.RightMonth, item.RightDay),
              item.Inside);
  }
  // The year comes from the clock, so the same arguments 2, 29, 3, 1 that work in 2024 throw here.
  SetNow(At(2023, 6, 1));
  EXPECT_THROW(TimeHelper::IsBelongTimeQuantum(2, 29, 3, 1), std::out_of_range) << "no leap day in 2023";
  EXPECT_THROW(TimeHelper::IsBelongTimeQuantum(1, 1, 13, 1), std::out_of_range);
}

}  // namespace
