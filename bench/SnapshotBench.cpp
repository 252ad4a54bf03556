// A 1080 x 2400 snapshot of the sample game's tutorial screen written as PNG (the lobby with its
// labels, experience bar and buttons, under the spotlight mask round the first level and its
// hint), against a hand-written cairo and pango program that draws the same items into a surface
// of the same size and writes it as PNG. Both sides alternate within one run; at the end both files are compared.
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <pango/pangocairo.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <numbers>
#include <string>

#include "BenchDefaults.h"
#include "app/Composition.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Scenes.h"
#include "platform/render/Picture.h"
#include "platform/render/PictureComparison.h"
#include "platform/render/ScreenRenderer.h"
#include "ui/GuideCircleController.h"

namespace {

namespace fs = std::filesystem;

constexpr int Width = 1080, Height = 2400;
// The canvas is 1080 units wide and scaled to fit the screen's width, y up from its centre.
constexpr double Scale = Width / 1080.0;

std::unique_ptr<engine::Engine> TheSampleGame;
fs::path Scratch;

fs::path HostFile() { return Scratch / "host.png"; }
fs::path HandFile() { return Scratch / "hand.png"; }

void StartTheSampleGame() {
  engine::EngineSettings settings;
  settings.ContentPath = GAMEHOST_SAMPLE_CONTENT;
  settings.PersistentDataPath = Scratch / "data";
  settings.Screen = {Width, Height, 400};
  settings.IsEditor = true;
  TheSampleGame = std::make_unique<engine::Engine>(settings);
  host::ComposeHost();
  TheSampleGame->Scenes.LoadScene("Loading");
  for (int frame = 0; frame < 600 && !engine::SceneObject::Find("Game/Canvas/Guide/Circle"); ++frame)
    TheSampleGame->Step(1.0f / 60.0f);
  for (int frame = 0; frame < 60; ++frame) TheSampleGame->Step(1.0f / 60.0f);
}

void SnapshotTheTutorialScreen(benchmark::State& state) {
  render::ScreenRenderer renderer;
  for (auto _ : state) renderer.Render().WritePng(HostFile());
}

// What a developer who knows the screen writes: the canvas's mapping for each item, one font map
// and one pango context kept across frames, as the renderer keeps them. The spotlight's hole is
// where the game's circle mask has shrunk to, read once from the game.
class HandDrawnScreen {
 public:
  struct Colour {
    double R, G, B, A = 1;
  };
  struct Item {
    double X, Y, Width, Height;
  };

  HandDrawnScreen(Item spotlight)
      : _spotlight(spotlight), _fontMap(pango_cairo_font_map_new()), _pango(pango_font_map_create_context(_fontMap)) {
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(_pango, options);
    cairo_font_options_destroy(options);
  }
  ~HandDrawnScreen() {
    g_object_unref(_pango);
    g_object_unref(_fontMap);
  }
  HandDrawnScreen(const HandDrawnScreen&) = delete;
  HandDrawnScreen& operator=(const HandDrawnScreen&) = delete;

  void Write(const fs::path& file) {
    static constexpr Colour Night{27 / 255.0, 42 / 255.0, 73 / 255.0}, Gold{245 / 255.0, 184 / 255.0, 46 / 255.0},
        White{1, 1, 1}, Green{63 / 255.0, 163 / 255.0, 77 / 255.0}, Blue{46 / 255.0, 123 / 255.0, 214 / 255.0},
        Grey{107 / 255.0, 107 / 255.0, 107 / 255.0};
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, Width, Height);
    cairo_t* context = cairo_create(surface);
    cairo_set_source_rgb(context, Night.R, Night.G, Night.B);
    cairo_paint(context);
    Label(context, {0, 1020, 1000, 120}, 80, "Coin Quest", Gold);
    Label(context, {0, 880, 1000, 90}, 56, "Coins: 200", White);
    Label(context, {-260, 770, 400, 80}, 44, "Level 1", White);
    Fill(context, {220, 770, 440, 50}, {1, 1, 1, 64 / 255.0});
    Label(context, {220, 770, 440, 50}, 32, "EXP 0/30", White);
    for (int level = 1; level <= 5; ++level) {
      const Item button{level % 2 == 1 ? -180.0 : 180.0, 560.0 - (level - 1) * 250, 360, 150};
      Fill(context, button, {Green.R, Green.G, Green.B, level == 1 ? 1 : 0.3});
      const std::string name = "Level " + std::to_string(level) + (level == 1 ? "" : ": locked");
      Label(context, button, 44, name.c_str(), White);
    }
    Fill(context, {-240, -960, 480, 150}, Blue);
    Label(context, {-240, -960, 480, 150}, 38, "Watch a video: +50 coins", White);
    Fill(context, {270, -960, 420, 150}, Grey);
    Label(context, {270, -960, 420, 150}, 44, "Settings", White);
    Spotlight(context);
    Label(context, {0, -640, 1000, 120}, 60, "Tap the first level", Gold);
    cairo_destroy(context);
    cairo_surface_write_to_png(surface, file.c_str());
    cairo_surface_destroy(surface);
  }

