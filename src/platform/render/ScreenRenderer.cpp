/*
 * Draws the running engine's screen with cairo: black first, then the world, then the canvases in
 * their draw order. Render and RenderInto differ only in who owns the pixels, and both go through
 * Draw. For each frame a FrameDrawing walks the canvases and picks a method by the behaviour's
 * type; that method saves the context, enters the element's local plane, draws in local units and
 * restores. The sprite, text and world helpers outlive the frame and are shared by the next.
 */
#include "ScreenRenderer.h"

#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>

#include "CairoPixels.h"
#include "RenderLibraries.h"
#include "SpriteCache.h"
#include "TextPainter.h"
#include "WorldPainter.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/Ui.h"
#include "platform/engine/UiGraphics.h"

namespace render {

// World is built from a reference to Sprites, so Sprites must stay declared before it: members are
// constructed in this order and destroyed in reverse.
struct ScreenRenderer::Caches {
  SpriteCache Sprites;
  TextPainter Text;
  WorldPainter World{Sprites};
};

namespace {

// No shader runs here. These names only mark an image as a spotlight and choose the shape of its
// hole.
constexpr const char* CircleShader = "UI/GuideCircle";
constexpr const char* RectangleShader = "UI/GuideRect";

// One frame of drawing: the surface, and how the canvas being drawn maps to it.
class FrameDrawing {
 public:
  FrameDrawing(cairo_t* context, SpriteCache& sprites, TextPainter& text, int screenHeight)
      : _context(context), _sprites(sprites), _text(text), _screenHeight(screenHeight) {}

  void DrawCanvas(const engine::Canvas& canvas) {
    // Set before anything is drawn, since EnterLocalSpace takes the camera from it and
    // CutSpotlight its plane.
    _canvas = &canvas;
    for (engine::Behaviour* behaviour : canvas.DrawnBehaviours()) {
      const engine::RectTransform* rect = behaviour->Owner().GetRectTransform();
      if (!rect) continue;
      // The first type that matches wins, and a behaviour of none of the three draws nothing.
      if (const auto* image = dynamic_cast<const engine::Image*>(behaviour))
        DrawImage(*image, *rect);
      else if (const auto* label = dynamic_cast<const engine::Text*>(behaviour))
        DrawLabel(*label, *rect);
      else if (const auto* slider = dynamic_cast<const engine::Slider*>(behaviour))
        DrawSlider(*slider, *rect);
    }
  }

 private:
  // Maps the transform's local plane, y up, onto the surface's pixels, y down from the top. False
  // when that plane is seen edge on or is out of reach (a scale of 0, a point at infinity).
  bool EnterLocalSpace(const engine::Transform& transform) {
    const engine::Camera* camera = _canvas->WorldCamera();
    const auto onSurface = [&](float x, float y) {
      const engine::Vector2 point = engine::UiSpace::WorldToScreenPoint(camera, transform.TransformPoint({x, y, 0}));
      return engine::Vector2{point.X, static_cast<float>(_screenHeight) - point.Y};
    };
    // Three projected points fix the whole affine map: the origin gives the offset, the unit steps
    // right and up the two columns. With the origin at (100, 700), right at (102, 700) and up at
    // (100, 698), the local point (10, 5) lands at (120, 690).
    const engine::Vector2 origin = onSurface(0, 0), right = onSurface(1, 0), up = onSurface(0, 1);
    cairo_matrix_t matrix;
    cairo_matrix_init(&matrix, right.X - origin.X, right.Y - origin.Y, up.X - origin.X, up.Y - origin.Y, origin.X,
                      origin.Y);
    // Inverted as a copy, because cairo overwrites its argument. The test comes before
    // cairo_set_matrix, since a matrix without an inverse would put the context into an error
    // state that lasts and stops all later drawing.
    cairo_matrix_t inverse = matrix;
    if (cairo_matrix_invert(&inverse) != CAIRO_STATUS_SUCCESS) return false;
    // Replaces the current matrix instead of adding to it, so callers save the context before and
    // restore it after.
    cairo_set_matrix(_context, &matrix);
    return true;
  }

