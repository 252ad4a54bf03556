#pragma once
// The results of the Lua tests as JUnit XML, as CI servers read it: one test suite per test
// file, one test case per test, a failure with its message, and the run's log as its output.
#include <filesystem>
#include <string>
#include <vector>

struct TestCaseResult {
  std::string File;  // relative to the content folder
  std::string Name;
  bool Passed = false;
  std::string Message;  // why it failed
  std::string Log;
  double Seconds = 0;
};

std::string JUnitXml(const std::vector<TestCaseResult>& results);
