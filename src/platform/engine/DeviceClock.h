#pragma once
// The device's wall clock, read as local date and time. Tests and replays set it to a fixed moment,
// which then stays until it is set again. Time zones are whatever the C library reports for the
// device; nothing here converts between zones.
#include <chrono>
#include <optional>

namespace engine {

// A calendar date and time of day without a time zone, to the microsecond.
using DateTime = std::chrono::local_time<std::chrono::microseconds>;

class DeviceClock {
 public:
  DateTime Now() const;
  void Set(DateTime moment) { _setMoment = moment; }

 private:
  std::optional<DateTime> _setMoment;
};

}  // namespace engine
