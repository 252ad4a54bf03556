#pragma once
// Reads "version.txt": an XML document whose last Ver element, at any depth, is the current
// version. Earlier Ver elements are history.
#include <stdexcept>
#include <string_view>

#include "Ver.h"

namespace host {

// The text is not a version file the host can read; the message says why.
class VersionFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class VersionFile {
 public:
  static Ver Parse(std::string_view text);
};

}  // namespace host
