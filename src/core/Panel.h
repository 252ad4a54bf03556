#pragma once
// Base of UI panels. A registered panel hangs under the canvas layer its tier names.
#include <cstdint>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/tween/Tween.h"

namespace host {

class Game;

// The text form of each value is the name of the canvas layer object that holds its panels.
enum class PanelTier : std::int32_t { Default = 0, PopUp = 1, AlwaysInFront = 2, Guide = 3, Effect = 4, Curtain = 5 };

std::string_view PanelTierName(PanelTier tier);

// The common base of the arguments a game hands to its panels; the host hands none.
class PanelArgs {
 public:
  virtual ~PanelArgs() = 0;
};
inline PanelArgs::~PanelArgs() = default;

class Panel : public engine::Behaviour {
 public:
  // The tween that opens the panel, for a subclass or a script to keep; nothing in the host sets
  // or reads it. It reads empty once the tween is killed.
  engine::Ref<tween::Tween> openTween;
  engine::Ref<Game> game;
  PanelTier tier = PanelTier::Default;

  virtual void Show();
  virtual void Hide();
  // Finds the root, moves the panel under its layer (keeping its local placement), then hides it.
  virtual void Initialize();
  virtual void Release() {}
  virtual void EachFrame() {}

  void ReadFields(engine::FieldReader& fields) override;
};

}  // namespace host
