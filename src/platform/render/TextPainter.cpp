/*
 * Lays out a label with pango and shows it on a cairo context. Draw picks the font, sets up a
 * layout as wide as the label's box, measures it and places it by the label's anchor. FaceOf
 * registers a font file with fontconfig the first time it is asked for and remembers the result,
 * failures included. The font map and pango context are made once and shared by all labels, so the
 * libraries must be loaded before a TextPainter is constructed.
 */
#include "TextPainter.h"

#include <memory>

#include "SpriteCache.h"
#include "platform/engine/EngineLog.h"

namespace render {
namespace {

constexpr const char* DefaultFaces = "DejaVu Sans, WenQuanYi Micro Hei";

struct ObjectRelease {
  // Called through a function object, so the pointer is read at the moment of release, when it has
  // been filled.
  void operator()(void* object) const { g_object_unref(object); }
};

PangoAlignment HorizontalOf(engine::Text::Anchor anchor) {
  switch (anchor) {
    case engine::Text::Anchor::UpperCenter:
    case engine::Text::Anchor::MiddleCenter:
    case engine::Text::Anchor::LowerCenter: return PANGO_ALIGN_CENTER;
    case engine::Text::Anchor::UpperRight:
    case engine::Text::Anchor::MiddleRight:
    case engine::Text::Anchor::LowerRight: return PANGO_ALIGN_RIGHT;
    // The remaining anchors are the left ones.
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

// The context is created from the font map, so _fontMap has to be initialised first.
TextPainter::TextPainter() : _fontMap(pango_cairo_font_map_new()), _context(pango_font_map_create_context(_fontMap)) {
  cairo_font_options_t* options = cairo_font_options_create();
  // Without hinting, glyph shapes and advances are not snapped to whole pixels, so a label's line
  // breaks do not shift with the scale it is drawn at.
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  pango_cairo_context_set_font_options(_context, options);
  // Pango keeps its own copy of the options, so these can go.
  cairo_font_options_destroy(options);
}

TextPainter::~TextPainter() {
  g_object_unref(_context);
  g_object_unref(_fontMap);
}

void TextPainter::DescriptionRelease::operator()(PangoFontDescription* description) const {
  pango_font_description_free(description);
}

const PangoFontDescription* TextPainter::FaceOf(const engine::Font& font) {
  const std::string file = font.File().string();
  // A stored null is a font that failed before; it is returned without a second warning.
  if (const auto known = _faces.find(file); known != _faces.end()) return known->second.get();
  Description face;
  int faces = 0;
  const auto* name = reinterpret_cast<const FcChar8*>(file.c_str());
  if (!file.empty())
    if (FcPattern* pattern = FcFreeTypeQuery(name, 0, nullptr, &faces)) {
      // The description is made only if fontconfig accepts the file, since pango finds the font by
      // family name and needs it registered.
      if (FcConfigAppFontAddFile(FcConfigGetCurrent(), name))
        face.reset(pango_fc_font_description_from_pattern(pattern, false));
      FcPatternDestroy(pattern);
    }
  // The font map has to be told about the added font, or it may go on using what it looked up
  // earlier.
  if (face)
    pango_fc_font_map_config_changed(PANGO_FC_FONT_MAP(_fontMap));
  else
    engine::EngineLog::Warning("Snapshot: the font \"" + font.Name() +
                               "\" cannot be read; its labels are drawn as placeholders");
  return _faces.emplace(file, std::move(face)).first->second.get();
}

// Expects the origin at the box's top-left corner with y running down. The text is not clipped to
// the box.
void TextPainter::Draw(cairo_t* context, const engine::Text& label, double width, double height) {
  if (label.Content.empty() || label.FontSize <= 0) return;
  Description description(pango_font_description_from_string(DefaultFaces));
  if (label.TextFont) {
    const PangoFontDescription* face = FaceOf(*label.TextFont);
    if (!face) {
      FillPlaceholder(context, 0, 0, width, height);
      return;
    }
    // The font's own face first; the default faces fill in the characters it lacks.
    description.reset(pango_font_description_copy(face));
    const std::string families = std::string(pango_font_description_get_family(face)) + ", " + DefaultFaces;
    pango_font_description_set_family(description.get(), families.c_str());
  }
  // Takes over the context's current matrix, so it comes after the caller's transforms and before
  // the layout is made.
  pango_cairo_update_context(context, _context);
  const std::unique_ptr<PangoLayout, ObjectRelease> layout(pango_layout_new(_context));
  // Pango counts in units of 1 / PANGO_SCALE, which is 1024: a size of 20 becomes 20480.
  pango_font_description_set_absolute_size(description.get(), label.FontSize * PANGO_SCALE);
  pango_layout_set_font_description(layout.get(), description.get());
  pango_layout_set_width(layout.get(), static_cast<int>(width * PANGO_SCALE));
  // Breaks between words, and inside a word only when it is too long for a line.
  pango_layout_set_wrap(layout.get(), PANGO_WRAP_WORD_CHAR);
  pango_layout_set_alignment(layout.get(), HorizontalOf(label.Alignment));
  pango_layout_set_text(layout.get(), label.Content.c_str(), static_cast<int>(label.Content.size()));
  int layoutHeight = 0;
  pango_layout_get_size(layout.get(), nullptr, &layoutHeight);
  // In a box 100 high, a layout of 40960 units is 40 high, so top is 0, 30 or 60 for the upper,
  // middle and lower anchors. Text taller than the box gives a negative top for the middle and
  // lower ones and sticks out above.
  const double top = (height - static_cast<double>(layoutHeight) / PANGO_SCALE) * VerticalOf(label.Alignment);
  cairo_set_source_rgba(context, label.Tint.R, label.Tint.G, label.Tint.B, label.Tint.A);
  cairo_move_to(context, 0, top);
  pango_cairo_show_layout(context, layout.get());
}

}  // namespace render
