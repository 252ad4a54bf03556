#pragma once
// Keeps the median time of each benchmark so that a program can print, after the table, the
// ratios it is held to: "A / B = r (target <= t) met" or "... MISSED".
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const auto& run : runs)
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
        Times[run.run_name.function_name + (run.run_name.args.empty() ? "" : "/" + run.run_name.args)] =
            run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> Times;
};

inline void PrintRatio(const RatioReporter& reporter, const std::string& measured, const std::string& limit,
                       double target) {
  const auto a = reporter.Times.find(measured);
  const auto b = reporter.Times.find(limit);
  if (a == reporter.Times.end() || b == reporter.Times.end()) return;
  const double ratio = a->second / b->second;
  std::printf("%s / %s = %.3f (target <= %.2f) %s\n", measured.c_str(), limit.c_str(), ratio, target,
              ratio <= target ? "met" : "MISSED");
}
