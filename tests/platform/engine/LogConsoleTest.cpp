/*
 * Checks how a log console component collects lines from EngineLog and how PlainLogText makes
 * outside text readable as one entry. The fixture starts the engine before a test body, since the
 * consoles hang on scene objects; messages then go through the static EngineLog calls and are read
 * back from the console's own entries. PlainLogText is a pure function here and is tested without
 * the engine.
 */
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "platform/engine/EngineLog.h"
#include "platform/engine/LogConsole.h"
#include "platform/engine/SceneObject.h"
#include "support/TestContent.h"

namespace {

using engine::EngineLog;
using engine::LogConsole;
using engine::LogLevel;
using engine::SceneObject;
using testing::ElementsAre;

std::vector<std::string> TextsOf(const LogConsole& console) {
  std::vector<std::string> texts;
  for (const auto& entry : console.Entries()) texts.push_back(entry.Text);
  return texts;
}

class LogConsoleTest : public EngineTest {
 protected:
  void SetUp() override { StartEngine(); }
};

// The console stays attached while its object is inactive, so the line logged in between is lost
// for good and does not turn up on reactivation.
TEST_F(LogConsoleTest, TheConsoleKeepsEntriesOnlyWhileItsObjectIsActive) {
  auto& console = SceneObject::Create("Reporter").AddComponent<LogConsole>();
  EngineLog::Info("one");
  console.Owner().SetActive(false);
  EngineLog::Warning("while hidden");
  console.Owner().SetActive(true);
  EngineLog::Error("two");
  EXPECT_THAT(TextsOf(console), ElementsAre("one", "two"));
  EXPECT_EQ(console.Entries().back().Level, LogLevel::Error);
}

TEST_F(LogConsoleTest, TheConsoleDropsTheOldestEntriesBeyondItsCapacity) {
  auto& console = SceneObject::Create("Reporter").AddComponent<LogConsole>();
  for (std::size_t line = 0; line < LogConsole::Capacity + 10; ++line) EngineLog::Info("line " + std::to_string(line));
  ASSERT_EQ(console.Entries().size(), LogConsole::Capacity);
  EXPECT_EQ(console.Entries().front().Text, "line 10");
  EXPECT_EQ(console.Entries().back().Text, "line " + std::to_string(LogConsole::Capacity + 9));
}

TEST_F(LogConsoleTest, ADestroyedConsoleStopsListening) {
  auto& console = SceneObject::Create("Reporter").AddComponent<LogConsole>();
  SceneObject::Destroy(console.Owner());
  // A frame passes before the next message, so the console only has to be gone by then. Its
  // reference must not be used from here on, which is why the check reads Log instead.
  StepFrames(1);
  EngineLog::Info("after the console");
  EXPECT_TRUE(Log.Contains(LogLevel::Info, "after the console"));
}

TEST(PlainLogTextTest, TextFromOutsideReadsAsOneEntryAndATracebackKeepsItsLines) {
  // Control characters become visible escapes, so a line break cannot start a forged entry; only
  // text with a "stack traceback:" line keeps its breaks. The nul case passes its length, 8,
  // because a plain literal would end at the nul. The c1 literal is split because "\x9b2" would be
  // read as one longer hex escape.
  const std::pair<std::string, std::string> cases[] = {
      {"plain text, tabs\tand UTF-8: 中文 é", "plain text, tabs\tand UTF-8: 中文 é"},
      {"no fill\n[info] Received 3 reward", "no fill\\n[info] Received 3 reward"},
      {"carriage\r[info] forged", "carriage\\x0d[info] forged"},
      {"\x1b[2Jcleared", "\\x1b[2Jcleared"},
      {std::string("nul\0byte", 8), "nul\\x00byte"},
      {"del\x7f", "del\\x7f"},
      {"c1 \xc2\x9b"
       "2J",
       "c1 \\xc2\\x9b2J"},
      {"\xc2\xa0no-break space", "\xc2\xa0no-break space"},
      {"test:1: boom\nstack traceback:\n\t[C]: in ?\n\ttest:1: in main chunk",
       "test:1: boom\nstack traceback:\n\t[C]: in ?\n\ttest:1: in main chunk"},
      {"ends in a break\n", "ends in a break\\n"},
      {"\x01\n\xc2\x85\x02", "\\x01\\n\\xc2\\x85\\x02"},
      {"ends in a lead byte \xc2", "ends in a lead byte \xc2"},
  };
  for (const auto& [text, plain] : cases) EXPECT_EQ(engine::PlainLogText(text), plain) << text;
}

}  // namespace
