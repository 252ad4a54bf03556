/*
 * Checks the two shapes FormatLogLine gives a log entry, both of them a single physical line. The
 * plain shape escapes line breaks in the text, while the JSON shape carries level, frame, time and
 * text as keys and moves a Lua traceback into a key of its own.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/engine/EngineLog.h"

namespace {

using engine::FormatLogLine;
using engine::LogEntry;
using engine::LogFormat;
using engine::LogLevel;

TEST(LogFormatTest, APlainLineIsTheLevelAndTheTextOnOneLine) {
  // The frame 7 and the time 0.5 are passed but do not show in the plain shape.
  EXPECT_EQ(FormatLogLine(LogFormat::Plain, {LogLevel::Warning, "two\nlines"}, 7, 0.5), "[warning] two\\nlines");
}

TEST(LogFormatTest, AJsonLineIsOneRecordWithTheTracebackApart) {
  struct Case {
    std::string Text;
    std::string ExpectedText;
    nlohmann::json ExpectedTraceback;
  };
  // A null traceback stands for a record without one. The header line "stack traceback:" itself
  // goes into neither part, and it counts only after a line end. The byte \xff is not valid UTF-8
  // and comes out as U+FFFD.
  const std::vector<Case> cases{
      {"plain", "plain", nullptr},
      {"first\nsecond", "first\nsecond", nullptr},
      {"main.lua:3: boom\nstack traceback:\n\t[C]: in ?", "main.lua:3: boom", "\t[C]: in ?"},
      {"stack traceback: is only a header after a line end", "stack traceback: is only a header after a line end",
       nullptr},
      {"bad \xff byte", "bad \xef\xbf\xbd byte", nullptr},
  };
  for (const Case& item : cases) {
    SCOPED_TRACE(item.Text);
    const std::string line = FormatLogLine(LogFormat::Json, {LogLevel::Exception, item.Text}, 12, 0.25);
    EXPECT_EQ(line.find('\n'), std::string::npos);
    const auto record = nlohmann::json::parse(line);
    EXPECT_EQ(record["level"], "exception");
    EXPECT_EQ(record["frame"], 12);
    EXPECT_EQ(record["time"], 0.25);
    EXPECT_EQ(record["text"], item.ExpectedText);
    // A default json value is null, so a record lacking the key compares equal to the nullptr in
    // the table.
    EXPECT_EQ(record.contains("traceback") ? record["traceback"] : nlohmann::json(), item.ExpectedTraceback);
  }
}

}  // namespace
