/*
 * Checks that number texts made or read by the string, time and random helpers keep the decimal
 * point while the process runs under a German locale. The locale is set first, then the cases run
 * one by one against fixed expectations.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <functional>
#include <string>
#include <vector>

#include "support/ProcessLocale.h"
#include "support/TestContent.h"
#include "util/RandomHelper.h"
#include "util/StringHelper.h"
#include "util/TimeHelper.h"

namespace {

using host::StringHelper;

class LocaleTest : public EngineTest {
 protected:
  void SetUp() override { StartEngine(); }
};

TEST_F(LocaleTest, NumberTextsIgnoreACommaDecimalProcessLocale) {
  const ProcessLocale german("de_DE.UTF-8");
  if (!german.Set()) GTEST_SKIP() << "the locale de_DE.UTF-8 is not installed";
  // With a point as separator the cases would pass without proving anything.
  ASSERT_STREQ(std::localeconv()->decimal_point, ",") << "the locale must really use a comma";

  const std::vector<std::string> weightItems{"a", "b"};
  const std::vector<int> weights{1, 3};
  struct Case {
    const char* Name;
    std::function<std::string()> Text;
    std::string Expected;
  };
  // 90061 seconds are 1 day, 1 hour, 1 minute and 1 second. Weights 1 and 3 give 1/4 and 3/4.
  // Reading "0.25" by a comma locale would stop after the first 0 and give 0 instead of 250.
  const Case cases[] = {
      {"money", [] { return StringHelper::DollarFormat(1234567.5, false); }, "1,234,567.50"},
      {"money without points", [] { return StringHelper::DollarFormat(1234, true); }, "1,234"},
      {"ratio", [] { return StringHelper::GetRatio(0.12345f, "f5"); }, "12.34500%"},
      {"short form", [] { return StringHelper::GetShortForNumber(1500, "f1"); }, "1.0K"},
      {"time span", [] { return host::TimeHelper::GetTimeSpanFormat(90061); }, "1.01:01:01"},
      {"weight report", [&] { return host::RandomHelper::Weight<std::string>(weights, weightItems).ShowPercentage(); },
       "aprobability:25.00000%weight:1\r\nbprobability:75.00000%weight:3\r\n"},
      {"weight from text",
       [] { return std::to_string(host::RandomHelper::Weight<int>::GetWeightByDoubleString("0.25", 1000)); }, "250"},
  };
  for (const auto& item : cases) {
    SCOPED_TRACE(item.Name);
    EXPECT_EQ(item.Text(), item.Expected);
  }
}

}  // namespace
