/*
 * Writes through the logging facade and reads back what reached the engine log: the text of joined
 * values, the channel for each level, and silence while the facade is off.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <stdexcept>

#include "log/Log.h"
#include "platform/engine/EngineLog.h"
#include "support/LogSwitch.h"

namespace {

using engine::LogLevel;
using host::Log;
using host::LogValue;

TEST(LogTest, ParasJoinsTextFormsWithBareCommas) {
  struct Case {
    std::vector<LogValue> Values;
    std::string Line;
  };
  // A null gives empty text, so two of them leave just the comma. A comma inside a value is not
  // quoted, and an empty list still writes one entry with empty text.
  const std::vector<Case> cases{
      {{"a", 1, "b"}, "a,1,b"},
      {{"only"}, "only"},
      {{nullptr, nullptr}, ","},
      {{"x,y", 2.5, true, false}, "x,y,2.5,True,False"},
      {{-7, 0.1f, 3000000000u}, "-7,0.1,3000000000"},
      {{}, ""},
  };
  for (const auto& item : cases) {
    SCOPED_TRACE(item.Line);
    engine::LogCapture capture;
    Log::LogParas(item.Values);
    ASSERT_EQ(capture.Entries().size(), 1u);
    EXPECT_EQ(capture.Entries()[0].Level, LogLevel::Info);
    EXPECT_EQ(capture.Entries()[0].Text, item.Line);
  }
}

TEST(LogTest, NumbersIgnoreTheProcessLocale) {
  // German number format uses a decimal comma, so 1.5 could come out as 1,5 and look like two
  // values. The locale is put back before the check, so a failure does not affect later tests.
  ASSERT_TRUE(std::setlocale(LC_ALL, "de_DE.UTF-8")) << "scripts/setup installs locales-all for this";
  engine::LogCapture capture;
  Log::LogParas({1.5, 1234567});
  std::setlocale(LC_ALL, "C");
  EXPECT_EQ(capture.Entries().at(0).Text, "1.5,1234567");
}

TEST(LogTest, EachLevelReachesItsChannel) {
  engine::LogCapture capture;
  Log::LogPrint("p");
  Log::LogWarning("w");
  Log::LogError("e");
  Log::LogException(std::runtime_error("boom"));
  EXPECT_EQ(capture.Lines(), (std::vector<std::string>{"[info] p", "[warning] w", "[error] e", "[exception] boom"}));
}

TEST(LogTest, DisabledFacadeWritesNothingAtAnyLevel) {
  EXPECT_TRUE(Log::Enable());
  engine::LogCapture capture;
  const FacadeSilenced silenced;
  Log::LogPrint("p");
  Log::LogWarning("w");
  Log::LogError("e");
  Log::LogException(std::runtime_error("boom"));
  Log::LogParas({"a", "b"});
  // Bypasses the facade; its line proves that the capture was listening all along.
  engine::EngineLog::Info("straight to the engine log");
  EXPECT_EQ(capture.Lines(), (std::vector<std::string>{"[info] straight to the engine log"}));
}

}  // namespace
