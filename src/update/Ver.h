#pragma once
// One entry of the version file "version.txt".
#include <cstdint>
#include <string>

namespace host {

class Ver {
 public:
  std::int32_t Number = 0;
  std::string Explain;
};

}  // namespace host