  void DrawImage(const engine::Image& image, const engine::RectTransform& transform) {
    const engine::Rect rect = transform.GetRect();
    // Restored below whether or not the plane could be entered; this also removes the clip, which
    // would otherwise cut off the elements drawn next.
    cairo_save(_context);
    if (EnterLocalSpace(transform)) {
      cairo_rectangle(_context, rect.X, rect.Y, rect.Width, rect.Height);
      cairo_clip(_context);
      const bool spotlight = image.ImageMaterial && IsSpotlight(image.ImageMaterial->Shader);
      // The image goes into a group of its own, so the hole is cleared from the image alone and
      // shows what was drawn beneath it. Without the group the clearing would go through to the
      // screen's own pixels.
      if (spotlight) cairo_push_group(_context);
      FillImage(image, rect);
      if (spotlight) {
        CutSpotlight(*image.ImageMaterial);
        cairo_pop_group_to_source(_context);
        cairo_paint(_context);
      }
    }
    cairo_restore(_context);
  }

  void FillImage(const engine::Image& image, const engine::Rect& rect) {
    const engine::Color& tint = image.Tint;
    // Null has two meanings, told apart below: an image without a source is a plain rectangle of
    // its tint, while a source that yields no sprite gets the placeholder.
    cairo_surface_t* sprite = image.SourceImage ? _sprites.Find(*image.SourceImage) : nullptr;
    if (image.SourceImage && !sprite) {
      // The rectangle's plane has y up; the chequer only needs to cover it.
      FillPlaceholder(_context, rect.X, rect.Y, rect.Width, rect.Height);
      return;
    }
    if (!sprite) {
      cairo_set_source_rgba(_context, tint.R, tint.G, tint.B, tint.A);
      cairo_paint(_context);
      return;
    }
    // The sprite is stretched over the rectangle, its top row at the rectangle's top edge.
    const SurfacePtr tinted = Tinted(sprite, tint);
    cairo_translate(_context, rect.X, rect.Y + rect.Height);
    // The negative height turns the sprite's downward rows into the upward plane. A 64 x 32 sprite
    // in a 128 x 64 rectangle is scaled by 2 and -2, so its row 0 lies at rect.Y + 64 and its
    // lower edge at rect.Y.
    cairo_scale(_context, rect.Width / cairo_image_surface_get_width(sprite),
                -rect.Height / cairo_image_surface_get_height(sprite));
    cairo_set_source_surface(_context, tinted.get(), 0, 0);
    // Padded, so the sprite's edge pixels are not blended with the nothing beyond them.
    cairo_pattern_set_extend(cairo_get_source(_context), CAIRO_EXTEND_PAD);
    cairo_paint(_context);
  }

  static bool IsSpotlight(const std::string& shader) { return shader == CircleShader || shader == RectangleShader; }

  // Clears the hole from what the image drew, in the canvas's own plane and units.
  void CutSpotlight(const engine::Material& material) {
    const engine::Vector4 centre = material.GetVector("_Center");
    cairo_save(_context);
    if (EnterLocalSpace(_canvas->Owner().GetTransform())) {
      if (material.Shader == CircleShader) {
        const float radius = material.GetFloat("_Slider");
        // A radius of 0 or less leaves the path empty, so the fill below clears nothing and the
        // image stays whole.
        if (radius > 0) cairo_arc(_context, centre.X, centre.Y, radius, 0, 2 * std::numbers::pi);
      } else {
        const float halfWidth = material.GetFloat("_SliderX"), halfHeight = material.GetFloat("_SliderY");
        if (halfWidth > 0 && halfHeight > 0)
          cairo_rectangle(_context, centre.X - halfWidth, centre.Y - halfHeight, 2 * halfWidth, 2 * halfHeight);
      }
      // Clearing ignores the source colour and empties the pixels inside the path. The restore
      // below brings the former operator back, so the group is painted normally.
      cairo_set_operator(_context, CAIRO_OPERATOR_CLEAR);
      cairo_fill(_context);
    }
    cairo_restore(_context);
  }

