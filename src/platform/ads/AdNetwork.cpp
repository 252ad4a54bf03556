/*
 * Plays scripted outcomes through one queue ordered by due time and a running number. Initialize
 * and Schedule put actions in, and Deliver takes them out and runs them; separate counters choose
 * the script's attempt for initialisation and for the loads of a unit.
 */
#include "AdNetwork.h"

#include <stdexcept>

#include "platform/engine/Engine.h"

namespace ads {
namespace {

// Owned by the engine's frame-start hook, so the network ends with its engine.
std::weak_ptr<AdNetwork> running;

}  // namespace

AdNetwork& AdNetwork::Current() {
  if (const auto network = running.lock()) return *network;
  return Start(AdScript{});
}

AdNetwork& AdNetwork::Start(AdScript script) {
  if (!running.expired()) throw std::logic_error("The ad network of this engine is already running");
  auto network = std::make_shared<AdNetwork>(std::move(script));
  engine::Engine::Get().AddFrameStartHook([network] { network->Deliver(); });
  running = network;
  return *network;
}

std::size_t AdNetwork::LoadRequests(std::string_view adUnitId) const {
  const auto found = _loads.find(adUnitId);
  return found == _loads.end() ? 0 : found->second;
}

std::shared_ptr<const InitializationRequest> AdNetwork::Initialize(const InitializationOptions& options) {
  _initialisationGameIds.push_back(options.GameId());
  auto request = std::make_shared<InitializationRequest>();
  // With the core already up, no script attempt is used and the game id is not checked.
  if (_coreUp) {
    request->_done = true;
    return request;
  }
  InitialisationAttempt attempt = _script.InitialisationAt(_initialisationAttempts++);
  // A scripted error takes precedence over the missing game id.
  if (!attempt.Error && options.GameId().empty()) attempt.Error = "No game id in the initialisation options";
  Schedule(attempt.Seconds, [this, request, error = attempt.Error] {
    request->_error = error;
    request->_done = true;
    if (!error) _coreUp = true;
  });
  return request;
}

// A new unit's counter starts at 0, so its first load gets attempt 0 and LoadRequests then reports
// 1.
AdAttempt AdNetwork::NextAd(const std::string& adUnitId) { return _script.AdAt(adUnitId, _loads[adUnitId]++); }

double AdNetwork::Now() const { return engine::Engine::Get().Time.Time; }

void AdNetwork::Schedule(double seconds, std::function<void()> action) {
  _queue.emplace(std::pair{Now() + seconds, _queued++}, std::move(action));
}

void AdNetwork::Deliver() {
  const double now = Now();
  const std::size_t queuedBefore = _queued;
  // What falls due during the delivery sorts after everything due before it: it waits.
  while (!_queue.empty()) {
    const auto first = _queue.begin();
    // With 5 actions queued so far, one scheduled by a running action gets number 5 and stops the
    // loop, even when due now.
    if (first->first.first > now || first->first.second >= queuedBefore) break;
    // The entry leaves the queue before it runs, so an action that throws is not run again.
    const auto action = std::move(first->second);
    _queue.erase(first);
    action();
  }
}

}  // namespace ads
