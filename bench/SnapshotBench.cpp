// A 1080 x 2400 snapshot of the sample game's tutorial screen written as PNG (the canvas with its
// spotlight mask, the title in Chinese and Latin, the play button and its label), against a
// hand-written cairo and pango program that draws the same items into a surface of the same size
// and writes it as PNG. Both sides alternate within one run; at the end both files are compared.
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

namespace {

namespace fs = std::filesystem;

constexpr int Width = 1080, Height = 2400;
// The canvas is 486 units wide and scaled to fit the screen's width, y up from its centre.
constexpr double Scale = Width / 486.0;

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
// and one pango context kept across frames, as the renderer keeps them.
class HandDrawnScreen {
 public:
  HandDrawnScreen()
      : _coin(LoadSprite("Coin.png")),
        _hero(LoadSprite("Hero.png")),
        _fontMap(pango_cairo_font_map_new()),
        _pango(pango_font_map_create_context(_fontMap)) {
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(_pango, options);
    cairo_font_options_destroy(options);
  }
  ~HandDrawnScreen() {
    cairo_surface_destroy(_coin);
    cairo_surface_destroy(_hero);
    g_object_unref(_pango);
    g_object_unref(_fontMap);
  }
  HandDrawnScreen(const HandDrawnScreen&) = delete;
  HandDrawnScreen& operator=(const HandDrawnScreen&) = delete;

  void Write(const fs::path& file) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, Width, Height);
    cairo_t* context = cairo_create(surface);
    World(context);
    Label(context, 266.667, {-243, -160, 486, 160}, 48, "金币大冒险\nCoin Quest");
    Button(context);
    Label(context, 1644.44, {-100, -50, 200, 100}, 40, "开始");
    Spotlight(context);
    cairo_destroy(context);
    cairo_surface_write_to_png(surface, file.c_str());
    cairo_surface_destroy(surface);
  }

 private:
  struct Box {
    double X, Y, Width, Height;
  };

  static cairo_surface_t* LoadSprite(const char* name) {
    return cairo_image_surface_create_from_png(
        (fs::path(GAMEHOST_SAMPLE_CONTENT) / "Game/Resources/Sprite" / name).c_str());
  }

  // The sky, the ground, and the coin and the hero standing on it, in pixels of the screen.
  void World(cairo_t* context) const {
    cairo_set_source_rgb(context, 47 / 255.0, 111 / 255.0, 168 / 255.0);
    cairo_paint(context);
    cairo_rectangle(context, -145.714, 1680, 4 * 342.857, 4 * 205.714);
    cairo_set_source_rgb(context, 76 / 255.0, 154 / 255.0, 63 / 255.0);
    cairo_fill(context);
    Sprite(context, _coin, 927.429, 1570.17);
    Sprite(context, _hero, 492.286, 1512);
  }

  static void Sprite(cairo_t* context, cairo_surface_t* sprite, double x, double y) {
    constexpr double PixelScale = 1.71429;
    cairo_save(context);
    cairo_translate(context, x, y);
    cairo_scale(context, PixelScale, PixelScale);
    cairo_rectangle(context, 0, 0, cairo_image_surface_get_width(sprite), cairo_image_surface_get_height(sprite));
    cairo_set_source_surface(context, sprite, 0, 0);
    cairo_pattern_set_extend(cairo_get_source(context), CAIRO_EXTEND_PAD);
    cairo_fill(context);
    cairo_restore(context);
  }

  // Enters the plane of an item centred at that height of the screen, in canvas units, y up.
  static void EnterCanvas(cairo_t* context, double centreY) {
    cairo_matrix_t matrix;
    cairo_matrix_init(&matrix, Scale, 0, 0, -Scale, Width / 2.0, centreY);
    cairo_set_matrix(context, &matrix);
  }

  void Label(cairo_t* context, double centreY, Box box, int size, const char* text) {
    cairo_save(context);
    EnterCanvas(context, centreY);
    cairo_translate(context, box.X, box.Y + box.Height);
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
    cairo_set_source_rgb(context, 1, 1, 1);
    cairo_move_to(context, 0, (box.Height - static_cast<double>(layoutHeight) / PANGO_SCALE) / 2);
    pango_cairo_show_layout(context, layout);
    g_object_unref(layout);
    cairo_restore(context);
  }

  static void Button(cairo_t* context) {
    cairo_save(context);
    EnterCanvas(context, 1644.44);
    cairo_rectangle(context, -100, -50, 200, 100);
    cairo_set_source_rgb(context, 63 / 255.0, 163 / 255.0, 77 / 255.0);
    cairo_fill(context);
    cairo_restore(context);
  }

  // The dimmed screen with a round hole around the play button.
  static void Spotlight(cairo_t* context) {
    cairo_save(context);
    EnterCanvas(context, 1200);
    cairo_rectangle(context, -243, -540, 486, 1080);
    cairo_clip(context);
    cairo_push_group(context);
    cairo_set_source_rgba(context, 0, 0, 0, 176 / 255.0);
    cairo_paint(context);
    cairo_arc(context, 0, -200, 111.804, 0, 2 * std::numbers::pi);
    cairo_set_operator(context, CAIRO_OPERATOR_CLEAR);
    cairo_fill(context);
    cairo_pop_group_to_source(context);
    cairo_paint(context);
    cairo_restore(context);
  }

  cairo_surface_t* _coin;
  cairo_surface_t* _hero;
  PangoFontMap* _fontMap;
  PangoContext* _pango;
};

void DrawTheSameByHand(benchmark::State& state) {
  HandDrawnScreen screen;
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