  void DrawSlider(const engine::Slider& slider, const engine::RectTransform& transform) {
    const float range = slider.MaxValue() - slider.MinValue();
    // An empty range would divide by 0 and counts as a share of 0. From 0 to 10, a value of 2.5
    // gives 0.25, which fills 50 of a rectangle 200 wide, from its left edge.
    const float share = range > 0 ? (slider.Value() - slider.MinValue()) / range : 0;
    const engine::Rect rect = transform.GetRect();
    if (share <= 0) return;
    cairo_save(_context);
    if (EnterLocalSpace(transform)) {
      const engine::Color& fill = slider.FillColor;
      cairo_set_source_rgba(_context, fill.R, fill.G, fill.B, fill.A);
      cairo_rectangle(_context, rect.X, rect.Y, rect.Width * share, rect.Height);
      cairo_fill(_context);
    }
    cairo_restore(_context);
  }

  void DrawLabel(const engine::Text& label, const engine::RectTransform& transform) {
    const engine::Rect rect = transform.GetRect();
    if (rect.Width <= 0 || rect.Height <= 0) return;
    cairo_save(_context);
    if (EnterLocalSpace(transform)) {
      // Text runs down from the rectangle's top-left corner.
      cairo_translate(_context, rect.X, rect.Y + rect.Height);
      // Turns y downward again, as text layout expects; in the plane's upward y the letters would
      // stand on their heads.
      cairo_scale(_context, 1, -1);
      _text.Draw(_context, label, rect.Width, rect.Height);
    }
    cairo_restore(_context);
  }

  cairo_t* _context;
  SpriteCache& _sprites;
  TextPainter& _text;
  int _screenHeight;
  const engine::Canvas* _canvas = nullptr;
};

}  // namespace

// The comma makes the libraries load before Caches is built, so its members can already use cairo
// and pango when they are constructed.
ScreenRenderer::ScreenRenderer() : _caches((LoadRenderLibraries(), std::make_unique<Caches>())) {}
ScreenRenderer::~ScreenRenderer() = default;

Picture ScreenRenderer::Render() {
  const engine::ScreenInfo& screen = engine::Engine::Get().Screen;
  const SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, screen.Width, screen.Height));
  Draw(surface.get());
  return FromSurface(surface.get());
}

// The stride is in bytes, and the memory must hold the screen's height in rows of that length. It
// is borrowed for the call only, as the surface around it ends on return.
void ScreenRenderer::RenderInto(std::uint32_t* pixels, int stride) {
  const engine::ScreenInfo& screen = engine::Engine::Get().Screen;
  const SurfacePtr surface(cairo_image_surface_create_for_data(
      reinterpret_cast<unsigned char*>(pixels), CAIRO_FORMAT_ARGB32, screen.Width, screen.Height, stride));
  // Checked before drawing, as cairo refuses a stride that does not suit the width and would then
  // draw nothing.
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
    throw std::invalid_argument("No frame can be drawn into those pixels: " +
                                std::string(cairo_status_to_string(cairo_surface_status(surface.get()))));
  Draw(surface.get());
  cairo_surface_flush(surface.get());
}

void ScreenRenderer::Draw(cairo_surface_t* surface) {
  const engine::ScreenInfo& screen = engine::Engine::Get().Screen;
  const ContextPtr context(cairo_create(surface));
  // Opaque black over the whole surface, needed because RenderInto's memory may still hold an
  // earlier frame.
  cairo_set_source_rgb(context.get(), 0, 0, 0);
  cairo_paint(context.get());
  _caches->World.Draw(context.get(), screen);
  FrameDrawing drawing(context.get(), _caches->Sprites, _caches->Text, screen.Height);
  for (const engine::Canvas* canvas : engine::Canvas::InDrawOrder()) drawing.DrawCanvas(*canvas);
}

}  // namespace render
