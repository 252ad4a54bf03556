#include "Differences.h"

#include <cmath>
#include <cstdint>

#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"

namespace host {

Device Differences::GetDevice() {
  const engine::ScreenInfo& screen = engine::Engine::Get().Screen;
  // The sum of squares is 32-bit integer arithmetic that wraps, as the device code always did;
  // a wrapped, negative sum gives a diagonal that is not a number and so a phone.
  const auto w = static_cast<std::uint32_t>(screen.Width);
  const auto h = static_cast<std::uint32_t>(screen.Height);
  const auto sumOfSquares = static_cast<std::int32_t>(w * w + h * h);
  const float diagonal = std::sqrt(static_cast<float>(sumOfSquares));
  const float inches = diagonal / screen.Dpi;
  // An iPhone build tells its pads and phones apart by the same measure.
  const bool ios = engine::Engine::Get().Application.Platform == engine::RuntimePlatform::IPhonePlayer;
  if (inches >= 7.0f) {
    engine::EngineLog::Info(">=7f");
    return ios ? Device::IOS_PAD : Device::ANDROID_PAD;
  }
  return ios ? Device::IOS_PHONE : Device::ANDROID_PHONE;
}

bool Differences::Pad() {
  const Device device = GetDevice();
  return device == Device::IOS_PAD || device == Device::ANDROID_PAD;
}

bool Differences::IOS() {
  const Device device = GetDevice();
  return device == Device::IOS_PAD || device == Device::IOS_PHONE;
}

bool Differences::Android() {
  const Device device = GetDevice();
  return device == Device::ANDROID_PAD || device == Device::ANDROID_PHONE;
}

bool Differences::Ediotr() { return engine::Engine::Get().Application.IsEditor; }

}  // namespace host
