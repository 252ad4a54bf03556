#include "TextPainter.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <memory>

#include "SpriteCache.h"
#include "platform/engine/EngineLog.h"

namespace render {
namespace {

constexpr const char* DefaultFaces = "DejaVu Sans, WenQuanYi Micro Hei";

struct ObjectRelease {
  void operator()(void* object) const { g_object_unref(object); }
};
struct DescriptionRelease {
  void operator()(PangoFontDescription* description) const { pango_font_description_free(description); }
};

PangoAlignment HorizontalOf(engine::Text::Anchor anchor) {
  switch (anchor) {
    case engine::Text::Anchor::UpperCenter:
    case engine::Text::Anchor::MiddleCenter:
    case engine::Text::Anchor::LowerCenter: return PANGO_ALIGN_CENTER;
    case engine::Text::Anchor::UpperRight:
    case engine::Text::Anchor::MiddleRight:
    case engine::Text::Anchor::LowerRight: return PANGO_ALIGN_RIGHT;
    default: return PANGO_ALIGN_LEFT;
  }
}

// 0 at the top, 0.5 in the middle, 1 at the bottom.
double VerticalOf(engine::Text::Anchor anchor) {
  switch (anchor) {
    case engine::Text::Anchor::MiddleLeft:
    case engine::Text::Anchor::MiddleCenter:
    case engine::Text::Anchor::MiddleRight: return 0.5;
    case engine::Text::Anchor::LowerLeft:
    case engine::Text::Anchor::LowerCenter:
    case engine::Text::Anchor::LowerRight: return 1;
    default: return 0;
  }
}

}  // namespace

TextPainter::TextPainter() : _fontMap(pango_cairo_font_map_new()), _context(pango_font_map_create_context(_fontMap)) {
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  pango_cairo_context_set_font_options(_context, options);
  cairo_font_options_destroy(options);
}

TextPainter::~TextPainter() {
  g_object_unref(_context);
  g_object_unref(_fontMap);
}

const std::optional<std::string>& TextPainter::FamilyOf(const engine::Font& font) {
  const std::string file = font.File().string();
  if (const auto known = _families.find(file); known != _families.end()) return known->second;
  std::optional<std::string> family;
  int faces = 0;
  if (!file.empty())
    if (FcPattern* pattern = FcFreeTypeQuery(reinterpret_cast<const FcChar8*>(file.c_str()), 0, nullptr, &faces)) {
      FcChar8* name = nullptr;
      if (FcPatternGetString(pattern, FC_FAMILY, 0, &name) == FcResultMatch &&
          FcConfigAppFontAddFile(FcConfigGetCurrent(), reinterpret_cast<const FcChar8*>(file.c_str())))
        family = reinterpret_cast<const char*>(name);
      FcPatternDestroy(pattern);
    }
  if (family)
    pango_fc_font_map_config_changed(PANGO_FC_FONT_MAP(_fontMap));
  else
    engine::EngineLog::Warning("Snapshot: the font \"" + font.Name() +
                               "\" cannot be read; its labels are drawn as placeholders");
  return _families.emplace(file, std::move(family)).first->second;
}

void TextPainter::Draw(cairo_t* context, const engine::Text& label, double width, double height) {
  if (label.Content.empty() || label.FontSize <= 0) return;
  std::string faces = DefaultFaces;
  if (label.TextFont) {
    const std::optional<std::string>& family = FamilyOf(*label.TextFont);
    if (!family) {
      FillPlaceholder(context, 0, 0, width, height);
      return;
    }
    faces = *family + ", " + faces;
  }
  pango_cairo_update_context(context, _context);
  const std::unique_ptr<PangoLayout, ObjectRelease> layout(pango_layout_new(_context));
  const std::unique_ptr<PangoFontDescription, DescriptionRelease> description(
      pango_font_description_from_string(faces.c_str()));
  pango_font_description_set_absolute_size(description.get(), label.FontSize * PANGO_SCALE);
  pango_layout_set_font_description(layout.get(), description.get());
  pango_layout_set_width(layout.get(), static_cast<int>(width * PANGO_SCALE));
  pango_layout_set_wrap(layout.get(), PANGO_WRAP_WORD_CHAR);
  pango_layout_set_alignment(layout.get(), HorizontalOf(label.Alignment));
  pango_layout_set_text(layout.get(), label.Content.c_str(), static_cast<int>(label.Content.size()));
  int layoutHeight = 0;
  pango_layout_get_size(layout.get(), nullptr, &layoutHeight);
  const double top = (height - static_cast<double>(layoutHeight) / PANGO_SCALE) * VerticalOf(label.Alignment);
  cairo_set_source_rgba(context, label.Tint.R, label.Tint.G, label.Tint.B, label.Tint.A);
  cairo_move_to(context, 0, top);
  pango_cairo_show_layout(context, layout.get());
}

}  // namespace render
