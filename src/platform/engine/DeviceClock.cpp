/*
 * Gives the set moment if there is one, else the system time converted to local time, with the
 * fraction of a second that std::tm lacks added back.
 */
#include "DeviceClock.h"

#include <ctime>

namespace engine {

DateTime DeviceClock::Now() const {
  if (_setMoment) return *_setMoment;
  using namespace std::chrono;
  const auto now = time_point_cast<microseconds>(system_clock::now());
  const auto wholeSeconds = floor<seconds>(now);
  const std::time_t since1970 = system_clock::to_time_t(wholeSeconds);
  std::tm local{};
  localtime_r(&since1970, &local);
  // Years count from 1900 and months from 0.
  const local_days date{year(local.tm_year + 1900) / month(static_cast<unsigned>(local.tm_mon + 1)) /
                        day(static_cast<unsigned>(local.tm_mday))};
  return DateTime{date} + hours(local.tm_hour) + minutes(local.tm_min) + seconds(local.tm_sec) + (now - wholeSeconds);
}

}  // namespace engine
