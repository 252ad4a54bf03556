// Rendering a 1080 x 2400 snapshot of the sample game's UI (the tutorial's canvas with its
// spotlight mask, labels in Latin and Chinese), against the floor: the same library filling a
// surface of the same size once. Both sides alternate within one run.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "BenchDefaults.h"
#include "app/Composition.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Scenes.h"
#include "platform/render/ScreenRenderer.h"

namespace {

// Global because the benchmark functions receive nothing but their state. The scene they draw
// lives in this engine, so it has to stay alive until the benchmarks have run.
std::unique_ptr<engine::Engine> TheSampleGame;

void StartTheSampleGame() {
  engine::EngineSettings settings;
  settings.ContentPath = GAMEHOST_SAMPLE_CONTENT;
  settings.PersistentDataPath = std::filesystem::temp_directory_path() / "gamehost-snapshot-bench";
  settings.Screen = {1080, 2400, 400};
  settings.IsEditor = true;
  TheSampleGame = std::make_unique<engine::Engine>(settings);
  host::ComposeHost();
  TheSampleGame->Scenes.LoadScene("Loading");
  // Steps in game time until the mask object exists, and gives up after 600 frames, which is 10 s
  // at 60 frames a second.
  for (int frame = 0; frame < 600 && !engine::SceneObject::Find("Game/Canvas/Guide/Mask"); ++frame)
    TheSampleGame->Step(1.0f / 60.0f);
  // Sixty more frames let one further second of game time pass before anything is measured.
  for (int frame = 0; frame < 60; ++frame) TheSampleGame->Step(1.0f / 60.0f);
}

// The renderer is built outside the loop, so its construction is not timed. No frame is stepped
// between iterations, so game time stands still while they run.
void RenderTheSampleUi(benchmark::State& state) {
  render::ScreenRenderer renderer;
  for (auto _ : state) benchmark::DoNotOptimize(renderer.Render());
}

void FillTheSurfaceOnce(benchmark::State& state) {
  for (auto _ : state) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1080, 2400);
    cairo_t* context = cairo_create(surface);
    cairo_set_source_rgb(context, 0, 0, 0);
    cairo_paint(context);
    cairo_destroy(context);
    // Cairo requires a flush before the pixels of a surface are read directly.
    cairo_surface_flush(surface);
    benchmark::DoNotOptimize(cairo_image_surface_get_data(surface));
    cairo_surface_destroy(surface);
  }
}

}  // namespace

BENCHMARK(RenderTheSampleUi)->Unit(benchmark::kMillisecond);
BENCHMARK(FillTheSurfaceOnce)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  auto arguments = bench::WithDefaultFlags(argc, argv);
  // The count leaves out the last element: a vector of 4 gives 3.
  int count = static_cast<int>(arguments.size()) - 1;
  benchmark::Initialize(&count, arguments.data());
  // Started only after the flags are read, and before the run, because RenderTheSampleUi needs a
  // loaded scene.
  StartTheSampleGame();
  bench::MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  bench::PrintRatio(reporter, "RenderTheSampleUi", "FillTheSurfaceOnce", 40);
  TheSampleGame.reset();
  return 0;
}
