// The definitions as a game developer's editor reads them: the Lua language server checks the
// sample game's sources against freshly written definitions, and a workspace of deliberate
// mistakes, each marked on its line with the check that must flag it.
#include <gmock/gmock.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>

#include "bindings/LuaBindings.h"
#include "bindings/LuaScriptTables.h"
#include "platform/luabridge/Definitions.h"
#include "platform/luabridge/LuaClass.h"
#include "support/TestContent.h"

namespace {

namespace fs = std::filesystem;

// Each finding as "file:line: check".
using Findings = std::set<std::string>;

void WriteText(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// The marks "-- flagged: check" of the Lua files below the folder.
Findings MarkedMistakes(const fs::path& sources) {
  static const std::regex mark(R"(-- flagged: ([a-z-]+)\s*$)");
  Findings marked;
  for (const auto& entry : fs::recursive_directory_iterator(sources)) {
    if (entry.path().extension() != ".lua") continue;
    std::ifstream in(entry.path());
    int number = 0;
    std::smatch match;
    for (std::string line; std::getline(in, line);) {
      ++number;
      if (std::regex_search(line, match, mark))
        marked.insert(fs::relative(entry.path(), sources).string() + ":" + std::to_string(number) + ": " +
                      match[1].str());
    }
  }
  return marked;
}

class LanguageServerTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(GAMEHOST_LUALS_CHECK)) GTEST_SKIP() << "no language server at " << GAMEHOST_LUALS_CHECK;
  }

  // Copies the Lua files below the folder into a workspace whose library is the definitions, and
  // checks it at warning level.
  Findings Check(const fs::path& sources) {
    const fs::path workspace = Content.Root() / "workspace";
    for (const auto& entry : fs::recursive_directory_iterator(sources)) {
      if (entry.path().extension() != ".lua") continue;
      const fs::path copy = workspace / fs::relative(entry.path(), sources);
      fs::create_directories(copy.parent_path());
      fs::copy_file(entry.path(), copy);
    }
    const auto env = host::CreateBoundEnvironment();
    const fs::path definitions = Content.Root() / "host.lua";
    WriteText(definitions, luabridge::WriteDefinitions(env->Classes(), host::ScriptTables(env->Classes())));
    WriteText(workspace / ".luarc.json",
              R"({ "runtime.version": "Lua 5.4", "workspace.library": [")" + definitions.string() + R"("] })");

    const std::string command = std::string("'") + GAMEHOST_LUALS_CHECK + "' '" + workspace.string() + "' 2>&1";
    FILE* server = popen(command.c_str(), "r");
    if (!server) throw std::runtime_error("cannot run " + command);
    std::string output;
    char buffer[4096];
    while (const std::size_t read = std::fread(buffer, 1, sizeof buffer, server)) output.append(buffer, read);
    const int status = pclose(server);
    Output = output;
    // Exit status 2: the server could not check.
    if (!WIFEXITED(status) || WEXITSTATUS(status) > 1) ADD_FAILURE() << "the check did not run:\n" << output;

    static const std::regex finding(R"(^(.+):(\d+):\d+: \w+: .* \(([a-z-]+)\)$)");
    Findings findings;
    std::istringstream lines(output);
    std::smatch match;
    for (std::string line; std::getline(lines, line);)
      if (std::regex_match(line, match, finding))
        findings.insert(match[1].str() + ":" + match[2].str() + ": " + match[3].str());
    return findings;
  }

  TestContent Content;
  std::string Output;
};

TEST_F(LanguageServerTest, TheSampleGameChecksClean) {
  EXPECT_THAT(Check(GAMEHOST_SAMPLE_LUA), testing::IsEmpty()) << Output;
}

TEST_F(LanguageServerTest, EveryDeliberateMistakeIsFlaggedOnItsLineAndNothingElse) {
  const Findings marked = MarkedMistakes(GAMEHOST_LUALS_MISTAKES);
  ASSERT_FALSE(marked.empty());
  EXPECT_EQ(Check(GAMEHOST_LUALS_MISTAKES), marked) << Output;
}

}  // namespace
