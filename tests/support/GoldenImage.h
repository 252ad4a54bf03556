#pragma once
// Golden-image checks: a snapshot against a stored PNG, pixel by pixel, with a small tolerance
// per colour channel. On a mismatch the actual picture and a difference picture (matching pixels
// dimmed to grey, differing ones red) are written into golden-failures/ in the test's working
// folder, so the failure can be looked at, and a right picture copied over the stored one.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/render/Picture.h"

// Font edges are the only pixels that move between builds of the same libraries; 2 of 255 covers
// their rounding and nothing a person would see.
constexpr int GoldenTolerance = 2;

testing::AssertionResult MatchesGolden(const render::Picture& actual, const std::filesystem::path& golden,
                                       int tolerance = GoldenTolerance);
