#pragma once
// A picture checked against a golden PNG file. On a mismatch, or when the golden file is
// missing, the actual picture and (for pictures of the same size) the difference picture are
// written into a folder for failures, named after the golden file: <name>.actual.png and
// <name>.diff.png, so the failure can be looked at, and a right picture copied over the golden.
#include <filesystem>
#include <string>

#include "Picture.h"

namespace render {

struct GoldenResult {
  bool Matches = false;
  std::string Message;  // empty when it matches: what differs and where the failure's pictures are
};

// Raises std::runtime_error naming the file when the golden file is not a PNG that can be read,
// or a failure's picture cannot be written.
GoldenResult CheckGolden(const Picture& actual, const std::filesystem::path& golden,
                         const std::filesystem::path& failureFolder, int tolerance);

}  // namespace render
