#pragma once
// The world as the cameras see it: each camera's background colour over the whole screen, then
// the sprite renderers on the layers it sees, in sorting order, placed by their objects' world
// position, rotation and scale. A renderer whose sorting layer the project does not list is drawn
// in "Default", after one warning.
#include <set>
#include <string>

#include "RenderLibraries.h"
#include "SpriteCache.h"
#include "platform/engine/Application.h"

namespace engine {
class Camera;
class SpriteRenderer;
}  // namespace engine

namespace render {

class WorldPainter {
 public:
  explicit WorldPainter(SpriteCache& sprites) : _sprites(sprites) {}

  // Onto a surface of the screen's size, rows from the top.
  void Draw(cairo_t* context, const engine::ScreenInfo& screen);

 private:
  void DrawSprite(cairo_t* context, const engine::SpriteRenderer& renderer, const engine::Camera& camera,
                  const engine::ScreenInfo& screen);
  int SortingPlace(const engine::SpriteRenderer& renderer);

  SpriteCache& _sprites;
  std::set<std::string, std::less<>> _unlistedLayers;  // told once each
};

}  // namespace render
