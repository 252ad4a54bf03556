// A frame of the sample game in a 1080 x 2400 window (the game's update, the screen drawn, the
// picture scaled to the window's size and handed to the display), against the same frame drawn
// into a snapshot's picture: what showing it costs beyond drawing it (target 1.2). And the window's
// frame against the 16.7 ms that a frame at 60 Hz may take, held to 8 ms (a ratio of 0.48), so that
// a frame leaves half its time to a slower machine. The frames are of the tutorial's screen, with the
// instruction budget and the log as the game runs them. It needs a display (Xvfb will do).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "BenchDefaults.h"
#include "app/Composition.h"
#include "app/ErrorScreen.h"
#include "app/WindowPlay.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Scenes.h"
#include "platform/render/ScreenRenderer.h"
#include "platform/window/Window.h"

namespace {

constexpr float FrameTime = 1.0f / 60;
constexpr double FrameBudgetMs = 1000.0 / 60;
constexpr double WholeFrameTargetMs = 8;

std::unique_ptr<engine::Engine> TheSampleGame;
std::unique_ptr<ErrorScreen> Errors;
std::unique_ptr<WindowPlay> Play;
// Kept for the whole run, as a run's snapshots keep theirs: its fonts and sprites stay loaded.
std::unique_ptr<render::ScreenRenderer> SnapshotRenderer;

void StartTheSampleGame(std::unique_ptr<window::Window> window) {
  engine::EngineSettings settings;
  settings.ContentPath = GAMEHOST_SAMPLE_CONTENT;
  settings.PersistentDataPath = std::filesystem::temp_directory_path() / "gamehost-window-bench";
  settings.Screen = {1080, 2400, 400};
  settings.IsEditor = true;
  TheSampleGame = std::make_unique<engine::Engine>(settings);
  host::ComposeHost();
  TheSampleGame->Scenes.LoadScene("Loading");
  Errors = std::make_unique<ErrorScreen>();
  Play = std::make_unique<WindowPlay>(std::move(window), *TheSampleGame, *Errors);
  SnapshotRenderer = std::make_unique<render::ScreenRenderer>();
  for (int frame = 0; frame < 600 && !engine::SceneObject::Find("Game/Canvas/Guide/Circle"); ++frame)
    TheSampleGame->Step(FrameTime);
}

void WindowFrame(benchmark::State& state) {
  for (auto _ : state) {
    Play->TakeInput();
    TheSampleGame->Step(FrameTime);
    Play->ShowFrame();
  }
}

void SnapshotFrame(benchmark::State& state) {
  for (auto _ : state) {
    TheSampleGame->Step(FrameTime);
    benchmark::DoNotOptimize(SnapshotRenderer->Render());
  }
}

}  // namespace

BENCHMARK(WindowFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(SnapshotFrame)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  std::unique_ptr<window::Window> window;
  try {
    window = window::OpenDesktopWindow({1080, 2400}, "gamehost window bench");
  } catch (const window::NoDisplay& error) {
    std::fprintf(stderr, "bench_window: %s\n", error.what());
    return 2;
  }
  StartTheSampleGame(std::move(window));
  const int status = bench::RunBenchmarks(argc, argv, [](const bench::MedianReporter& reporter) {
    bench::PrintRatio(reporter, "WindowFrame", "SnapshotFrame", 1.2);
    if (const double* frame = reporter.Median("WindowFrame"))
      bench::PrintRatioLine("WindowFrame", "60 Hz frame", *frame / FrameBudgetMs, WholeFrameTargetMs / FrameBudgetMs);
  });
  SnapshotRenderer.reset();
  Play.reset();
  Errors.reset();
  TheSampleGame.reset();
  return status;
}
