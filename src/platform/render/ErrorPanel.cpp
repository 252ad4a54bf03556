/*
 * Draws a text panel straight into the caller's pixel words, through a cairo surface that borrows
 * them. The measures of the panel follow from the font size, itself a share of the screen's width.
 * pango lays the text out first, because the panel's height is known only once the text is
 * measured; then the background is filled and the text drawn over it.
 */
#include "ErrorPanel.h"

#include <algorithm>
#include <string>

#include "CairoPixels.h"
#include "RenderLibraries.h"

namespace render {
namespace {

// Character height as a share of the screen's width: about fifty characters to a line.
constexpr double FontShare = 1.0 / 34;
constexpr double MaximumHeightShare = 0.5;

struct LayoutRelease {
  void operator()(PangoLayout* layout) const { g_object_unref(layout); }
};
struct DescriptionRelease {
  void operator()(PangoFontDescription* description) const { pango_font_description_free(description); }
};

}  // namespace

void DrawErrorPanel(ScreenPixels& pixels, std::string_view text) {
  LoadRenderLibraries();
  if (pixels.Width == 0 || pixels.Height == 0) return;
  const SurfacePtr surface(cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pixels.Data),
                                                               CAIRO_FORMAT_ARGB32, pixels.Width, pixels.Height,
                                                               pixels.Stride * 4));
  {
    // The context and layout end with this block, so drawing is over before the surface is
    // flushed.
    const ContextPtr context(cairo_create(surface.get()));
    // A width of 1020 gives a font of 30, a margin of 30 and a padding of 22.5, hence a panel 960
    // wide with 915 for the text. Below a width of 204 the floor of 6 takes over.
    const double font = std::max(pixels.Width * FontShare, 6.0);
    const double margin = font, padding = font * 0.75;
    const double width = pixels.Width - 2 * margin;
    const std::unique_ptr<PangoLayout, LayoutRelease> layout(pango_cairo_create_layout(context.get()));
    // As the labels are drawn: no hinting, so the panel looks the same on every machine.
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    pango_cairo_context_set_font_options(pango_layout_get_context(layout.get()), options);
    cairo_font_options_destroy(options);
    const std::unique_ptr<PangoFontDescription, DescriptionRelease> face(
        pango_font_description_from_string("DejaVu Sans Mono"));
    // An absolute size is in pixels rather than points, so no resolution setting changes it. pango
    // counts lengths in units of 1 / PANGO_SCALE.
    pango_font_description_set_absolute_size(face.get(), font * PANGO_SCALE);
    pango_layout_set_font_description(layout.get(), face.get());
    pango_layout_set_width(layout.get(), static_cast<int>((width - 2 * padding) * PANGO_SCALE));
    pango_layout_set_height(layout.get(),
                            static_cast<int>((pixels.Height * MaximumHeightShare - 2 * padding) * PANGO_SCALE));
    // Lines break between words, and inside a word only when it is too long for a line of its own.
    pango_layout_set_wrap(layout.get(), PANGO_WRAP_WORD_CHAR);
    // Works with the height set above: the last line that fits ends in the ellipsis.
    pango_layout_set_ellipsize(layout.get(), PANGO_ELLIPSIZE_END);
    const std::string shown(text);
    pango_layout_set_text(layout.get(), shown.c_str(), static_cast<int>(shown.size()));
    int textWidth = 0, textHeight = 0;
    // Asked for last, since font, width, height, wrapping and text all decide the result.
    pango_layout_get_size(layout.get(), &textWidth, &textHeight);

    const double top = 2 * margin;  // below a phone's notch
    cairo_set_source_rgba(context.get(), 0.42, 0.03, 0.03, 0.92);
    cairo_rectangle(context.get(), margin, top, width, static_cast<double>(textHeight) / PANGO_SCALE + 2 * padding);
    cairo_fill(context.get());
    cairo_set_source_rgb(context.get(), 1, 1, 1);
    cairo_move_to(context.get(), margin + padding, top + padding);
    pango_cairo_show_layout(context.get(), layout.get());
  }
  cairo_surface_flush(surface.get());
}

}  // namespace render
