#pragma once
// Digit and enumeration utilities.
#include <algorithm>
#include <type_traits>
#include <utility>
#include <vector>

namespace host {

// The declared members of an enumeration, which C++ cannot list by itself. An enumeration that
// GetEnums serves specializes this next to its declaration:
//   template <> struct EnumMembers<Colour> { static constexpr std::array Values{Colour::Red, Colour::Blue}; };
template <class Enum>
struct EnumMembers;

class StructHelper {
 public:
  // number with its last `place` characters of decimal text, a minus sign among them, made "0":
  // (12345, 2) gives 12300 and (-45, 3) gives 0. A place of 0 or less keeps the number.
  static int RoundNumbers(int number, int place);
  template <class T>
  static void Swap(T& a, T& b) {
    using std::swap;
    swap(a, b);
  }
  // f minus the largest whole number not above it, in [0, 1) also for negative f.
  static double GetFractionalPart(double f);
  // The value of a decimal digit; raises std::invalid_argument for any other character.
  static int GetCharNumber(char c);
  // The value of Enum with that number, declared or not.
  template <class Enum>
  requires std::is_enum_v<Enum>
  static Enum GetEnumByInt(int val) { return static_cast<Enum>(val); }
  // Every declared member, in ascending order of their numbers read as unsigned numbers.
  template <class Enum>
  requires std::is_enum_v<Enum>
  static std::vector<Enum> GetEnums() {
    std::vector<Enum> members(EnumMembers<Enum>::Values.begin(), EnumMembers<Enum>::Values.end());
    using Unsigned = std::make_unsigned_t<std::underlying_type_t<Enum>>;
    std::ranges::stable_sort(members, {}, [](Enum member) { return static_cast<Unsigned>(member); });
    return members;
  }
};

}  // namespace host
