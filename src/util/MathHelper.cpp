/*
 * Computes combinations from whole factorials, checking each product for overflow.
 */
#include "MathHelper.h"

#include "CheckedMath.h"

namespace host {

int MathHelper::GetFactorial(int n) {
  int factorial = 1;
  for (int factor = 2; factor <= n; ++factor) factorial = CheckedMath::Multiply(factorial, factor);
  return factorial;
}

int MathHelper::GetCombinationNumber(int n, int m) {
  // For n = 5 and m = 2 this is 2 * 6 = 12, and 120 / 12 gives 10.
  const int lowerFactorials = CheckedMath::Multiply(GetFactorial(m), GetFactorial(CheckedMath::Subtract(n, m)));
  return GetFactorial(n) / lowerFactorials;
}

}  // namespace host
