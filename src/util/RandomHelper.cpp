#include "RandomHelper.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/NumberText.h"
#include "platform/engine/RandomSource.h"

namespace host {

bool RandomHelper::CanBirthPrecision1000(float birthProbability) {
  const int draw = engine::Engine::Get().Random.Range(1, 1001);
  // Truncated as a float: converting a huge or undefined product to an integer has no meaning.
  const float perMille = std::trunc(birthProbability * 1000.0f);
  return static_cast<float>(draw) <= perMille;
}

float RandomHelper::GetRandomPlusAndMinus(float val) { return engine::Engine::Get().Random.Range(-val, val); }

std::vector<int> RandomHelper::GetWeightItemByNormalRange(const std::vector<int>& normalRange) {
  // The weights before a threshold add up to the threshold before it, so each weight is the step
  // between the two.
  std::vector<int> weights;
  weights.reserve(normalRange.size());
  int previous = 0;
  for (const int threshold : normalRange) {
    weights.push_back(CheckedMath::Subtract(threshold, previous));
    previous = threshold;
  }
  return weights;
}

int RandomHelper::WeightFromText(std::string_view floatString, int w) {
  double number = 0;
  try {
    number = engine::NumberText::Parse(floatString);
  } catch (const std::exception& error) {
    std::fprintf(stdout, "%s\n", error.what());
    std::fflush(stdout);
    throw;
  }
  const double product = number * w;
  if (!(product > -2147483649.0 && product < 2147483648.0))
    throw std::overflow_error(std::string(floatString) + " times " + DecimalText(w) +
                              " is beyond the 32-bit integer range");
  return static_cast<int>(product);
}

}  // namespace host
