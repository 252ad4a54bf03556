/*
 * Checks the two ways ColorHelper::GetColor makes a colour, from four integers and from
 * hexadecimal text, together with what the text form logs. The integer form, tested first,
 * supplies the expected values for the text form.
 */
#include <gtest/gtest.h>

#include "platform/engine/EngineLog.h"
#include "support/LogSwitch.h"
#include "util/ColorHelper.h"

namespace {

using engine::Color;
using engine::LogLevel;
using host::ColorHelper;

TEST(ColorHelperTest, BytesAreDividedBy255WithoutClamping) {
  EXPECT_EQ(ColorHelper::GetColor(255, 128, 0, 255), (Color{1, 128 / 255.0f, 0, 1}));
  EXPECT_EQ(ColorHelper::GetColor(510, -255, 51, 0), (Color{2, -1, 0.2f, 0}));
}

TEST(ColorHelperTest, HexadecimalTextReadsAsAnHtmlColour) {
  struct Case {
    const char* Text;
    Color Parsed;
  };
  // Short forms double each digit: "F80" reads as FF 88 00, and 0x88 is 136. Without alpha digits
  // the colour is opaque.
  const Case cases[] = {
      {"FF8000", ColorHelper::GetColor(255, 128, 0, 255)},
      {"ff8000", ColorHelper::GetColor(255, 128, 0, 255)},
      {"FF800080", ColorHelper::GetColor(255, 128, 0, 128)},
      {"F80", ColorHelper::GetColor(255, 136, 0, 255)},
      {"F808", ColorHelper::GetColor(255, 136, 0, 136)},
      {"FF80", ColorHelper::GetColor(255, 255, 136, 0)},  // four digits are RGBA
  };
  engine::LogCapture log;
  for (const auto& item : cases) {
    SCOPED_TRACE(item.Text);
    EXPECT_EQ(ColorHelper::GetColor(item.Text), item.Parsed);
  }
  EXPECT_TRUE(log.Entries().empty());
}

TEST(ColorHelperTest, BadTextWarnsThroughTheFacadeAndGivesTheZeroColour) {
  for (const char* text : {"", "#FF8000", "GG0000", "FF800", "FF8000F", " FF8000", "FF8000FF00"}) {
    SCOPED_TRACE(text);
    // A new capture for each text, so one warning is counted per call.
    engine::LogCapture log;
    EXPECT_EQ(ColorHelper::GetColor(text), (Color{0, 0, 0, 0}));
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Count(LogLevel::Warning, "Do not change success"), 1);
  }
  engine::LogCapture log;
  // Silencing affects the log alone; the zero colour still comes back.
  const FacadeSilenced silenced;
  EXPECT_EQ(ColorHelper::GetColor("nope"), (Color{0, 0, 0, 0}));
  EXPECT_TRUE(log.Entries().empty());
}

}  // namespace
