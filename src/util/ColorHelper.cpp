/*
 * Builds engine colours from integers or hexadecimal digits, logging text it cannot parse instead
 * of throwing.
 */
#include "ColorHelper.h"

#include <string>

#include "log/Log.h"

namespace host {

engine::Color ColorHelper::GetColor(int r, int g, int b, int a) {
  // Converting before the division keeps the fraction: 128 gives about 0.502.
  return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f,
          static_cast<float>(a) / 255.0f};
}

engine::Color ColorHelper::GetColor(std::string_view c) {
  if (const auto parsed = engine::ParseHtmlColor("#" + std::string(c))) return *parsed;
  Log::LogWarning("Do not change success");
  return {};
}

}  // namespace host
