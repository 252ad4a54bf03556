#pragma once
// Text labels laid out with pango: the label's font from the resource store where it names one,
// else the default faces, DejaVu Sans with WenQuanYi Micro Hei for Chinese; wrapped at the
// rectangle's width and placed by the label's alignment. Hinting is off, so that a label looks
// the same at every scale and on every machine with the same fonts.
#include <cairo.h>

#include <map>
#include <optional>
#include <string>

#include "platform/engine/Resources.h"
#include "platform/engine/UiGraphics.h"

typedef struct _PangoFontMap PangoFontMap;
typedef struct _PangoContext PangoContext;

namespace render {

class TextPainter {
 public:
  TextPainter();
  ~TextPainter();
  TextPainter(const TextPainter&) = delete;
  TextPainter& operator=(const TextPainter&) = delete;

  // Draws the label into the rectangle from (0, 0) to (width, height) of the current user space,
  // whose y runs down. A font that cannot be read is told once, with a warning, and draws a
  // placeholder in place of the text.
  void Draw(cairo_t* context, const engine::Text& label, double width, double height);

 private:
  // The family name of the font in the file, added to the faces pango knows; none when it is not a font.
  const std::optional<std::string>& FamilyOf(const engine::Font& font);

  PangoFontMap* _fontMap;
  PangoContext* _context;
  std::map<std::string, std::optional<std::string>> _families;  // by file
};

}  // namespace render
