#pragma once
// Time stamps, durations and date windows. Date-times carry no time zone and now is the device's
// local wall-clock time, so the default time stamp counts local time since 1970-01-01 00:00.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/engine/DeviceClock.h"

namespace host {

enum class TimeStampTypes : std::int32_t { Second = 0, Minute = 1, Hour = 2, Day = 3 };

class TimeHelper {
 public:
  // Seconds in each unit; a month is 30 days.
  static constexpr std::int32_t Second = 1;
  static constexpr std::int32_t Minute = 60;
  static constexpr std::int32_t Hour = 3600;
  static constexpr std::int32_t Day = 86400;
  static constexpr std::int32_t Week = 604800;
  static constexpr std::int32_t Month = 2592000;
  static constexpr std::string_view DateFormat = "yyyy_MMdd_HHmm";

  static constexpr engine::DateTime Greenwich{std::chrono::local_days{std::chrono::year(1970) / 1 / 1}};

  // The time from algo to now in the unit of type, with its fraction; 0 for any other type. The
  // empty date-time, the smallest one, stands for Greenwich.
  static double GetNowTimeStamp(TimeStampTypes type, engine::DateTime algo = engine::DateTime::min());
  // Raises std::out_of_range for a field outside its range: year 1 to 9999, month 1 to 12, a day of
  // that month, hour 0 to 23, minute and second 0 to 59.
  static engine::DateTime CreateDateTime(int year, int month, int day, int hour, int minute, int second);
  // f seconds as [-][days.]hh:mm:ss.
  static std::string GetTimeSpanFormat(int f);
  // Whether now lies strictly between midnight of the left date and midnight of the right date of
  // this year. A right date that is not after the left one, as across the new year, is never true.
  static bool IsBelongTimeQuantum(int lMonth, int lDay, int rMontn, int rDay);
};

}  // namespace host
