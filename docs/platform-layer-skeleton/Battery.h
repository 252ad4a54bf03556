#pragma once
// The device's battery level, read without blocking the frame. Leaves out: the charging state,
// change notifications and devices with more than one battery.
//
// The shape every platform layer copies: this header is the contract the host sees (plain types,
// one virtual operation, two factories), Battery.cpp holds the real backend and the deterministic
// stand-in, and the backend's thread and file reads are invisible here.
#include <functional>
#include <memory>
#include <optional>

namespace engine {
class Engine;
}

namespace battery {

class Battery {
 public:
  virtual ~Battery() = default;
  // Calls done on the main thread, at the start of a later frame, with the level in percent, or
  // none where the device has no battery. Never inside Read itself: a caller sees the same order
  // of events from the backend and from the stand-in.
  virtual void Read(std::function<void(std::optional<int>)> done) = 0;
};

// The real backend: the first battery that the kernel lists in the given power-supply folder
// (/sys/class/power_supply on Linux), read on a thread of its own.
std::unique_ptr<Battery> CreateSystemBattery(engine::Engine& engine, std::string powerSupplyFolder);
// The stand-in that tests and the runner drive: always the level it was given.
std::unique_ptr<Battery> CreateFixedBattery(engine::Engine& engine, std::optional<int> level);

}  // namespace battery
