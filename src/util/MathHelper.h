#pragma once
// Combinations and parity in 32-bit integers.

namespace host {

class MathHelper {
 public:
  // n! / (m! * (n - m)!), exact for 0 <= m <= n <= 12; for n < m it is n! / m! in integer
  // division. Raises std::overflow_error where n - m, a factorial or the product of the two lower
  // factorials leaves the 32-bit range, so any n, m or n - m above 12 fails instead of miscounting.
  static int GetCombinationNumber(int n, int m);
  // By the lowest bit, so -4 is even and -3 odd.
  static bool IsEven(int num) { return (num & 1) == 0; }

 private:
  static int GetFactorial(int n);  // 1 below 2
};

}  // namespace host
