// The value types scripts compute with: vectors, rotations, colours, rays, boxes, curves, the float
// helpers and a list of integers. Each behaves as a value: operators make new values, and a value
// handed to or read from the host is a copy.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "LuaBindings.h"
#include "platform/engine/Color.h"
#include "platform/engine/Curve.h"
#include "platform/engine/Math.h"
#include "platform/engine/NumberText.h"
#include "platform/luabridge/LuaClass.h"

namespace host {

// A list of 32-bit integers that scripts fill and pass on; indices count from 0, as the host's
// lists do.
struct IntList {
  std::vector<std::int32_t> Items;
};

}  // namespace host

template <>
inline constexpr bool luabridge::IsValueType<host::IntList> = true;

namespace host {
namespace {

using engine::Bounds;
using engine::Color;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;
using engine::Vector4;
using luabridge::ClassBinder;

template <class V>
V Add(const V& a, const V& b) {
  return a + b;
}
template <class V>
V Subtract(const V& a, const V& b) {
  return a - b;
}
template <class V>
V Times(const V& a, float s) {
  return a * s;
}
template <class V>
V Divide(const V& a, float s) {
  return a / s;
}
template <class V>
V Negate(const V& a) {
  return -a;
}
template <class V>
bool Equal(const V& a, const V& b) {
  return a == b;
}

// A value that a static property reads afresh each time, so a script changing it changes a copy.
template <auto Value>
decltype(Value) Fixed() {
  return Value;
}

std::string Number(float value) { return engine::NumberText::Fixed(value, 2); }
template <class... F>
std::string Tuple(F... values) {
  std::string text = "(";
  ((text += (text.size() > 1 ? ", " : "") + Number(values)), ...);
  return text + ")";
}

std::string Vector2Text(const Vector2& v) { return Tuple(v.X, v.Y); }
std::string Vector3Text(const Vector3& v) { return Tuple(v.X, v.Y, v.Z); }
std::string Vector4Text(const Vector4& v) { return Tuple(v.X, v.Y, v.Z, v.W); }
std::string QuaternionText(const Quaternion& q) { return Tuple(q.X, q.Y, q.Z, q.W); }
std::string ColorText(const Color& c) { return "RGBA" + Tuple(c.R, c.G, c.B, c.A); }

Vector2 NewVector2(std::optional<float> x, std::optional<float> y) { return {x.value_or(0), y.value_or(0)}; }
Vector3 NewVector3(std::optional<float> x, std::optional<float> y, std::optional<float> z) {
  return {x.value_or(0), y.value_or(0), z.value_or(0)};
}
Vector4 NewVector4(std::optional<float> x, std::optional<float> y, std::optional<float> z, std::optional<float> w) {
  return {x.value_or(0), y.value_or(0), z.value_or(0), w.value_or(0)};
}
Quaternion NewQuaternion(float x, float y, float z, float w) { return {x, y, z, w}; }
Color NewColor(float r, float g, float b, std::optional<float> a) { return {r, g, b, a.value_or(1)}; }

template <class V>
void Normalize(V& v) {
  v = v.Normalized();
}
void SetVector2(Vector2& v, float x, float y) { v = {x, y}; }
void SetVector3(Vector3& v, float x, float y, float z) { v = {x, y, z}; }

// Rotations compose with rotations and turn vectors.
std::variant<Quaternion, Vector3> Rotate(const Quaternion& q, const std::variant<Quaternion, Vector3>& operand) {
  if (const auto* other = std::get_if<Quaternion>(&operand)) return q * *other;
  return q * std::get<Vector3>(operand);
}
Quaternion EulerOf(float x, float y, float z) { return Quaternion::Euler({x, y, z}); }
void SetEulerAngles(Quaternion& q, const Vector3& degrees) { q = Quaternion::Euler(degrees); }

// A colour times a colour tints it; times a number scales it.
Color Tint(const Color& c, const std::variant<Color, float>& by) {
  if (const auto* other = std::get_if<Color>(&by)) return c * *other;
  return c * std::get<float>(by);
}

std::string VectorText(const Vector2& v) { return Vector2Text(v); }
std::string VectorText(const Vector3& v) { return Vector3Text(v); }
template <class Vector>
engine::BasicRay<Vector> NewRay(const Vector& origin, const Vector& direction) {
  return {origin, direction};
}
template <class Vector>
std::string RayText(const engine::BasicRay<Vector>& ray) {
  return "Origin: " + VectorText(ray.Origin) + ", Dir: " + VectorText(ray.Direction);
}
template <class Vector>
void BindRay(luabridge::LuaEnv& env, const char* name) {
  using Ray = engine::BasicRay<Vector>;
  ClassBinder<Ray>(env, name)
      .template Property<&Ray::Origin>("origin")
      .template Property<&Ray::Direction>("direction")
      .template Method<&Ray::GetPoint>("GetPoint", {"distance"})
      .template StaticFunction<&NewRay<Vector>>("new", {"origin", "direction"})
      .template Operator<&Equal<Ray>>("__eq")
      .template Operator<&RayText<Vector>>("__tostring");
}
Bounds NewBounds(const Vector3& center, const Vector3& size) { return {center, size}; }
void SetBoundsSize(Bounds& bounds, const Vector3& size) { bounds.Extents = size * 0.5f; }
std::string BoundsText(const Bounds& b) {
  return "Center: " + Vector3Text(b.Center) + ", Extents: " + Vector3Text(b.Extents);
}

engine::Keyframe NewKeyframe(float time, float value, std::optional<float> inTangent, std::optional<float> outTangent) {
  return {time, value, inTangent.value_or(0), outTangent.value_or(0)};
}
engine::AnimationCurve NewCurve() { return {}; }
int AddKey(engine::AnimationCurve& curve, const engine::Keyframe& key) { return curve.AddKey(key); }

IntList NewIntList() { return {}; }
void CheckIndex(const IntList& list, int index, bool endAllowed = false) {
  const auto size = static_cast<int>(list.Items.size());
  if (index < 0 || index > size || (index == size && !endAllowed))
    throw std::out_of_range("Index " + std::to_string(index) + " is outside the list of " + std::to_string(size));
}
int Count(const IntList& list) { return static_cast<int>(list.Items.size()); }
void Append(IntList& list, std::int32_t item) { list.Items.push_back(item); }
std::int32_t ItemAt(const IntList& list, int index) {
  CheckIndex(list, index);
  return list.Items[index];
}
void SetItem(IntList& list, int index, std::int32_t item) {
  CheckIndex(list, index);
  list.Items[index] = item;
}
void Insert(IntList& list, int index, std::int32_t item) {
  CheckIndex(list, index, true);
  list.Items.insert(list.Items.begin() + index, item);
}
void RemoveAt(IntList& list, int index) {
  CheckIndex(list, index);
  list.Items.erase(list.Items.begin() + index);
}
int IndexOf(const IntList& list, std::int32_t item) {
  for (std::size_t i = 0; i < list.Items.size(); ++i)
    if (list.Items[i] == item) return static_cast<int>(i);
  return -1;
}
bool Contains(const IntList& list, std::int32_t item) { return IndexOf(list, item) >= 0; }
bool Remove(IntList& list, std::int32_t item) {
  const int index = IndexOf(list, item);
  if (index < 0) return false;
  list.Items.erase(list.Items.begin() + index);
  return true;
}
void Clear(IntList& list) { list.Items.clear(); }
std::vector<std::int32_t> ToTable(const IntList& list) { return list.Items; }

template <class V>
struct Arithmetic {
  static void Bind(ClassBinder<V>& binder) {
    binder.template Operator<&Add<V>>("__add")
        .template Operator<&Subtract<V>>("__sub")
        .template Operator<&Times<V>>("__mul")
        .template Operator<&Divide<V>>("__div")
        .template Operator<&Negate<V>>("__unm")
        .template Operator<&Equal<V>>("__eq");
  }
};

void BindVectors(luabridge::LuaEnv& env) {
  ClassBinder<Vector2> vector2(env, "Vector2");
  vector2.Field<&Vector2::X>("x")
      .Field<&Vector2::Y>("y")
      .Property<&Vector2::Magnitude>("magnitude")
      .Property<&Vector2::SqrMagnitude>("sqrMagnitude")
      .Property<&Vector2::Normalized>("normalized")
      .Method<&Normalize<Vector2>>("Normalize")
      .Method<&SetVector2>("Set", {"x", "y"})
      .StaticFunction<&NewVector2>("new", {"x", "y"})
      .StaticProperty<&Fixed<Vector2{}>>("zero")
      .StaticProperty<&Fixed<Vector2{1, 1}>>("one")
      .StaticProperty<&Fixed<Vector2{0, 1}>>("up")
      .StaticProperty<&Fixed<Vector2{1, 0}>>("right")
      .StaticFunction<&Vector2::Dot>("Dot", {"a", "b"})
      .StaticFunction<&Vector2::Distance>("Distance", {"a", "b"})
      .StaticFunction<&Vector2::Lerp>("Lerp", {"a", "b", "t"})
      .Operator<&Vector2Text>("__tostring");
  Arithmetic<Vector2>::Bind(vector2);

  ClassBinder<Vector3> vector3(env, "Vector3");
  vector3.Field<&Vector3::X>("x")
      .Field<&Vector3::Y>("y")
      .Field<&Vector3::Z>("z")
      .Property<&Vector3::Magnitude>("magnitude")
      .Property<&Vector3::SqrMagnitude>("sqrMagnitude")
      .Property<&Vector3::Normalized>("normalized")
      .Method<&Normalize<Vector3>>("Normalize")
      .Method<&SetVector3>("Set", {"x", "y", "z"})
      .StaticFunction<&NewVector3>("new", {"x", "y", "z"})
      .StaticProperty<&Vector3::Zero>("zero")
      .StaticProperty<&Vector3::One>("one")
      .StaticProperty<&Vector3::Up>("up")
      .StaticProperty<&Fixed<Vector3{0, -1, 0}>>("down")
      .StaticProperty<&Fixed<Vector3{-1, 0, 0}>>("left")
      .StaticProperty<&Vector3::Right>("right")
      .StaticProperty<&Vector3::Forward>("forward")
      .StaticProperty<&Fixed<Vector3{0, 0, -1}>>("back")
      .StaticFunction<&Vector3::Dot>("Dot", {"a", "b"})
      .StaticFunction<&Vector3::Cross>("Cross", {"a", "b"})
      .StaticFunction<&Vector3::Scale>("Scale", {"a", "b"})
      .StaticFunction<&Vector3::Distance>("Distance", {"a", "b"})
      .StaticFunction<&Vector3::Lerp>("Lerp", {"a", "b", "t"})
      .StaticFunction<&Vector3::MoveTowards>("MoveTowards", {"current", "target", "maxDistanceDelta"})
      .Operator<&Vector3Text>("__tostring");
  Arithmetic<Vector3>::Bind(vector3);

  ClassBinder<Vector4> vector4(env, "Vector4");
  vector4.Field<&Vector4::X>("x")
      .Field<&Vector4::Y>("y")
      .Field<&Vector4::Z>("z")
      .Field<&Vector4::W>("w")
      .Property<&Vector4::Magnitude>("magnitude")
      .StaticFunction<&NewVector4>("new", {"x", "y", "z", "w"})
      .StaticProperty<&Fixed<Vector4{}>>("zero")
      .StaticFunction<&Vector4::Dot>("Dot", {"a", "b"})
      .StaticFunction<&Vector4::Lerp>("Lerp", {"a", "b", "t"})
      .Operator<&Vector4Text>("__tostring");
  Arithmetic<Vector4>::Bind(vector4);
}

void BindRotationsAndColours(luabridge::LuaEnv& env) {
  ClassBinder<Quaternion>(env, "Quaternion")
      .Field<&Quaternion::X>("x")
      .Field<&Quaternion::Y>("y")
      .Field<&Quaternion::Z>("z")
      .Field<&Quaternion::W>("w")
      .Property<&Quaternion::EulerAngles, &SetEulerAngles>("eulerAngles")
      .StaticFunction<&NewQuaternion>("new", {"x", "y", "z", "w"})
      .StaticProperty<&Quaternion::Identity>("identity")
      .StaticFunction<&EulerOf>("Euler", {"x", "y", "z"})
      .StaticFunction<&Quaternion::AngleAxis>("AngleAxis", {"angle", "axis"})
      .StaticFunction<&Quaternion::Inverse>("Inverse", {"rotation"})
      .StaticFunction<&Quaternion::Dot>("Dot", {"a", "b"})
      .StaticFunction<&Quaternion::Angle>("Angle", {"a", "b"})
      .StaticFunction<&Quaternion::Slerp>("Slerp", {"a", "b", "t"})
      .Operator<&Rotate>("__mul")
      .Operator<&Equal<Quaternion>>("__eq")
      .Operator<&QuaternionText>("__tostring");

  ClassBinder<Color>(env, "Color")
      .Field<&Color::R>("r")
      .Field<&Color::G>("g")
      .Field<&Color::B>("b")
      .Field<&Color::A>("a")
      .StaticFunction<&NewColor>("new", {"r", "g", "b", "a"})
      .StaticProperty<&Fixed<Color{1, 1, 1, 1}>>("white")
      .StaticProperty<&Fixed<Color{0, 0, 0, 1}>>("black")
      .StaticProperty<&Fixed<Color{1, 0, 0, 1}>>("red")
      .StaticProperty<&Fixed<Color{0, 1, 0, 1}>>("green")
      .StaticProperty<&Fixed<Color{0, 0, 1, 1}>>("blue")
      .StaticProperty<&Fixed<Color{1, 0.92156863f, 0.015686275f, 1}>>("yellow")
      .StaticProperty<&Fixed<Color{0.5f, 0.5f, 0.5f, 1}>>("gray")
      .StaticProperty<&Fixed<Color{0, 0, 0, 0}>>("clear")
      .StaticFunction<&Color::Lerp>("Lerp", {"a", "b", "t"})
      .Operator<&Add<Color>>("__add")
      .Operator<&Subtract<Color>>("__sub")
      .Operator<&Tint>("__mul")
      .Operator<&Divide<Color>>("__div")
      .Operator<&Equal<Color>>("__eq")
      .Operator<&ColorText>("__tostring");
}

void BindGeometry(luabridge::LuaEnv& env) {
  BindRay<Vector3>(env, "Ray");
  BindRay<Vector2>(env, "Ray2D");
  ClassBinder<Bounds>(env, "Bounds")
      .Property<&Bounds::Center>("center")
      .Property<&Bounds::Extents>("extents")
      .Property<&Bounds::Size, &SetBoundsSize>("size")
      .Property<&Bounds::Min>("min")
      .Property<&Bounds::Max>("max")
      .Method<&Bounds::Contains>("Contains", {"point"})
      .Method<&Bounds::Intersects>("Intersects", {"bounds"})
      .Method<&Bounds::Encapsulate>("Encapsulate", {"point"})
      .StaticFunction<&NewBounds>("new", {"center", "size"})
      .Operator<&Equal<Bounds>>("__eq")
      .Operator<&BoundsText>("__tostring");
  ClassBinder<engine::Keyframe>(env, "Keyframe")
      .Field<&engine::Keyframe::Time>("time")
      .Field<&engine::Keyframe::Value>("value")
      .Field<&engine::Keyframe::InTangent>("inTangent")
      .Field<&engine::Keyframe::OutTangent>("outTangent")
      .StaticFunction<&NewKeyframe>("new", {"time", "value", "inTangent", "outTangent"})
      .Operator<&Equal<engine::Keyframe>>("__eq");
  ClassBinder<engine::AnimationCurve>(env, "AnimationCurve")
      .Property<&engine::AnimationCurve::Length>("length")
      .Property<&engine::AnimationCurve::Keys>("keys")
      .Method<&engine::AnimationCurve::Evaluate>("Evaluate", {"time"})
      .Method<&AddKey>("AddKey", {"key"})
      .Method<&engine::AnimationCurve::RemoveKey>("RemoveKey", {"index"})
      .StaticFunction<&NewCurve>("new")
      .StaticFunction<&engine::AnimationCurve::Linear>("Linear", {"timeStart", "valueStart", "timeEnd", "valueEnd"});
}

void BindMathAndLists(luabridge::LuaEnv& env) {
  using engine::Mathf;
  ClassBinder<Mathf>(env, "Mathf")
      .Constant("PI", Mathf::PI)
      .Constant("Deg2Rad", Mathf::Deg2Rad)
      .Constant("Rad2Deg", Mathf::Rad2Deg)
      .StaticFunction<&Mathf::Clamp>("Clamp", {"value", "min", "max"})
      .StaticFunction<&Mathf::Clamp01>("Clamp01", {"value"})
      .StaticFunction<&Mathf::Lerp>("Lerp", {"a", "b", "t"})
      .StaticFunction<&Mathf::LerpUnclamped>("LerpUnclamped", {"a", "b", "t"})
      .StaticFunction<&Mathf::InverseLerp>("InverseLerp", {"a", "b", "value"})
      .StaticFunction<&Mathf::MoveTowards>("MoveTowards", {"current", "target", "maxDelta"})
      .StaticFunction<&Mathf::Approximately>("Approximately", {"a", "b"})
      .StaticFunction<&Mathf::Sign>("Sign", {"value"})
      .StaticFunction<&Mathf::Repeat>("Repeat", {"t", "length"})
      .StaticFunction<&Mathf::PingPong>("PingPong", {"t", "length"})
      .StaticFunction<&Mathf::SmoothStep>("SmoothStep", {"from", "to", "t"})
      .StaticFunction<&Mathf::DeltaAngle>("DeltaAngle", {"current", "target"});

  ClassBinder<IntList>(env, "IntList")
      .Property<&Count>("Count")
      .Method<&Append>("Add", {"item"})
      .Method<&ItemAt>("Get", {"index"})
      .Method<&SetItem>("Set", {"index", "item"})
      .Method<&Insert>("Insert", {"index", "item"})
      .Method<&RemoveAt>("RemoveAt", {"index"})
      .Method<&Remove>("Remove", {"item"})
      .Method<&IndexOf>("IndexOf", {"item"})
      .Method<&Contains>("Contains", {"item"})
      .Method<&Clear>("Clear")
      .Method<&ToTable>("ToTable")
      .StaticFunction<&NewIntList>("new");
}

}  // namespace

void BindValueTypes(luabridge::LuaEnv& env) {
  BindVectors(env);
  BindRotationsAndColours(env);
  BindGeometry(env);
  BindMathAndLists(env);
}

}  // namespace host
