// The cost of a scene change per destroyed top-level object, with ten times as many objects
// against a tenth: a teardown linear in the number of objects costs the same per object.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "BenchDefaults.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"

namespace {

void BM_SceneChangePerObject(benchmark::State& state) {
  engine::Engine engine{engine::EngineSettings{}};
  const auto count = static_cast<int>(state.range(0));
  for (auto _ : state) {
    for (int i = 0; i < count; ++i) engine::SceneObject::Create("Object");
    const auto start = std::chrono::steady_clock::now();
    engine.DestroySceneObjects();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    state.SetIterationTime(took.count() / count);
  }
}
BENCHMARK(BM_SceneChangePerObject)->Arg(20'000)->Arg(200'000)->UseManualTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  return bench::RunBenchmarks(argc, argv, [](const bench::MedianReporter& reporter) {
    bench::PrintRatio(reporter, "BM_SceneChangePerObject/200000", "BM_SceneChangePerObject/20000", 1.2);
  });
}