 private:
  // Enters the plane of the canvas, in its units, y up from its centre.
  static void EnterCanvas(cairo_t* context) {
    cairo_matrix_t matrix;
    cairo_matrix_init(&matrix, Scale, 0, 0, -Scale, Width / 2.0, Height / 2.0);
    cairo_set_matrix(context, &matrix);
  }

  static void Fill(cairo_t* context, Item item, Colour colour) {
    cairo_save(context);
    EnterCanvas(context);
    cairo_rectangle(context, item.X - item.Width / 2, item.Y - item.Height / 2, item.Width, item.Height);
    cairo_set_source_rgba(context, colour.R, colour.G, colour.B, colour.A);
    cairo_fill(context);
    cairo_restore(context);
  }

  void Label(cairo_t* context, Item box, int size, const char* text, Colour colour) {
    cairo_save(context);
    EnterCanvas(context);
    cairo_translate(context, box.X - box.Width / 2, box.Y + box.Height / 2);
    cairo_scale(context, 1, -1);
    pango_cairo_update_context(context, _pango);
    PangoLayout* layout = pango_layout_new(_pango);
    PangoFontDescription* face = pango_font_description_from_string("DejaVu Sans, WenQuanYi Micro Hei");
    pango_font_description_set_absolute_size(face, size * PANGO_SCALE);
    pango_layout_set_font_description(layout, face);
    pango_font_description_free(face);
    pango_layout_set_width(layout, static_cast<int>(box.Width * PANGO_SCALE));
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    pango_layout_set_alignment(layout, PANGO_ALIGN_CENTER);
    pango_layout_set_text(layout, text, -1);
    int layoutHeight = 0;
    pango_layout_get_size(layout, nullptr, &layoutHeight);
    cairo_set_source_rgba(context, colour.R, colour.G, colour.B, colour.A);
    cairo_move_to(context, 0, (box.Height - static_cast<double>(layoutHeight) / PANGO_SCALE) / 2);
    pango_cairo_show_layout(context, layout);
    g_object_unref(layout);
    cairo_restore(context);
  }

  // The dimmed screen with a round hole around the first level.
  void Spotlight(cairo_t* context) const {
    cairo_save(context);
    EnterCanvas(context);
    cairo_push_group(context);
    cairo_set_source_rgba(context, 0, 0, 0, 176 / 255.0);
    cairo_paint(context);
    cairo_arc(context, _spotlight.X, _spotlight.Y, _spotlight.Width / 2, 0, 2 * std::numbers::pi);
    cairo_set_operator(context, CAIRO_OPERATOR_CLEAR);
    cairo_fill(context);
    cairo_pop_group_to_source(context);
    cairo_paint(context);
    cairo_restore(context);
  }

  Item _spotlight;
  PangoFontMap* _fontMap;
  PangoContext* _pango;
};

// The circle mask's hole, in canvas units: round the first level's button, as wide as the mask
// has shrunk to by now.
HandDrawnScreen::Item TheSpotlight() {
  const auto* mask = engine::SceneObject::Find("Game/Canvas/Guide/Circle");
  const auto* circle = mask ? mask->GetComponent<host::GuideCircleController>() : nullptr;
  const double diameter = circle ? 2.0 * circle->CurrentRadius() : 0;
  return {-180, 560, diameter, diameter};
}

void DrawTheSameByHand(benchmark::State& state) {
  HandDrawnScreen screen(TheSpotlight());
  for (auto _ : state) screen.Write(HandFile());
}

}  // namespace

BENCHMARK(SnapshotTheTutorialScreen)->Unit(benchmark::kMillisecond);
BENCHMARK(DrawTheSameByHand)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  auto arguments = bench::WithDefaultFlags(argc, argv);
  int count = static_cast<int>(arguments.size()) - 1;
  benchmark::Initialize(&count, arguments.data());
  Scratch = fs::temp_directory_path() / ("gamehost-snapshot-bench-" + std::to_string(getpid()));
  fs::create_directories(Scratch);
  StartTheSampleGame();
  bench::MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  bench::PrintRatio(reporter, "SnapshotTheTutorialScreen", "DrawTheSameByHand", 1.2);
  if (fs::exists(HostFile()) && fs::exists(HandFile())) {
    const auto comparison =
        render::ComparePictures(render::Picture::ReadPng(HostFile()), render::Picture::ReadPng(HandFile()), 2);
    std::printf("pixels of the two files that differ by more than 2: %d\n", comparison.DifferingPixels);
  }
  TheSampleGame.reset();
  fs::remove_all(Scratch);
  return 0;
}
