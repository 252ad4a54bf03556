#pragma once
// What every Google Benchmark program here shares: defaults that the command line overrides, and
// the ratio lines printed after the table from the medians of the repetitions.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace bench {

// Repetitions of every benchmark, interleaved in random order so that both sides of a ratio see
// the same moments of a busy machine; only the aggregates are shown. Flags given on the command
// line come later and win.
inline std::vector<char*> WithDefaultFlags(int argc, char** argv) {
  static char repetitions[] = "--benchmark_repetitions=5";
  static char interleaving[] = "--benchmark_enable_random_interleaving=true";
  static char aggregates[] = "--benchmark_report_aggregates_only=true";
  std::vector<char*> arguments{argv[0], repetitions, interleaving, aggregates};
  arguments.insert(arguments.end(), argv + 1, argv + argc);
  arguments.push_back(nullptr);
  return arguments;
}

// Keeps each benchmark's median time per iteration for the ratio lines.
class MedianReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const auto& run : runs) {
      const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
      if (single || (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median"))
        _medians[run.run_name.function_name + (run.run_name.args.empty() ? "" : "/" + run.run_name.args)] =
            run.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }

  // By the benchmark's name and arguments ("BM_Frame/1000"); none when it did not run (a filter
  // left it out).
  const double* Median(const std::string& name) const {
    const auto found = _medians.find(name);
    return found == _medians.end() ? nullptr : &found->second;
  }

 private:
  std::map<std::string, double> _medians;
};

inline void PrintRatioLine(const std::string& measured, const std::string& limit, double ratio, double target) {
  std::printf("%s / %s = %.3f (target <= %.2f) %s\n", measured.c_str(), limit.c_str(), ratio, target,
              ratio <= target ? "met" : "MISSED");
}

inline void PrintRatio(const MedianReporter& reporter, const std::string& measured, const std::string& limit,
                       double target) {
  const double* a = reporter.Median(measured);
  const double* b = reporter.Median(limit);
  if (a && b) PrintRatioLine(measured, limit, *a / *b, target);
}

// The whole of a program's main: its benchmarks under the default flags, then its ratio lines,
// which report prints from the medians.
template <class Report>
int RunBenchmarks(int argc, char** argv, Report report) {
  auto arguments = WithDefaultFlags(argc, argv);
  int count = static_cast<int>(arguments.size()) - 1;
  benchmark::Initialize(&count, arguments.data());
  MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  report(reporter);
  benchmark::Shutdown();
  return 0;
}

}  // namespace bench
