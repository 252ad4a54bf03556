/*
 * Registers the tween library with a Lua environment: its enumerations, tween classes, parameter
 * sets, entry points and the shortcuts on engine components. A script's call passes through a thin
 * adapter that fills in what was left out, turns loose arguments such as an ease or an
 * id-or-target into the library's own types, and throws on those that do not fit. It then goes on
 * to a tween, to the shared manager or to a shortcut, and the tween handed back can be chained.
 * The global tween settings are shared state: the adapters read their defaults at the moment of
 * the call, so a changed default affects later calls.
 */
#include "LuaBindingsTween.h"

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "platform/engine/Transform.h"
#include "platform/engine/UiGraphics.h"
#include "platform/luabridge/LuaClass.h"
#include "platform/tween/Shortcuts.h"
#include "platform/tween/TweenRuntime.h"
#include "platform/tween/Tweening.h"

// Lua holds copies of a parameter set; each setting returns the set, so a chain builds one.
template <>
inline constexpr bool luabridge::IsValueType<tween::TweenParams> = true;

namespace host {
namespace {

using engine::Color;
using engine::Vector2;
using engine::Vector3;
using luabridge::ClassBinder;
using luabridge::LuaFunction;
using luabridge::LuaValue;
using tween::Tween;
using tween::Tweening;
using tween::TweenManager;

// A constructor cannot be given template arguments explicitly, so the base class travels as an
// ordinary argument whose type names it. The object is empty and costs nothing.
template <class Base>
constexpr std::type_identity<Base> DerivesFrom{};

// Tables of static functions: virtual tweens, and the eases evaluated on their own.
struct TweenVirtual {};
// Both structs stay empty and no object of them is made here. Each only gives ClassBinder a
// distinct type to hang a table on, and the functions in the tables are free functions of this
// namespace.
struct EaseFunctions {};

// An ease as Lua gives it: a named one, an animation curve, or a function of the elapsed time
// and the duration.
using EaseArg = std::variant<tween::Ease, engine::AnimationCurve, std::function<double(double, double)>>;

// A named ease takes the global defaults for whichever number is left out: OutBack with an
// overshoot of 2 and no period becomes OutBack, 2 and settings.DefaultPeriod. A curve or a
// function has no use for either number and is refused when one is given.
tween::EaseSetting EaseOf(const EaseArg& ease, std::optional<float> overshootOrAmplitude, std::optional<float> period) {
  const tween::TweenSettings& settings = Tweening::Settings();
  if (const auto* named = std::get_if<tween::Ease>(&ease))
    return {*named, overshootOrAmplitude.value_or(settings.DefaultOvershootOrAmplitude),
            period.value_or(settings.DefaultPeriod)};
  // From here on the ease is a curve or a function. Throwing tells the script that its extra
  // numbers would have no effect, where ignoring them would hide the mistake.
  if (overshootOrAmplitude || period)
    throw std::invalid_argument("Only a named ease takes an overshoot, an amplitude or a period");
  if (const auto* curve = std::get_if<engine::AnimationCurve>(&ease)) return tween::EaseSetting(*curve);
  // The other two alternatives have returned by now, so this get finds the function.
  const auto& function = std::get<std::function<double(double, double)>>(ease);
  // An empty std::function would throw only when it is called, which would be in the middle of an
  // update. Checking here reports it at the line of the script that set the ease.
  if (!function) throw std::invalid_argument("An ease function must be given");
  // The library works in float and the Lua function in double, so the lambda widens both arguments
  // and narrows the result. It holds its own copy of the function, which therefore lives as long
  // as the ease setting does.
  return tween::EaseSetting(tween::EaseFunction(
      [function](float elapsed, float duration) { return static_cast<float>(function(elapsed, duration)); }));
}

// An id or a target, as the utilities take them: nothing means every tween.
tween::TweenFilter FilterOf(const std::optional<LuaValue>& idOrTarget) {
  // A filter starts with neither Id nor Target, and that blank state is what selects every tween.
  // A branch below fills at most one of the two.
  tween::TweenFilter filter;
  // An argument left out and an explicit nil are treated alike.
  if (!idOrTarget || idOrTarget->IsNil()) return filter;
  if (const auto* id = idOrTarget->TryGet<std::string>()) {
    filter.Id = *id;
  } else if (const auto* number = idOrTarget->TryGet<std::int64_t>()) {
    // Integers are stored as text, so the id 7 and the id "7" are the same id, both here and in
    // SetId, which goes through this function.
    filter.Id = std::to_string(*number);
  } else if (const auto* object = idOrTarget->TryGet<luabridge::HostObject>()) {
    // Only the address is compared on, so it has to be the same Root that SetTarget stores.
    filter.Target = object->Root;
  } else {
    // Falling through with a blank filter would turn a mistaken argument, such as a boolean given
    // to Kill, into an action on every tween, so an unknown kind throws.
    throw std::invalid_argument("A tween is found by its id (text or integer) or its target (a host object)");
  }
  return filter;
}

// Tween settings and controls.
Tween& SetId(Tween& t, const LuaValue& id) {
  // FilterOf does the conversion, so an id is written and looked up in exactly the same form. Nil
  // gives a blank filter and a host object fills only Target, so both leave Id empty and are
  // refused on the next line.
  const tween::TweenFilter filter = FilterOf(id);
  if (!filter.Id) throw std::invalid_argument("A tween's id is text or an integer");
  return t.SetId(*filter.Id);
}
// The target goes in as Root together with the object's Life, while FilterOf later searches by
// Root alone. Nil is not a host object and throws, so this call cannot be used to clear a target.
Tween& SetTarget(Tween& t, const LuaValue& target) {
  const auto* object = target.TryGet<luabridge::HostObject>();
  if (!object) throw std::invalid_argument("A tween's target is a host object");
  return t.SetTarget({object->Root, object->Life});
}
Tween& SetEase(Tween& t, const EaseArg& ease, std::optional<float> overshootOrAmplitude, std::optional<float> period) {
  return t.SetEase(EaseOf(ease, overshootOrAmplitude, period));
}
// The loop type that was left out is taken from the global settings now, so changing
// defaultLoopType later does not alter a call already made.
Tween& SetLoops(Tween& t, int loops, std::optional<tween::LoopType> type) {
  return t.SetLoops(loops, type.value_or(Tweening::Settings().DefaultLoopType));
}
// Naming one of these three settings without an argument switches it on: t:SetRelative() equals
// t:SetRelative(true). The true is fixed here and does not come from the global settings.
Tween& SetAutoKill(Tween& t, std::optional<bool> autoKill) { return t.SetAutoKill(autoKill.value_or(true)); }
Tween& SetSpeedBased(Tween& t, std::optional<bool> speedBased) { return t.SetSpeedBased(speedBased.value_or(true)); }
Tween& SetRelative(Tween& t, std::optional<bool> relative) { return t.SetRelative(relative.value_or(true)); }
// The update type has to be given. Leaving out the second argument means false, whatever
// defaultTimeScaleIndependent holds.
Tween& SetUpdate(Tween& t, tween::UpdateType type, std::optional<bool> independent) {
  return t.SetUpdate(type, independent.value_or(false));
}
Tween& SetAs(Tween& t, const tween::TweenParams& params) { return t.SetAs(params); }
// The member function is a template argument, so each event gets its own plain function with the
// signature the binder can take, and the body is written once. A new event needs only another
// instantiation in BindTweens.
template <Tween& (Tween::*Setter)(tween::TweenCallback)>
Tween& Callback(Tween& t, std::function<void()> callback) {
  return (t.*Setter)(std::move(callback));
}
// The defaults in these six wrappers are part of what scripts rely on: restarting and rewinding
// include the delay, killing does not complete, going to a position does not start playing, and
// both times include the loops.
void Restart(Tween& t, std::optional<bool> includeDelay) { t.Restart(includeDelay.value_or(true)); }
void Rewind(Tween& t, std::optional<bool> includeDelay) { t.Rewind(includeDelay.value_or(true)); }
void Kill(Tween& t, std::optional<bool> complete) { t.Kill(complete.value_or(false)); }
void Goto(Tween& t, float position, std::optional<bool> andPlay) { t.Goto(position, andPlay.value_or(false)); }
float Duration(Tween& t, std::optional<bool> includeLoops) { return t.Duration(includeLoops.value_or(true)); }
float Elapsed(Tween& t, std::optional<bool> includeLoops) { return t.Elapsed(includeLoops.value_or(true)); }

// Value tweens.
template <class V>
tween::ValueTweener<V>& From(tween::ValueTweener<V>& t, V start) {
  // The concrete tweener comes back and not a plain Tween, so a chain can go on to methods of that
  // kind, as in From followed by SetAxisConstraint.
  return t.From(start);
}
// Instantiated for the two vector kinds only, in BindTweens. A float or a colour tweener has no
// such method in Lua.
template <class V>
tween::ValueTweener<V>& SetAxisConstraint(tween::ValueTweener<V>& t, tween::AxisConstraint axis) {
  return t.SetAxisConstraint(axis);
}
tween::TextTweener& SetScramble(tween::TextTweener& t, tween::ScrambleMode mode,
                                std::optional<std::string> characters) {
  return t.SetScramble(mode, characters.value_or(""));
}

// The entry point: a getter and a setter of Lua, of a float, a 2-vector or a 3-vector.
template <class V>
Tween& ToOf(const LuaFunction& getter, const LuaFunction& setter, V end, float duration) {
  // Both Lua functions are captured by copy, because the tween calls them long after this function
  // and its reference parameters are gone. The same V is used to read, to write and as the end
  // value, so the getter must return the kind of value that the end has.
  return Tweening::To<V>([getter] { return getter.Invoke<V>(); }, [setter](V value) { setter.Action(value); }, end,
                         duration);
}
// The kind of the end value decides the kind of tween: an end of 5 leads to To<float>, and a
// 3-vector to To<Vector3>.
Tween& To(const LuaFunction& getter, const LuaFunction& setter, const std::variant<float, Vector2, Vector3>& end,
          float duration) {
  // The return type is spelled out because a lambda's deduced type drops the reference, and the
  // caller needs the tween itself and not a copy.
  return std::visit([&](auto value) -> Tween& { return ToOf(getter, setter, value, duration); }, end);
}
tween::Sequence& NewSequence() { return Tweening::NewSequence(); }
// Called with nothing or nil, this kills every tween, as FilterOf yields a blank filter. Without
// the second argument the tweens are killed and not completed first.
int KillTweens(const std::optional<LuaValue>& idOrTarget, std::optional<bool> complete) {
  return Tweening::Manager().Kill(FilterOf(idOrTarget), complete.value_or(false));
}
// One body serves all the manager's actions of this shape, with the action as a template argument.
// As in KillTweens, a missing argument means every tween, so Tweening.Pause() pauses them all and
// Tweening.Pause("menu") only those with that id.
template <int (TweenManager::*Act)(const tween::TweenFilter&)>
int Utility(const std::optional<LuaValue>& idOrTarget) {
  return (Tweening::Manager().*Act)(FilterOf(idOrTarget));
}
int PlayingCount() { return Tweening::Manager().PlayingCount(); }
int ActiveCount() { return Tweening::Manager().ActiveCount(); }
// Without an argument the question is put with a blank filter, that is, about any tween and not a
// particular one.
bool IsTweening(const std::optional<LuaValue>& idOrTarget) {
  return Tweening::Manager().IsTweening(FilterOf(idOrTarget));
}

// The global settings, as static properties of the entry point.
template <class V, V tween::TweenSettings::*Field>
struct Setting {
  // Field is a pointer to a member fixed at compile time, so each setting gets its own pair of
  // argument-free reader and one-argument writer, the form that a static property needs.
  static V Read() { return Tweening::Settings().*Field; }
  // The value is stored as it comes, with no range check. A setting that needs one gets its own
  // setter, as defaultEase does below.
  static void Write(V value) { Tweening::Settings().*Field = value; }
};
void SetDefaultEase(tween::Ease ease) {
  // The temporary is built only for its constructor's check and then dropped. It stands ahead of
  // the assignment so that a refused value leaves the former default in place.
  static_cast<void>(tween::EaseSetting(ease, 1, 0));  // refuses what is not an ease
  Tweening::Settings().DefaultEase = ease;
}

// Virtual tweens.
template <class V>
Tween& VirtualOf(V from, V to, float duration, std::function<void(V)> onValue) {
  // The check is made when the tween is created, so a missing function is reported to the caller
  // and does not surface at the first update.
  if (!onValue) throw std::invalid_argument("A virtual tween needs the function it calls back");
  return Tweening::Manager().Virtual<V>(from, to, duration, std::move(onValue));
}
Tween& DelayedCall(float delay, std::function<void()> callback) {
  return Tweening::Manager().DelayedCall(delay, std::move(callback));
}
float EasedValue(float from, float to, float fraction, const EaseArg& ease) {
  return from + (to - from) * EaseOf(ease, std::nullopt, std::nullopt).Evaluate(fraction, 1);
}
// Takes named eases alone, so the refusals in EaseOf for curves and functions do not arise.
// Numbers left out come from the global defaults at each call.
float EvaluateEase(tween::Ease ease, float elapsed, float duration, std::optional<float> overshootOrAmplitude,
                   std::optional<float> period) {
  return EaseOf(ease, overshootOrAmplitude, period).Evaluate(elapsed, duration);
}

// Parameter sets: each setting changes the set and returns it.
tween::TweenParams NewParams() { return {}; }
// In all of these functions the set comes in by reference and goes out by value: the setting lands
// in the set the method was called on, and the result is a separate copy. Settings made further
// along a chain therefore go into the copies, and the script has to keep the chain's result.
// Unlike SetId on a tween, this one is declared for text alone.
tween::TweenParams ParamsId(tween::TweenParams& p, const std::string& id) { return p.SetId(id); }
tween::TweenParams ParamsDelay(tween::TweenParams& p, float seconds) { return p.SetDelay(seconds); }
// The variant is narrower than EaseArg, and the visit widens it again so that EaseOf applies the
// same defaults and the same refusal of extra numbers for a curve.
tween::TweenParams ParamsEase(tween::TweenParams& p, const std::variant<tween::Ease, engine::AnimationCurve>& ease,
                              std::optional<float> overshootOrAmplitude, std::optional<float> period) {
  // Not a Lua function: a set that Lua holds must not hold Lua alive.
  return p.SetEase(std::visit([&](const auto& e) { return EaseOf(EaseArg(e), overshootOrAmplitude, period); }, ease));
}
// The default loop type is fixed in the set at this call and not when SetAs applies the set, so a
// set built earlier keeps the default of its own time.
tween::TweenParams ParamsLoops(tween::TweenParams& p, int loops, std::optional<tween::LoopType> type) {
  return p.SetLoops(loops, type.value_or(Tweening::Settings().DefaultLoopType));
}
// As on a tween, the bare call means true for this setting and the next two, so that a chain reads
// the same on a set and on a tween.
tween::TweenParams ParamsAutoKill(tween::TweenParams& p, std::optional<bool> autoKill) {
  return p.SetAutoKill(autoKill.value_or(true));
}
tween::TweenParams ParamsSpeedBased(tween::TweenParams& p, std::optional<bool> speedBased) {
  return p.SetSpeedBased(speedBased.value_or(true));
}
tween::TweenParams ParamsRelative(tween::TweenParams& p, std::optional<bool> relative) {
  return p.SetRelative(relative.value_or(true));
}
tween::TweenParams ParamsUpdate(tween::TweenParams& p, tween::UpdateType type, std::optional<bool> independent) {
  return p.SetUpdate(type, independent.value_or(false));
}

// Shortcuts, with the defaults a game expects for what is left out; each returns its own kind of
// tweener, whose own settings a chain reaches.
using engine::Transform;
using tween::Shortcuts;
tween::Vector3Tweener& Move(Transform& t, Vector3 end, float duration) { return Shortcuts::Move(t, end, duration); }
tween::Vector3Tweener& LocalMove(Transform& t, Vector3 end, float duration) {
  return Shortcuts::LocalMove(t, end, duration);
}
// A rotation without a mode uses RotateMode.Fast, here and in LocalRotate.
tween::RotationTweener& Rotate(Transform& t, Vector3 end, float duration, std::optional<tween::RotateMode> mode) {
  return Shortcuts::Rotate(t, end, duration, mode.value_or(tween::RotateMode::Fast));
}
tween::RotationTweener& LocalRotate(Transform& t, Vector3 end, float duration, std::optional<tween::RotateMode> mode) {
  return Shortcuts::LocalRotate(t, end, duration, mode.value_or(tween::RotateMode::Fast));
}
// One number stands for a uniform scale: 2 becomes (2, 2, 2), while a vector passes through
// unchanged.
tween::Vector3Tweener& Scale(Transform& t, const std::variant<float, Vector3>& end, float duration) {
  const Vector3 scale = std::visit(
      [](auto value) {
        // The choice has to be made at compile time. With a plain if, both returns would be
        // compiled for a float, one giving a Vector3 and the other a float, and the lambda's
        // return type could not be deduced.
        if constexpr (std::is_same_v<decltype(value), float>)
          return Vector3{value, value, value};
        else
          return value;
      },
      end);
  return Shortcuts::Scale(t, scale, duration);
}
// The three punch shortcuts share one signature, so one wrapper with the shortcut as a template
// argument keeps their defaults identical. A shortcut with other parameters needs a wrapper of its
// own.
template <tween::OffsetTweener& (*Punch)(Transform&, Vector3, float, int, float)>
tween::OffsetTweener& PunchOf(Transform& t, Vector3 punch, float duration, std::optional<int> vibrato,
                              std::optional<float> elasticity) {
  return Punch(t, punch, duration, vibrato.value_or(tween::DefaultVibrato),
               elasticity.value_or(tween::DefaultElasticity));
}
// Does for the three shakes what PunchOf does for the punches. The duration comes before the
// strength, since the strength may be left out, and a shake fades out unless told otherwise.
template <tween::OffsetTweener& (*Shake)(Transform&, float, Vector3, int, float, bool)>
tween::OffsetTweener& ShakeOf(Transform& t, float duration, std::optional<std::variant<float, Vector3>> strength,
                              std::optional<int> vibrato, std::optional<float> randomness,
                              std::optional<bool> fadeOut) {
  // The size used when no strength is given. A number spreads over the three axes, so 0.5 becomes
  // (0.5, 0.5, 0.5), and a vector sets each axis by itself.
  Vector3 size{1, 1, 1};
  if (strength)
    size = std::visit(
        [](auto value) {
          if constexpr (std::is_same_v<decltype(value), float>)
            return Vector3{value, value, value};
          else
            return value;
        },
        *strength);
  return Shake(t, duration, size, vibrato.value_or(tween::DefaultVibrato),
               randomness.value_or(tween::DefaultRandomness), fadeOut.value_or(true));
}
// The waypoints arrive as this function's own vector and are moved on, so the list is not copied a
// second time. Without further arguments the path is Linear with the mode Ignore.
template <tween::PathTweener& (*Walk)(Transform&, std::vector<Vector3>, float, tween::PathType, tween::PathMode)>
tween::PathTweener& PathOf(Transform& t, std::vector<Vector3> waypoints, float duration,
                           std::optional<tween::PathType> type, std::optional<tween::PathMode> mode) {
  return Walk(t, std::move(waypoints), duration, type.value_or(tween::PathType::Linear),
              mode.value_or(tween::PathMode::Ignore));
}
tween::Vector2Tweener& AnchorPos(engine::RectTransform& r, Vector2 end, float duration) {
  return Shortcuts::AnchorPos(r, end, duration);
}
tween::Vector2Tweener& SizeDelta(engine::RectTransform& r, Vector2 end, float duration) {
  return Shortcuts::SizeDelta(r, end, duration);
}
// Color already names engine::Color in this namespace, so the wrapper goes by another name.
// Scripts see it as TweenColor.
tween::ColorTweener& TintTo(engine::Graphic& g, Color end, float duration) {
  return Shortcuts::Color(g, end, duration);
}
// This gives a float tweener where TintTo gives a colour one, so From in a chain after TweenFade
// takes a single alpha and not a colour.
tween::FloatTweener& Fade(engine::Graphic& g, float alpha, float duration) {
  return Shortcuts::Fade(g, alpha, duration);
}
// Both scramble arguments can be left out here and still be set later in the chain through
// SetScramble, as the result is a TextTweener.
tween::TextTweener& TextTo(engine::Text& label, const std::string& end, float duration,
                           std::optional<tween::ScrambleMode> mode, std::optional<std::string> characters) {
  return Shortcuts::Text(label, end, duration, mode.value_or(tween::ScrambleMode::None), characters.value_or(""));
}

// One row of an enumeration's table: the key a script writes and the value it stands for. The two
// are matched by hand, so a wrong pairing compiles without complaint.
template <class Enum>
struct Named {
  const char* Name;
  Enum Value;
};
// The enumeration has to be named at each call, because it cannot be deduced from nested braces.
// The row count N is deduced, so adding a row needs no other change.
template <class Enum, std::size_t N>
void BindEnum(luabridge::LuaEnv& env, const char* name, const Named<Enum> (&values)[N]) {
  // The binder is kept in a variable because the constants are added in a loop and not in one
  // chain.
  ClassBinder<Enum> binder(env, name);
  for (const auto& value : values) binder.Constant(value.Name, value.Value);
}

// The rows are written out by hand, so a value added to one of the library's enumerations has no
// name in Lua until it gets a row here.
void BindEnumerations(luabridge::LuaEnv& env) {
  using namespace tween;
  BindEnum<AutoPlay>(env, "AutoPlay",
                     {{"None", AutoPlay::None},
                      {"AutoPlaySequences", AutoPlay::AutoPlaySequences},
                      {"AutoPlayTweeners", AutoPlay::AutoPlayTweeners},
                      {"All", AutoPlay::All}});
  BindEnum<AxisConstraint>(env, "AxisConstraint",
                           {{"None", AxisConstraint::None},
                            {"X", AxisConstraint::X},
                            {"Y", AxisConstraint::Y},
                            {"Z", AxisConstraint::Z},
                            {"W", AxisConstraint::W}});
  // These are the values that the named alternative of EaseArg accepts, and they are also what
  // defaultEase takes, after its check in SetDefaultEase.
  BindEnum<Ease>(env, "Ease", {{"Unset", Ease::Unset},           {"Linear", Ease::Linear},
                               {"InSine", Ease::InSine},         {"OutSine", Ease::OutSine},
                               {"InOutSine", Ease::InOutSine},   {"InQuad", Ease::InQuad},
                               {"OutQuad", Ease::OutQuad},       {"InOutQuad", Ease::InOutQuad},
                               {"InCubic", Ease::InCubic},       {"OutCubic", Ease::OutCubic},
                               {"InOutCubic", Ease::InOutCubic}, {"InQuart", Ease::InQuart},
                               {"OutQuart", Ease::OutQuart},     {"InOutQuart", Ease::InOutQuart},
                               {"InQuint", Ease::InQuint},       {"OutQuint", Ease::OutQuint},
                               {"InOutQuint", Ease::InOutQuint}, {"InExpo", Ease::InExpo},
                               {"OutExpo", Ease::OutExpo},       {"InOutExpo", Ease::InOutExpo},
                               {"InCirc", Ease::InCirc},         {"OutCirc", Ease::OutCirc},
                               {"InOutCirc", Ease::InOutCirc},   {"InElastic", Ease::InElastic},
                               {"OutElastic", Ease::OutElastic}, {"InOutElastic", Ease::InOutElastic},
                               {"InBack", Ease::InBack},         {"OutBack", Ease::OutBack},
                               {"InOutBack", Ease::InOutBack},   {"InBounce", Ease::InBounce},
                               {"OutBounce", Ease::OutBounce},   {"InOutBounce", Ease::InOutBounce}});
  BindEnum<LogBehaviour>(env, "LogBehaviour",
                         {{"Default", LogBehaviour::Default},
                          {"Verbose", LogBehaviour::Verbose},
                          {"ErrorsOnly", LogBehaviour::ErrorsOnly}});
  BindEnum<LoopType>(
      env, "LoopType",
      {{"Restart", LoopType::Restart}, {"Yoyo", LoopType::Yoyo}, {"Incremental", LoopType::Incremental}});
  BindEnum<PathMode>(env, "PathMode",
                     {{"Ignore", PathMode::Ignore},
                      {"Full3D", PathMode::Full3D},
                      {"TopDown2D", PathMode::TopDown2D},
                      {"Sidescroller2D", PathMode::Sidescroller2D}});
  BindEnum<PathType>(env, "PathType", {{"Linear", PathType::Linear}, {"CatmullRom", PathType::CatmullRom}});
  BindEnum<RotateMode>(env, "RotateMode",
                       {{"Fast", RotateMode::Fast},
                        {"FastBeyond360", RotateMode::FastBeyond360},
                        {"WorldAxisAdd", RotateMode::WorldAxisAdd},
                        {"LocalAxisAdd", RotateMode::LocalAxisAdd}});
  BindEnum<ScrambleMode>(env, "ScrambleMode",
                         {{"None", ScrambleMode::None},
                          {"All", ScrambleMode::All},
                          {"Uppercase", ScrambleMode::Uppercase},
                          {"Lowercase", ScrambleMode::Lowercase},
                          {"Numerals", ScrambleMode::Numerals},
                          {"Custom", ScrambleMode::Custom}});
  BindEnum<TweenType>(
      env, "TweenType",
      {{"Tweener", TweenType::Tweener}, {"Sequence", TweenType::Sequence}, {"Callback", TweenType::Callback}});
  BindEnum<UpdateType>(env, "UpdateType",
                       {{"Normal", UpdateType::Normal},
                        {"Late", UpdateType::Late},
                        {"Fixed", UpdateType::Fixed},
                        {"Manual", UpdateType::Manual}});
}

// Tween carries the shared settings and controls, and the other kinds get them by naming it as a
// base, directly or through Tweener. Each derived class is bound after the base it names, an order
// to keep when adding a kind.
void BindTweens(luabridge::LuaEnv& env) {
  // The wrappers bound with Setting return the tween for chaining, while the Method entries
  // control it or ask about it. Where a C++ default argument is involved the free wrapper is bound
  // and not the member, since a pointer to a member function does not carry its default arguments.
  ClassBinder<Tween>(env, "Tween", DerivesFrom<engine::Object>)
      .Setting<&SetId>("SetId", {"id"})
      .Setting<&SetTarget>("SetTarget", {"target"})
      .Setting<&Tween::SetDelay>("SetDelay", {"seconds"})
      .Setting<&SetEase>("SetEase", {"ease", "overshootOrAmplitude", "period"})
      .Setting<&SetLoops>("SetLoops", {"loops", "loopType"})
      .Setting<&SetAutoKill>("SetAutoKill", {"autoKill"})
      .Setting<&SetSpeedBased>("SetSpeedBased", {"speedBased"})
      .Setting<&SetRelative>("SetRelative", {"relative"})
      .Setting<&SetUpdate>("SetUpdate", {"updateType", "timeScaleIndependent"})
      .Setting<&SetAs>("SetAs", {"params"})
      .Setting<&Callback<&Tween::OnStart>>("OnStart", {"callback"})
      .Setting<&Callback<&Tween::OnPlay>>("OnPlay", {"callback"})
      .Setting<&Callback<&Tween::OnUpdate>>("OnUpdate", {"callback"})
      .Setting<&Callback<&Tween::OnStepComplete>>("OnStepComplete", {"callback"})
      .Setting<&Callback<&Tween::OnComplete>>("OnComplete", {"callback"})
      .Setting<&Callback<&Tween::OnKill>>("OnKill", {"callback"})
      .Method<&Tween::Play>("Play")
      .Method<&Tween::Pause>("Pause")
      .Method<&Tween::TogglePause>("TogglePause")
      .Method<&Restart>("Restart", {"includeDelay"})
      .Method<&Rewind>("Rewind", {"includeDelay"})
      .Method<&Tween::Complete>("Complete")
      .Method<&Kill>("Kill", {"complete"})
      .Method<&Goto>("Goto", {"position", "andPlay"})
      .Method<&Tween::IsActive>("IsActive")
      .Method<&Tween::IsPlaying>("IsPlaying")
      .Method<&Tween::IsComplete>("IsComplete")
      .Method<&Duration>("Duration", {"includeLoops"})
      .Method<&Elapsed>("Elapsed", {"includeLoops"})
      .Method<&Tween::CompletedLoops>("CompletedLoops")
      .Property<&Tween::Id>("id")
      .Property<&Tween::Delay>("delay")
      .Property<&Tween::Loops>("loops")
      .Property<&Tween::Type>("tweenType");
  // Adds nothing of its own. It is the link through which the value, path and offset kinds below
  // reach the members of Tween.
  ClassBinder<tween::Tweener>(env, "Tweener", DerivesFrom<Tween>);
  ClassBinder<tween::FloatTweener>(env, "FloatTweener", DerivesFrom<tween::Tweener>)
      .Method<&From<float>>("From", {"start"});
  // Only the two vector kinds offer SetAxisConstraint. The functions are picked by explicit
  // instantiation, so the vector type in From has to match the tweener being bound.
  ClassBinder<tween::Vector2Tweener>(env, "Vector2Tweener", DerivesFrom<tween::Tweener>)
      .Method<&From<Vector2>>("From", {"start"})
      .Method<&SetAxisConstraint<Vector2>>("SetAxisConstraint", {"axis"});
  ClassBinder<tween::Vector3Tweener>(env, "Vector3Tweener", DerivesFrom<tween::Tweener>)
      .Method<&From<Vector3>>("From", {"start"})
      .Method<&SetAxisConstraint<Vector3>>("SetAxisConstraint", {"axis"});
  ClassBinder<tween::ColorTweener>(env, "ColorTweener", DerivesFrom<tween::Tweener>)
      .Method<&From<Color>>("From", {"start"});
  // No methods of its own, yet the type has to be bound, since TweenRotate and TweenLocalRotate
  // return it.
  ClassBinder<tween::RotationTweener>(env, "RotationTweener", DerivesFrom<tween::Tweener>);
  ClassBinder<tween::TextTweener>(env, "TextTweener", DerivesFrom<tween::Tweener>)
      .Method<&SetScramble>("SetScramble", {"scrambleMode", "scrambleCharacters"});
  ClassBinder<tween::PathTweener>(env, "PathTweener", DerivesFrom<tween::Tweener>);
  ClassBinder<tween::OffsetTweener>(env, "OffsetTweener", DerivesFrom<tween::Tweener>);
  // Derives from Tween directly and not from Tweener, as Sequence does below.
  ClassBinder<tween::CallbackTween>(env, "CallbackTween", DerivesFrom<Tween>);
  using tween::Sequence;
  // Being a Tween, a sequence takes the same settings, callbacks and controls as a single tween,
  // and can itself be given to Append or Join. The two insert methods take the position first.
  ClassBinder<Sequence>(env, "Sequence", DerivesFrom<Tween>)
      .Method<&Sequence::Append>("Append", {"tween"})
      .Method<&Sequence::Prepend>("Prepend", {"tween"})
      .Method<&Sequence::Join>("Join", {"tween"})
      .Method<&Sequence::Insert>("Insert", {"atPosition", "tween"})
      .Method<&Sequence::AppendInterval>("AppendInterval", {"seconds"})
      .Method<&Sequence::PrependInterval>("PrependInterval", {"seconds"})
      .Method<&Sequence::AppendCallback>("AppendCallback", {"callback"})
      .Method<&Sequence::PrependCallback>("PrependCallback", {"callback"})
      .Method<&Sequence::InsertCallback>("InsertCallback", {"atPosition", "callback"});
  // A script starts with TweenParams.new(), chains settings and passes the result to SetAs on a
  // tween. new is a keyword in C++ but an ordinary name in Lua, so the key differs from the
  // function's name. The setting names match those on Tween.
  ClassBinder<tween::TweenParams>(env, "TweenParams")
      .StaticFunction<&NewParams>("new")
      .Method<&ParamsId>("SetId", {"id"})
      .Method<&ParamsDelay>("SetDelay", {"seconds"})
      .Method<&ParamsEase>("SetEase", {"ease", "overshootOrAmplitude", "period"})
      .Method<&ParamsLoops>("SetLoops", {"loops", "loopType"})
      .Method<&ParamsAutoKill>("SetAutoKill", {"autoKill"})
      .Method<&ParamsSpeedBased>("SetSpeedBased", {"speedBased"})
      .Method<&ParamsRelative>("SetRelative", {"relative"})
      .Method<&ParamsUpdate>("SetUpdate", {"updateType", "timeScaleIndependent"});
}

// Binds the library's static side: creation, actions on many tweens at once and the global
// settings, followed by the two tables of free functions and the runtime component.
void BindEntryPoints(luabridge::LuaEnv& env) {
  using tween::TweenSettings;
  // Restart and Rewind here take only the filter, unlike the methods of the same name on a tween,
  // which also accept includeDelay. Each static property names its field twice, once to read and
  // once to write. A mismatch between two fields of the same type would still compile, so both
  // have to be changed together. Only defaultEase has a setter that checks its value.
  ClassBinder<Tweening>(env, "Tweening")
      .StaticFunction<&To>("To", {"getter", "setter", "endValue", "duration"})
      .StaticFunction<&NewSequence>("Sequence")
      .StaticFunction<&KillTweens>("Kill", {"idOrTarget", "complete"})
      .StaticFunction<&Utility<&TweenManager::Complete>>("Complete", {"idOrTarget"})
      .StaticFunction<&Utility<&TweenManager::Play>>("Play", {"idOrTarget"})
      .StaticFunction<&Utility<&TweenManager::Pause>>("Pause", {"idOrTarget"})
      .StaticFunction<&Utility<&TweenManager::TogglePause>>("TogglePause", {"idOrTarget"})
      .StaticFunction<&Utility<&TweenManager::Restart>>("Restart", {"idOrTarget"})
      .StaticFunction<&Utility<&TweenManager::Rewind>>("Rewind", {"idOrTarget"})
      .StaticFunction<&PlayingCount>("PlayingCount")
      .StaticFunction<&ActiveCount>("ActiveCount")
      .StaticFunction<&IsTweening>("IsTweening", {"idOrTarget"})
      .StaticFunction<&Tweening::ManualUpdate>("ManualUpdate", {"deltaTime", "unscaledDeltaTime"})
      .StaticProperty<&Setting<tween::Ease, &TweenSettings::DefaultEase>::Read, &SetDefaultEase>("defaultEase")
      .StaticProperty<&Setting<float, &TweenSettings::DefaultOvershootOrAmplitude>::Read,
                      &Setting<float, &TweenSettings::DefaultOvershootOrAmplitude>::Write>(
          "defaultEaseOvershootOrAmplitude")
      .StaticProperty<&Setting<float, &TweenSettings::DefaultPeriod>::Read,
                      &Setting<float, &TweenSettings::DefaultPeriod>::Write>("defaultEasePeriod")
      .StaticProperty<&Setting<tween::AutoPlay, &TweenSettings::DefaultAutoPlay>::Read,
                      &Setting<tween::AutoPlay, &TweenSettings::DefaultAutoPlay>::Write>("defaultAutoPlay")
      .StaticProperty<&Setting<bool, &TweenSettings::DefaultAutoKill>::Read,
                      &Setting<bool, &TweenSettings::DefaultAutoKill>::Write>("defaultAutoKill")
      .StaticProperty<&Setting<tween::LoopType, &TweenSettings::DefaultLoopType>::Read,
                      &Setting<tween::LoopType, &TweenSettings::DefaultLoopType>::Write>("defaultLoopType")
      .StaticProperty<&Setting<tween::UpdateType, &TweenSettings::DefaultUpdateType>::Read,
                      &Setting<tween::UpdateType, &TweenSettings::DefaultUpdateType>::Write>("defaultUpdateType")
      .StaticProperty<&Setting<bool, &TweenSettings::DefaultTimeScaleIndependent>::Read,
                      &Setting<bool, &TweenSettings::DefaultTimeScaleIndependent>::Write>("defaultTimeScaleIndependent")
      .StaticProperty<&Setting<tween::LogBehaviour, &TweenSettings::Log>::Read,
                      &Setting<tween::LogBehaviour, &TweenSettings::Log>::Write>("logBehaviour")
      .StaticProperty<&Setting<bool, &TweenSettings::SafeMode>::Read, &Setting<bool, &TweenSettings::SafeMode>::Write>(
          "useSafeMode")
      .StaticProperty<&Setting<float, &TweenSettings::TimeScale>::Read,
                      &Setting<float, &TweenSettings::TimeScale>::Write>("timeScale");
  // The first three keys are instantiations of one template, and the key tells the script which
  // kind of value from, to and the callback deal in.
  ClassBinder<TweenVirtual>(env, "TweenVirtual")
      .StaticFunction<&VirtualOf<float>>("Float", {"from", "to", "duration", "onValue"})
      .StaticFunction<&VirtualOf<Vector2>>("Vector2", {"from", "to", "duration", "onValue"})
      .StaticFunction<&VirtualOf<Vector3>>("Vector3", {"from", "to", "duration", "onValue"})
      .StaticFunction<&DelayedCall>("DelayedCall", {"delay", "callback"})
      .StaticFunction<&EasedValue>("EasedValue", {"from", "to", "fraction", "ease"});
  // Evaluate offers the overshoot and the period, which EasedValue does not. EasedValue in turn
  // accepts curves and Lua functions.
  ClassBinder<EaseFunctions>(env, "EaseFunctions")
      .StaticFunction<&EvaluateEase>("Evaluate", {"ease", "elapsed", "duration", "overshootOrAmplitude", "period"});
  ClassBinder<tween::TweenRuntime>(env, "TweenRuntime", DerivesFrom<engine::Behaviour>);
}

// Extend adds methods to component classes that are not bound in this code. The keys start with
// Tween, which keeps them apart from the components' own members and marks what they return.
void BindShortcuts(luabridge::LuaEnv& env) {
  // The punch, shake and path entries differ only in the shortcut given as template argument, so a
  // new one has to agree in key, shortcut and parameter names. The names follow the wrapper's
  // parameters without the Transform, which is the object the method is called on.
  ClassBinder<Transform>::Extend(env)
      .Method<&Move>("TweenMove", {"endValue", "duration"})
      .Method<&LocalMove>("TweenLocalMove", {"endValue", "duration"})
      .Method<&Rotate>("TweenRotate", {"endValue", "duration", "rotateMode"})
      .Method<&LocalRotate>("TweenLocalRotate", {"endValue", "duration", "rotateMode"})
      .Method<&Scale>("TweenScale", {"endValue", "duration"})
      .Method<&PunchOf<&Shortcuts::PunchPosition>>("TweenPunchPosition", {"punch", "duration", "vibrato", "elasticity"})
      .Method<&PunchOf<&Shortcuts::PunchRotation>>("TweenPunchRotation", {"punch", "duration", "vibrato", "elasticity"})
      .Method<&PunchOf<&Shortcuts::PunchScale>>("TweenPunchScale", {"punch", "duration", "vibrato", "elasticity"})
      .Method<&ShakeOf<&Shortcuts::ShakePosition>>("TweenShakePosition",
                                                   {"duration", "strength", "vibrato", "randomness", "fadeOut"})
      .Method<&ShakeOf<&Shortcuts::ShakeRotation>>("TweenShakeRotation",
                                                   {"duration", "strength", "vibrato", "randomness", "fadeOut"})
      .Method<&ShakeOf<&Shortcuts::ShakeScale>>("TweenShakeScale",
                                                {"duration", "strength", "vibrato", "randomness", "fadeOut"})
      .Method<&PathOf<&Shortcuts::Path>>("TweenPath", {"waypoints", "duration", "pathType", "pathMode"})
      .Method<&PathOf<&Shortcuts::LocalPath>>("TweenLocalPath", {"waypoints", "duration", "pathType", "pathMode"});
  // AnchorPos and SizeDelta work on a RectTransform and give 2-vector tweeners, so
  // SetAxisConstraint is available in their chains.
  ClassBinder<engine::RectTransform>::Extend(env)
      .Method<&AnchorPos>("TweenAnchorPos", {"endValue", "duration"})
      .Method<&SizeDelta>("TweenSizeDelta", {"endValue", "duration"});
  ClassBinder<engine::Graphic>::Extend(env)
      .Method<&TintTo>("TweenColor", {"endValue", "duration"})
      .Method<&Fade>("TweenFade", {"endAlpha", "duration"});
  // TweenText belongs to Text alone, while colour and fade are added one level up, on Graphic.
  ClassBinder<engine::Text>::Extend(env).Method<&TextTo>(
      "TweenText", {"endValue", "duration", "scrambleMode", "scrambleCharacters"});
}

}  // namespace

// The named values come first, then the tween classes, then the functions that hand those out. The
// shortcuts go last, as the tweener kinds they return are registered by BindTweens.
void BindTween(luabridge::LuaEnv& env) {
  BindEnumerations(env);
  BindTweens(env);
  BindEntryPoints(env);
  BindShortcuts(env);
}

}  // namespace host
