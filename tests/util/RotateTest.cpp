#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/engine/SceneObject.h"
#include "platform/engine/Scenes.h"
#include "support/RegisterOnce.h"
#include "support/TestContent.h"
#include "util/Rotate.h"
#include "util/UtilTypes.h"

namespace {

using engine::Quaternion;
using engine::SceneObject;
using engine::Vector3;

// Angles compared on the circle, where 360 and 0 are the same.
testing::AssertionResult SameAngles(const Vector3& actual, const Vector3& expected) {
  const float pairs[3][2] = {{actual.X, expected.X}, {actual.Y, expected.Y}, {actual.Z, expected.Z}};
  for (const auto& [a, e] : pairs) {
    // The remainder is the signed distance to the nearest full turn, so 359.9995 against 0 gives
    // -0.0005 and passes.
    const double apart = std::remainder(static_cast<double>(a) - e, 360.0);
    if (std::abs(apart) > 1e-3)
      return testing::AssertionFailure() << "(" << actual.X << ", " << actual.Y << ", " << actual.Z << ") is not ("
                                         << expected.X << ", " << expected.Y << ", " << expected.Z << ")";
  }
  return testing::AssertionSuccess();
}

struct SpinCase {
  const char* Name;
  float TimeScale;
  int Frames;  // of 0.1 s each
  Vector3 Shown;
  float AngleY;  // the component's own y, which is not wrapped
};
// GoogleTest finds this by its signature and prints the case name instead of the raw bytes of the
// struct.
void PrintTo(const SpinCase& param, std::ostream* out) { *out << param.Name; }

class RotateTest : public EngineTest, public testing::WithParamInterface<SpinCase> {
 protected:
  void SetUp() override {
    RegisterOnce<&host::RegisterUtilTypes>();
    const Quaternion start = Quaternion::Euler({10, 0, 5});
    Content.WriteJson("Game/Scenes/Spin.scene.json",
                      {{"objects",
                        {{{"name", "Spinner"},
                          {"transform", {{"rotation", {start.X, start.Y, start.Z, start.W}}}},
                          {"components", {{{"type", "Rotate"}}}}}}}});
    StartEngine().Time.FixedDeltaTime = 0;
    Engine().Scenes.LoadScene("Spin");
  }
};

TEST_P(RotateTest, AScenesRotateTurnsAboutTheVerticalAxisInGameTime) {
  Engine().Time.TimeScale = GetParam().TimeScale;
  StepFrames(GetParam().Frames, 0.1f);
  SceneObject& spinner = *SceneObject::Find("Spinner");
  const auto& rotate = *spinner.GetComponent<host::Rotate>();
  EXPECT_TRUE(SameAngles(spinner.GetTransform().LocalRotation.EulerAngles(), GetParam().Shown));
  EXPECT_NEAR(rotate.angle.Y, GetParam().AngleY, 1e-3);
}

// The turn is 100 degrees per scaled second: 50 frames of 0.1 s give 500, shown as 500 - 360 =
// 140. The starting tilt of 10 and 5 stays.
const SpinCase SpinCases[] = {
    {"HalfASecond", 1, 5, {10, 50, 5}, 50},
    {"PausedKeepsItsFirstFrameAngles", 0, 5, {10, 0, 5}, 0},
    {"DoubleSpeed", 2, 5, {10, 100, 5}, 100},
    {"PastAFullTurnTheAngleGoesOn", 1, 50, {10, 140, 5}, 500},
};
INSTANTIATE_TEST_SUITE_P(GameTime, RotateTest, testing::ValuesIn(SpinCases),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
