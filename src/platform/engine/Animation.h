#pragma once
// A stand-in for the engine's animation clips, authored as data assets: a clip keeps its
// length, frame rate, wrap mode and whether it is a legacy clip, which is what scripts read.
// Left out: the curves of animated properties, events, and playing a clip (there is no animator).
#include "Fields.h"
#include "Resources.h"

namespace engine {

enum class WrapMode { Once = 1, Loop = 2, PingPong = 4, ClampForever = 8 };

class AnimationClip : public DataAsset {
  ENGINE_TYPE_NAME(AnimationClip)
 public:
  float Length = 0;  // seconds
  float FrameRate = 60;
  engine::WrapMode WrapMode = WrapMode::Once;
  bool Legacy = false;

  void ReadFields(FieldReader& fields) override {
    fields.Read("length", Length);
    fields.Read("frameRate", FrameRate);
    fields.ReadEnum("wrapMode", WrapMode,
                    {{"Once", WrapMode::Once},
                     {"Loop", WrapMode::Loop},
                     {"PingPong", WrapMode::PingPong},
                     {"ClampForever", WrapMode::ClampForever}});
    fields.Read("legacy", Legacy);
  }
};

}  // namespace engine
