#pragma once
// Device classification and the development-environment flag. Every predicate classifies afresh.
#include "Device.h"

namespace host {

class Differences {
 public:
  // A pad when the screen diagonal is at least 7.0 inches; logs ">=7f" each time it finds one. An
  // iPhone build gives the iOS values, every other build the Android ones.
  static Device GetDevice();
  static bool Pad();
  static bool IOS();
  static bool Android();
  static bool Ediotr();
};

}  // namespace host
