// Ten thousand running float tweens with an out-quad ease, stepped for one frame, against a
// hand-written loop that computes the same eased values and calls the same setters. Beside the
// ratio it counts the heap allocations of running frames and of remaking finished tweens, which
// reuse the storage of the old ones: both should be none.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

#include "BenchDefaults.h"
#include "platform/tween/TweenManager.h"

namespace {

std::atomic<long> Allocations{0};

}  // namespace

void* operator new(std::size_t size) {
  ++Allocations;
  if (void* memory = std::malloc(size ? size : 1)) return memory;
  throw std::bad_alloc();
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }

namespace {

constexpr int Count = 10'000;
constexpr float Frame = 1.0f / 60;
constexpr float Duration = 1000;  // long enough that no tween ends while it is measured

std::vector<float> Values(Count);

void MakeTweens(tween::TweenManager& tweens) {
  for (int i = 0; i < Count; ++i) {
    float* value = &Values[i];
    tweens.To<float>([value] { return *value; }, [value](float v) { *value = v; }, 100.0f + i, Duration)
        .SetEase(tween::Ease::OutQuad)
        .SetLoops(-1);  // never ends, however many frames the benchmark steps
  }
}

void BM_TweenFrame(benchmark::State& state) {
  tween::TweenManager tweens;
  MakeTweens(tweens);
  tweens.Update(tween::UpdateType::Normal, Frame, Frame);  // every tween has started
  for (auto _ : state) tweens.Update(tween::UpdateType::Normal, Frame, Frame);
  benchmark::DoNotOptimize(Values.data());
}

// What a game would write by hand for the same motion: each tween calls its setter through a
// plain function pointer with the object it sets.
struct HandTween {
  float Start, Change, Elapsed, InverseDuration;
  void (*Setter)(float* target, float value);
  float* Target;
};

void SetValue(float* target, float value) { *target = value; }

void BM_HandWrittenFrame(benchmark::State& state) {
  std::vector<HandTween> tweens;
  tweens.reserve(Count);
  for (int i = 0; i < Count; ++i) {
    float* value = &Values[i];
    tweens.push_back({*value, 100.0f + i - *value, 0, 1 / Duration, &SetValue, value});
  }
  // Through a pointer the compiler cannot see through, as a setter chosen at run time is.
  benchmark::DoNotOptimize(tweens.data());
  for (auto _ : state)
    for (HandTween& tween : tweens) {
      tween.Elapsed += Frame;
      const float t = tween.Elapsed * tween.InverseDuration;
      const float eased = 1 - (1 - t) * (1 - t);
      tween.Setter(tween.Target, tween.Start + tween.Change * eased);
    }
  benchmark::DoNotOptimize(Values.data());
}

BENCHMARK(BM_TweenFrame);
BENCHMARK(BM_HandWrittenFrame);

void ReportAllocations() {
  tween::TweenManager tweens;
  MakeTweens(tweens);
  tweens.Update(tween::UpdateType::Normal, Frame, Frame);
  constexpr int Frames = 100;
  const long beforeFrames = Allocations.load();
  for (int i = 0; i < Frames; ++i) tweens.Update(tween::UpdateType::Normal, Frame, Frame);
  const long frames = Allocations.load() - beforeFrames;
  tweens.Kill({});
  const long beforeRemake = Allocations.load();
  MakeTweens(tweens);
  const long remake = Allocations.load() - beforeRemake;
  std::printf("heap allocations in %d frames of %d running tweens: %ld\n", Frames, Count, frames);
  std::printf("heap allocations to make %d tweens again after killing as many: %ld\n", Count, remake);
}

}  // namespace

int main(int argc, char** argv) {
  return bench::RunBenchmarks(argc, argv, [](const bench::MedianReporter& reporter) {
    bench::PrintRatio(reporter, "BM_TweenFrame", "BM_HandWrittenFrame", 1.3);
    ReportAllocations();
  });
}
