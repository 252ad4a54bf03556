#pragma once
// Text labels laid out with pango: the label's font from the resource store where it names one,
// else the default faces, DejaVu Sans with WenQuanYi Micro Hei for Chinese; wrapped at the
// rectangle's width and placed by the label's alignment. Hinting is off, so that a label looks
// the same at every scale and on every machine with the same fonts.
#include <map>
#include <memory>
#include <string>

#include "RenderLibraries.h"
#include "platform/engine/Resources.h"
#include "platform/engine/UiGraphics.h"

typedef struct _PangoFontMap PangoFontMap;
typedef struct _PangoContext PangoContext;
typedef struct _PangoFontDescription PangoFontDescription;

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
  struct DescriptionRelease {
    void operator()(PangoFontDescription* description) const;
  };
  using Description = std::unique_ptr<PangoFontDescription, DescriptionRelease>;

  // The face in the font's file (family, weight, style), added to the faces pango knows; none
  // when the file is no font.
  const PangoFontDescription* FaceOf(const engine::Font& font);

  PangoFontMap* _fontMap;
  PangoContext* _context;
  std::map<std::string, Description> _faces;  // by file
};

}  // namespace render
