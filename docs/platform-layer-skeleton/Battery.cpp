/*
 * Battery reads answer through a queue that the engine empties at the start of a frame. The system
 * reader starts a thread for each Read, which scans the folder and queues the callback bound to
 * its result; the fixed one queues its given level straight from Read. Either way no callback runs
 * until a frame is stepped.
 */
#include "Battery.h"

#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/engine/Engine.h"

namespace battery {
namespace {

// Outcomes finished on any thread wait here until the engine's frame-start hook hands them to the
// main thread. The hook lives as long as the engine, which may outlive the layer, so both share it.
class Deliveries {
 public:
  static std::shared_ptr<Deliveries> InstallIn(engine::Engine& engine) {
    auto deliveries = std::make_shared<Deliveries>();
    engine.AddFrameStartHook([deliveries] { deliveries->Deliver(); });
    return deliveries;
  }
  void Queue(std::function<void()> outcome) {
    const std::lock_guard lock(_mutex);
    _queued.push_back(std::move(outcome));
  }

 private:
  void Deliver() {
    // Outcomes run after the lock is released: one that calls Read again can queue without
    // deadlocking on the mutex, and its answer waits for the next frame.
    std::vector<std::function<void()>> due;
    {
      const std::lock_guard lock(_mutex);
      due.swap(_queued);
    }
    for (auto& outcome : due) outcome();
  }

  std::mutex _mutex;
  std::vector<std::function<void()>> _queued;
};

std::optional<int> ReadFirstBattery(const std::filesystem::path& folder) {
  std::error_code error;
  // A folder that cannot be opened gives an end iterator, so the loop is skipped and the result is
  // none.
  for (const auto& supply : std::filesystem::directory_iterator(folder, error)) {
    std::ifstream type(supply.path() / "type");
    std::string kind;
    if (!(type >> kind) || kind != "Battery") continue;
    std::ifstream capacity(supply.path() / "capacity");
    int level = 0;
    // A battery whose capacity holds no number is passed over for the next entry.
    if (capacity >> level) return level;
  }
  return std::nullopt;
}

class SystemBattery final : public Battery {
 public:
  SystemBattery(engine::Engine& engine, std::string folder)
      : _deliveries(Deliveries::InstallIn(engine)), _folder(std::move(folder)) {}
  ~SystemBattery() override {
    // Destroying a joinable std::thread terminates the process, so the destructor waits for reads
    // still running. Their outcomes stay queued and may run after this object is gone.
    for (auto& reader : _readers) reader.join();
  }

  void Read(std::function<void(std::optional<int>)> done) override {
    _readers.emplace_back([deliveries = _deliveries, folder = _folder, done = std::move(done)] {
      const auto level = ReadFirstBattery(folder);
      deliveries->Queue([done, level] { done(level); });
    });
  }

 private:
  std::shared_ptr<Deliveries> _deliveries;
  std::string _folder;
  std::vector<std::thread> _readers;
};

class FixedBattery final : public Battery {
 public:
  FixedBattery(engine::Engine& engine, std::optional<int> level)
      : _deliveries(Deliveries::InstallIn(engine)), _level(level) {}

  void Read(std::function<void(std::optional<int>)> done) override {
    _deliveries->Queue([done = std::move(done), level = _level] { done(level); });
  }

 private:
  std::shared_ptr<Deliveries> _deliveries;
  std::optional<int> _level;
};

}  // namespace

std::unique_ptr<Battery> CreateSystemBattery(engine::Engine& engine, std::string powerSupplyFolder) {
  return std::make_unique<SystemBattery>(engine, std::move(powerSupplyFolder));
}

std::unique_ptr<Battery> CreateFixedBattery(engine::Engine& engine, std::optional<int> level) {
  return std::make_unique<FixedBattery>(engine, level);
}

}  // namespace battery
