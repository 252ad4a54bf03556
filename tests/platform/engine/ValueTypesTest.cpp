/*
 * Checks two value types without starting an engine: parsing HTML colours, and turning Euler
 * angles in degrees into quaternions and back. Tables pair an input with its expected result, and
 * a last test applies a combined rotation to a vector to pin down the order of the axes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "platform/engine/Color.h"
#include "platform/engine/Math.h"

namespace {

using engine::Color;
using engine::Quaternion;
using engine::Vector3;

// After the "#" there must be 3, 4, 6 or 8 hexadecimal digits. In the short forms each digit is
// doubled, so "#abc" is aa, bb, cc, and without alpha digits the alpha is 255. "#-12" has a valid
// length, so a number parser that accepts a sign would let it through.
TEST(ValueTypesTest, HtmlColoursReadEveryHexadecimalForm) {
  struct Case {
    const char* Text;
    std::optional<Color> Parsed;
  };
  const auto bytes = [](int r, int g, int b, int a) { return Color{r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; };
  const Case cases[] = {
      {"#FF8000", bytes(255, 128, 0, 255)},
      {"#aBcDeF", bytes(0xab, 0xcd, 0xef, 255)},
      {"#12345678", bytes(0x12, 0x34, 0x56, 0x78)},
      {"#1234", bytes(0x11, 0x22, 0x33, 0x44)},
      {"#abc", bytes(0xaa, 0xbb, 0xcc, 255)},
      {"#000", bytes(0, 0, 0, 255)},
      {"FF8000", std::nullopt},
      {"#", std::nullopt},
      {"#12", std::nullopt},
      {"#12345", std::nullopt},
      {"#1234567", std::nullopt},
      {"#123456789", std::nullopt},
      {"#12G", std::nullopt},
      {"#-12", std::nullopt},
      {"##123", std::nullopt},
      {"red", std::nullopt},
  };
  for (const auto& item : cases) {
    SCOPED_TRACE(item.Text);
    EXPECT_EQ(engine::ParseHtmlColor(item.Text), item.Parsed);
  }
}

TEST(ValueTypesTest, EulerAnglesTurnZThenXThenYAndReadBackInto0To360) {
  struct Case {
    Vector3 Set;
    // Empty where only the way there and back is checked. The comparison is by component, so a
    // quaternion of opposite sign would fail although it is the same rotation.
    std::optional<Quaternion> Expected;
    Vector3 ReadBack;
  };
  // Sine and cosine of 45 degrees, half of the 90 degree turns in the table.
  const float half = std::sqrt(0.5f);
  const Case cases[] = {
      {{0, 90, 0}, Quaternion{0, half, 0, half}, {0, 90, 0}},
      {{90, 0, 0}, Quaternion{half, 0, 0, half}, {90, 0, 0}},
      {{0, 0, 90}, Quaternion{0, 0, half, half}, {0, 0, 90}},
      {{10, 50, 5}, std::nullopt, {10, 50, 5}},
      {{-30, 400, -45}, std::nullopt, {330, 40, 315}},
      {{30, 200, 120}, std::nullopt, {30, 200, 120}},
      {{90, 30, 0}, std::nullopt, {90, 30, 0}},  // straight down: y and z share one axis
      {{0, 0, 0}, Quaternion::Identity(), {0, 0, 0}},
  };
  for (const auto& item : cases) {
    SCOPED_TRACE(testing::Message() << item.Set.X << ", " << item.Set.Y << ", " << item.Set.Z);
    const Quaternion turned = Quaternion::Euler(item.Set);
    if (item.Expected) {
      EXPECT_NEAR(turned.X, item.Expected->X, 1e-6);
      EXPECT_NEAR(turned.Y, item.Expected->Y, 1e-6);
      EXPECT_NEAR(turned.Z, item.Expected->Z, 1e-6);
      EXPECT_NEAR(turned.W, item.Expected->W, 1e-6);
    }
    // Angles come back wrapped, so -30, 400 and -45 read as 330, 40 and 315. At x = 90 only a
    // combination of y and z can be recovered, and the table expects all of it in y.
    const Vector3 angles = turned.EulerAngles();
    EXPECT_NEAR(angles.X, item.ReadBack.X, 1e-3);
    EXPECT_NEAR(angles.Y, item.ReadBack.Y, 1e-3);
    EXPECT_NEAR(angles.Z, item.ReadBack.Z, 1e-3);
  }
}

TEST(ValueTypesTest, EulerCompositionTurnsZFirstThenXThenY) {
  // Turning (1, 0, 0) by z 90 gives (0, 1, 0); x 90 then takes it to (0, 0, 1); y 90 to (1, 0, 0).
  const Quaternion q = Quaternion::Euler({90, 90, 90});
  const double x = q.X, y = q.Y, z = q.Z, w = q.W;
  // The first column of the rotation matrix, which is where (1, 0, 0) ends up. The reverse order,
  // y then x then z, would give (-1, 0, 0).
  const double turnedX = 1 - 2 * (y * y + z * z), turnedY = 2 * (x * y + z * w), turnedZ = 2 * (x * z - y * w);
  EXPECT_NEAR(turnedX, 1, 1e-6);
  EXPECT_NEAR(turnedY, 0, 1e-6);
  EXPECT_NEAR(turnedZ, 0, 1e-6);
}

}  // namespace
