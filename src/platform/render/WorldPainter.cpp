/*
 * Draws the active sprite renderers once per camera, each camera painting its background over the
 * surface first. The list is gathered and sorted a single time and shared by the cameras, which
 * differ only in what they see and where they stand. For each sprite a matrix takes world units to
 * surface pixels, then further steps narrow that space down to the sprite's own pixels, taken from
 * the shared cache.
 */
#include "WorldPainter.h"

#include <algorithm>
#include <vector>

#include "platform/engine/ActiveComponents.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/Layers.h"
#include "platform/engine/Rendering.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"

namespace render {
namespace {

// Stands in for a sprite without pixels: a square of one world unit.
constexpr double PlaceholderPixels = engine::SpriteRenderer::PixelsPerUnit;

// At or above one in each channel, Tinted would clamp to a factor that changes nothing, so the
// copy can be spared.
bool IsWhite(const engine::Color& colour) { return colour.R >= 1 && colour.G >= 1 && colour.B >= 1 && colour.A >= 1; }

}  // namespace

void WorldPainter::Draw(cairo_t* context, const engine::ScreenInfo& screen) {
  const std::vector<engine::Camera*> cameras = engine::Camera::InDrawOrder();
  if (cameras.empty()) return;
  std::vector<const engine::SpriteRenderer*> renderers;
  for (const auto& root : engine::Engine::Get().Roots()) engine::CollectActiveAndEnabled(*root, renderers);
  std::vector<std::pair<int, const engine::SpriteRenderer*>> sorted;
  sorted.reserve(renderers.size());
  // Renderers without a sprite drop out here, which DrawSprite relies on when it dereferences the
  // sprite. The place is worked out once per renderer rather than in each comparison.
  for (const engine::SpriteRenderer* renderer : renderers)
    if (renderer->Sprite) sorted.emplace_back(SortingPlace(*renderer), renderer);
  // Layer first, then the order within it; stable, so renderers equal in both keep the order in
  // which they were collected.
  std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
    return a.first != b.first ? a.first < b.first : a.second->SortingOrder < b.second->SortingOrder;
  });
  for (const engine::Camera* camera : cameras) {
    const engine::Color& background = camera->BackgroundColor;
    cairo_set_source_rgba(context, background.R, background.G, background.B, background.A);
    cairo_paint(context);
    for (const auto& [place, renderer] : sorted)
      if (camera->Sees(renderer->Owner())) DrawSprite(context, *renderer, *camera, screen);
  }
}

int WorldPainter::SortingPlace(const engine::SpriteRenderer& renderer) {
  const engine::LayerTable& layers = engine::Engine::Get().Layers;
  const int place = layers.SortingLayerIndex(renderer.SortingLayerName);
  if (place >= 0) return place;
  // The insertion succeeds only for a name not met before, which limits the warning to one per
  // layer name.
  if (_unlistedLayers.insert(renderer.SortingLayerName).second)
    engine::EngineLog::Warning("Snapshot: the sorting layer \"" + renderer.SortingLayerName + "\" of \"" +
                               renderer.Owner().Name() +
                               "\" is not in the project's sortingLayers; it is drawn in \"Default\"");
  return layers.SortingLayerIndex("Default");
}

void WorldPainter::DrawSprite(cairo_t* context, const engine::SpriteRenderer& renderer, const engine::Camera& camera,
                              const engine::ScreenInfo& screen) {
  const float unit = camera.WorldUnitsPerPixel(screen);
  // The unit is a divisor below, so a camera that yields zero draws no sprites.
  if (unit == 0) return;
  const engine::Transform& transform = renderer.GetTransform();
  const engine::Vector3 position = transform.Position(), scale = transform.LossyScale();
  const engine::Quaternion rotation = transform.Rotation();
  const engine::Vector3 right = rotation * engine::Vector3{scale.X, 0, 0},
                        up = rotation * engine::Vector3{0, scale.Y, 0};
  const engine::Vector3 centre = camera.GetTransform().PlacedPosition();
  // World units onto the surface's pixels, whose y runs down from the top.
  cairo_matrix_t matrix;
  // The object's rotated and scaled axes become the matrix columns, with y negated. At 0.01 units
  // per pixel on an 800 x 600 screen, an object one unit right of and one above the camera lands
  // at (500, 200).
  cairo_matrix_init(&matrix, right.X / unit, -right.Y / unit, up.X / unit, -up.Y / unit,
                    (position.X - centre.X) / unit + screen.Width / 2.0,
                    screen.Height / 2.0 - (position.Y - centre.Y) / unit);
  cairo_matrix_t inverse = matrix;
  // Tried on a copy, since inverting overwrites its argument. Setting a singular matrix would put
  // the context into an error state that stops all later drawing.
  if (cairo_matrix_invert(&inverse) != CAIRO_STATUS_SUCCESS) return;  // seen edge on, or scaled to nothing

  cairo_save(context);
  cairo_set_matrix(context, &matrix);
  // Mirrors about the object's centre, because the shift to the sprite's corner comes only
  // afterwards.
  cairo_scale(context, renderer.FlipX ? -1 : 1, renderer.FlipY ? -1 : 1);
  // From here on the sprite's pixels, rows down from its top, centred on the object.
  cairo_scale(context, 1 / engine::SpriteRenderer::PixelsPerUnit, -1 / engine::SpriteRenderer::PixelsPerUnit);
  cairo_surface_t* sprite = _sprites.Find(*renderer.Sprite);
  if (!sprite) {
    FillPlaceholder(context, -PlaceholderPixels / 2, -PlaceholderPixels / 2, PlaceholderPixels, PlaceholderPixels);
    cairo_restore(context);
    return;
  }
  const int width = cairo_image_surface_get_width(sprite), height = cairo_image_surface_get_height(sprite);
  // Puts the origin at the top left corner: a 64 x 32 sprite spans -32 to 32 across and -16 to 16
  // down around the object.
  cairo_translate(context, -width / 2.0, -height / 2.0);
  SurfacePtr tinted;
  if (!IsWhite(renderer.Color)) tinted = Tinted(sprite, renderer.Color);
  cairo_set_source_surface(context, tinted ? tinted.get() : sprite, 0, 0);
  // Padded, so the sprite's edge pixels are not blended with the nothing beyond them.
  cairo_pattern_set_extend(cairo_get_source(context), CAIRO_EXTEND_PAD);
  // Padding has no end, so this rectangle is what confines the drawing to the sprite.
  cairo_rectangle(context, 0, 0, width, height);
  cairo_fill(context);
  cairo_restore(context);
}

}  // namespace render
