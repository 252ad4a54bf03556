/*
 * Turns the result of a golden check into a gtest assertion that carries the check's message on
 * failure.
 */
#include "support/GoldenImage.h"

#include "platform/render/GoldenCheck.h"

testing::AssertionResult MatchesGolden(const render::Picture& actual, const std::filesystem::path& golden,
                                       int tolerance) {
  const std::filesystem::path failures = std::filesystem::absolute("golden-failures");
  // A folder that exists already is no error here, so repeated checks share it.
  std::filesystem::create_directories(failures);
  const render::GoldenResult result = render::CheckGolden(actual, golden, failures, tolerance);
  if (result.Matches) return testing::AssertionSuccess();
  return testing::AssertionFailure() << result.Message;
}
