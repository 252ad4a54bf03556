#pragma once
// Golden-image checks for tests: a snapshot against a stored PNG, as the runner's
// --snapshot-golden checks it. On a mismatch the actual picture and a difference picture are
// written into golden-failures/ in the test's working folder.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/render/Picture.h"
#include "platform/render/PictureComparison.h"

testing::AssertionResult MatchesGolden(const render::Picture& actual, const std::filesystem::path& golden,
                                       int tolerance = render::DefaultTolerance);
