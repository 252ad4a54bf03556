/*
 * Converts between the device clock, calendar fields and texts. CreateDateTime validates the
 * fields before it builds a date-time, and the window check goes through it for both of its ends,
 * so a date that this year does not have raises an exception there too. The current time is read
 * from the engine's clock when it is needed; nothing is cached.
 */
#include "TimeHelper.h"

#include <stdexcept>

#include "DecimalText.h"
#include "platform/engine/Engine.h"

namespace host {
namespace {

using namespace std::chrono;

std::string TwoDigits(std::int64_t value) { return (value < 10 ? "0" : "") + DecimalText(value); }

void RequireRange(std::string_view field, int value, int lowest, int highest) {
  if (value < lowest || value > highest)
    throw std::out_of_range(std::string(field) + " " + DecimalText(value) + " is outside " + DecimalText(lowest) +
                            " to " + DecimalText(highest));
}

}  // namespace

double TimeHelper::GetNowTimeStamp(TimeStampTypes type, engine::DateTime algo) {
  if (algo == engine::DateTime::min()) algo = Greenwich;
  const double elapsedSeconds = duration<double>(engine::Engine::Get().Clock.Now() - algo).count();
  switch (type) {
    case TimeStampTypes::Second: return elapsedSeconds;
    case TimeStampTypes::Minute: return elapsedSeconds / Minute;
    case TimeStampTypes::Hour: return elapsedSeconds / Hour;
    case TimeStampTypes::Day: return elapsedSeconds / Day;
  }
  return 0;
}

engine::DateTime TimeHelper::CreateDateTime(int year, int month, int day, int hour, int minute, int second) {
  // Year and month are checked first, since the day's limit depends on both.
  RequireRange("Year", year, 1, 9999);
  RequireRange("Month", month, 1, 12);
  const year_month_day date{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                            std::chrono::day(static_cast<unsigned>(day))};
  // ok() knows the month lengths and leap years, so 29 February passes in 2024 and fails in 2023.
  if (!date.ok())
    throw std::out_of_range("Day " + DecimalText(day) + " is not a day of " + DecimalText(year) + "-" +
                            TwoDigits(month));
  RequireRange("Hour", hour, 0, 23);
  RequireRange("Minute", minute, 0, 59);
  RequireRange("Second", second, 0, 59);
  return engine::DateTime{local_days{date}} + hours(hour) + minutes(minute) + seconds(second);
}

std::string TimeHelper::GetTimeSpanFormat(int f) {
  // Widened first: the magnitude of the smallest 32-bit value does not fit in 32 bits.
  const std::int64_t total = f < 0 ? -static_cast<std::int64_t>(f) : f;
  std::string text = f < 0 ? "-" : "";
  // The days part appears from one day up: 90061 seconds gives "1.01:01:01", 3661 gives
  // "01:01:01".
  if (const std::int64_t days = total / Day; days > 0) text += DecimalText(days) + ".";
  return text + TwoDigits(total % Day / Hour) + ":" + TwoDigits(total % Hour / Minute) + ":" +
         TwoDigits(total % Minute);
}

bool TimeHelper::IsBelongTimeQuantum(int lMonth, int lDay, int rMontn, int rDay) {
  const engine::DateTime now = engine::Engine::Get().Clock.Now();
  // The calendar type takes whole days, so the time of day is floored away before the year is
  // read.
  const int thisYear = static_cast<int>(year_month_day(floor<days>(now)).year());
  const engine::DateTime left = CreateDateTime(thisYear, lMonth, lDay, 0, 0, 0);
  const engine::DateTime right = CreateDateTime(thisYear, rMontn, rDay, 0, 0, 0);
  // From 1 March to 3 March, noon on the 2nd is inside and noon on the 3rd is outside.
  return left < now && now < right;
}

}  // namespace host
