// gamehost test: every *_test.lua under the content's Game/Tests, each test in a fresh start of
// the game in a process of its own; one line per test, then "N passed, N failed".
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "ChildProcess.h"
#include "Commands.h"
#include "JUnitReport.h"
#include "LuaTestRun.h"
#include "platform/storage/AtomicFile.h"

namespace {

constexpr const char* TestsFolder = "Game/Tests";
constexpr const char* TestSuffix = "_test.lua";

// Relative to the content folder, in path order.
std::vector<std::filesystem::path> FindTestFiles(const std::filesystem::path& content) {
  std::vector<std::filesystem::path> files;
  std::error_code missing;
  // An error, such as a missing folder, ends the walk instead of throwing, so the caller gets an
  // empty list and reports that itself.
  for (std::filesystem::recursive_directory_iterator entry(content / TestsFolder, missing), end;
       !missing && entry != end; entry.increment(missing)) {
    const std::string name = entry->path().filename().string();
    // The name must be longer than the suffix, so a file called just "_test.lua" is not a test
    // file.
    if (entry->is_regular_file() && name.size() > std::string_view(TestSuffix).size() && name.ends_with(TestSuffix))
      files.push_back(std::filesystem::relative(entry->path(), content));
  }
  // Directory iteration has no fixed order; sorting keeps the output the same from run to run.
  std::sort(files.begin(), files.end());
  return files;
}

// A scratch folder for the writable data of every start, removed at the end.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "gamehost-test-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so the pattern must be a writable string, and
    // _path is taken from it only afterwards.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a scratch folder in " + pattern);
    _path = pattern;
  }
  ~ScratchFolder() {
    // With an error code, a failed removal does not throw out of the destructor, which would end
    // the program.
    std::error_code ignored;
    std::filesystem::remove_all(_path, ignored);
  }
  // A copy's destructor would remove the folder while the other object still used it.
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  // Only names a new subfolder, "1" then "2" and so on, and does not create it.
  std::filesystem::path Fresh() { return _path / std::to_string(++_used); }

 private:
  std::filesystem::path _path;
  int _used = 0;
};

std::string FailureOf(const ChildResult& child) {
  if (!child.Value) return "the test's process died (" + child.Death + ")";
  return child.Value->value("error", "");
}

// One child process lists the file's test names, then each test runs in another child; the answers
// come back as JSON. A failure to list becomes a failed result, so it counts in the totals and the
// exit status.
std::vector<TestCaseResult> RunFile(const TestOptions& options, const std::filesystem::path& file,
                                    ScratchFolder& scratch) {
  const std::string fileName = file.generic_string();
  LuaTestSetup setup{options.Content, scratch.Fresh(), options.FrameLimit};
  const ChildResult listing = RunInChild([&] { return nlohmann::json{{"names", ListLuaTests(setup, file)}}; });
  std::vector<TestCaseResult> results;
  if (!listing.Value || !listing.Value->contains("names")) {
    results.push_back({fileName, "(the file)", false, "the file does not load: " + FailureOf(listing), "", 0});
    return results;
  }
  const auto names = (*listing.Value)["names"].get<std::vector<std::string>>();
  // Without this entry an empty file would add nothing to the results and could pass unnoticed.
  if (names.empty()) results.push_back({fileName, "(the file)", false, "the file returns no test functions", "", 0});
  for (const std::string& name : names) {
    // Each test gets its own data folder, so it cannot see what an earlier one wrote. The lambda
    // below captures setup by reference, so this must come before RunInChild.
    setup.Data = scratch.Fresh();
    const auto start = std::chrono::steady_clock::now();
    const ChildResult run = RunInChild([&] {
      const LuaTestOutcome outcome = RunLuaTest(setup, file, name);
      return nlohmann::json{{"passed", outcome.Passed}, {"message", outcome.Message}, {"log", outcome.Log}};
    });
    // Starts as failed; only an answer from the child that says so can make it passed.
    TestCaseResult result{fileName, name, false, "", "", 0};
    // The time includes starting the child and the game, not just the test function.
    result.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (run.Value && run.Value->contains("passed")) {
      result.Passed = (*run.Value)["passed"].get<bool>();
      result.Message = (*run.Value)["message"].get<std::string>();
      result.Log = (*run.Value)["log"].get<std::string>();
    } else {
      result.Message = FailureOf(run);
    }
    results.push_back(std::move(result));
  }
  return results;
}

// The failure's first line; when that names no place in the test file (a script that ran too
// long, a host error), the test file's line nearest the error in the traceback.
std::string Reason(const TestCaseResult& result) {
  const std::string first = result.Message.substr(0, result.Message.find('\n'));
  if (first.starts_with(result.File + ":")) return first;
  // Looks for a traceback line, which starts with a tab. For "too long", then a line with a tab
  // and "Game/Tests/a_test.lua:12: in function", the result is "too long (at
  // Game/Tests/a_test.lua:12)".
  const std::size_t place = result.Message.find("\t" + result.File + ":");
  if (place == std::string::npos) return first;
  // Skips the tab, the file name and its colon, so the next colon found is the one after the line
  // number.
  const std::size_t line = place + 1 + result.File.size() + 1;
  const std::size_t end = result.Message.find(':', line);
  return first + " (at " + result.Message.substr(place + 1, end - place - 1) + ")";
}

void PrintResult(const TestCaseResult& result) {
  if (result.Passed)
    std::printf("PASS %s: %s\n", result.File.c_str(), result.Name.c_str());
  else
    std::printf("FAIL %s: %s: %s\n", result.File.c_str(), result.Name.c_str(), Reason(result).c_str());
  // Flushed so that each line shows at once even when standard output is a pipe or file.
  std::fflush(stdout);
}

}  // namespace

// Returns 0 only when at least one test file was found and no result failed.
int RunTests(const TestOptions& options) {
  const auto files = FindTestFiles(options.Content);
  if (files.empty()) {
    std::fprintf(stderr, "gamehost: no *%s files under %s\n", TestSuffix, (options.Content / TestsFolder).c_str());
    return 1;
  }
  ScratchFolder scratch;
  std::vector<TestCaseResult> results;
  for (const auto& file : files)
    for (TestCaseResult& result : RunFile(options, file, scratch)) {
      // Printed before the move below, which leaves the result's strings unspecified. The lines of
      // one file appear together, once RunFile has finished all its tests.
      PrintResult(result);
      results.push_back(std::move(result));
    }
  const auto failed = std::count_if(results.begin(), results.end(), [](const auto& result) { return !result.Passed; });
  std::printf("%zu passed, %td failed\n", results.size() - static_cast<std::size_t>(failed), failed);
  // Written whether or not tests failed, so the report also covers the failures.
  if (!options.JUnit.empty()) storage::WriteFileAtomically(options.JUnit, JUnitXml(results));
  return failed == 0 ? 0 : 1;
}
