#pragma once
// 32-bit integer arithmetic that raises std::overflow_error where plain arithmetic would leave the
// range, for the counts and sums that must never wrap silently.
#include <stdexcept>

namespace host {

class CheckedMath {
 public:
  static int Add(int a, int b) {
    int result;
    if (__builtin_add_overflow(a, b, &result)) Overflow();
    return result;
  }
  static int Subtract(int a, int b) {
    int result;
    if (__builtin_sub_overflow(a, b, &result)) Overflow();
    return result;
  }
  static int Multiply(int a, int b) {
    int result;
    if (__builtin_mul_overflow(a, b, &result)) Overflow();
    return result;
  }

 private:
  [[noreturn]] static void Overflow() {
    throw std::overflow_error("Arithmetic overflow beyond the 32-bit integer range");
  }
};

}  // namespace host
