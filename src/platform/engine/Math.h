#pragma once
// Plain value types for positions, rotations, sizes, rays and boxes, with the arithmetic that
// scripts and host code do on them. There is no renderer, so no matrices.
#include <cmath>

namespace engine {

struct Vector2 {
  float X = 0, Y = 0;
  friend bool operator==(const Vector2&, const Vector2&) = default;

  friend Vector2 operator+(Vector2 a, Vector2 b) { return {a.X + b.X, a.Y + b.Y}; }
  friend Vector2 operator-(Vector2 a, Vector2 b) { return {a.X - b.X, a.Y - b.Y}; }
  friend Vector2 operator-(Vector2 a) { return {-a.X, -a.Y}; }
  friend Vector2 operator*(Vector2 a, float s) { return {a.X * s, a.Y * s}; }
  friend Vector2 operator/(Vector2 a, float s) { return {a.X / s, a.Y / s}; }

  float SqrMagnitude() const { return X * X + Y * Y; }
  float Magnitude() const { return std::sqrt(SqrMagnitude()); }
  // Zero for a vector too short to have a direction.
  Vector2 Normalized() const;
  static float Dot(Vector2 a, Vector2 b) { return a.X * b.X + a.Y * b.Y; }
  static float Distance(Vector2 a, Vector2 b) { return (a - b).Magnitude(); }
  // t is clamped to [0, 1].
  static Vector2 Lerp(Vector2 a, Vector2 b, float t);
};

struct Vector3 {
  float X = 0, Y = 0, Z = 0;
  static constexpr Vector3 Zero() { return {0, 0, 0}; }
  static constexpr Vector3 One() { return {1, 1, 1}; }
  static constexpr Vector3 Up() { return {0, 1, 0}; }
  static constexpr Vector3 Right() { return {1, 0, 0}; }
  static constexpr Vector3 Forward() { return {0, 0, 1}; }
  friend bool operator==(const Vector3&, const Vector3&) = default;

  friend Vector3 operator+(Vector3 a, Vector3 b) { return {a.X + b.X, a.Y + b.Y, a.Z + b.Z}; }
  friend Vector3 operator-(Vector3 a, Vector3 b) { return {a.X - b.X, a.Y - b.Y, a.Z - b.Z}; }
  friend Vector3 operator-(Vector3 a) { return {-a.X, -a.Y, -a.Z}; }
  friend Vector3 operator*(Vector3 a, float s) { return {a.X * s, a.Y * s, a.Z * s}; }
  friend Vector3 operator/(Vector3 a, float s) { return {a.X / s, a.Y / s, a.Z / s}; }

  float SqrMagnitude() const { return X * X + Y * Y + Z * Z; }
  float Magnitude() const { return std::sqrt(SqrMagnitude()); }
  Vector3 Normalized() const;
  static float Dot(Vector3 a, Vector3 b) { return a.X * b.X + a.Y * b.Y + a.Z * b.Z; }
  static Vector3 Cross(Vector3 a, Vector3 b) {
    return {a.Y * b.Z - a.Z * b.Y, a.Z * b.X - a.X * b.Z, a.X * b.Y - a.Y * b.X};
  }
  static Vector3 Scale(Vector3 a, Vector3 b) { return {a.X * b.X, a.Y * b.Y, a.Z * b.Z}; }
  static float Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }
  static Vector3 Lerp(Vector3 a, Vector3 b, float t);
  // Moves current towards target by at most maxDistanceDelta, never past it.
  static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta);
};

struct Vector4 {
  float X = 0, Y = 0, Z = 0, W = 0;
  friend bool operator==(const Vector4&, const Vector4&) = default;

  friend Vector4 operator+(Vector4 a, Vector4 b) { return {a.X + b.X, a.Y + b.Y, a.Z + b.Z, a.W + b.W}; }
  friend Vector4 operator-(Vector4 a, Vector4 b) { return {a.X - b.X, a.Y - b.Y, a.Z - b.Z, a.W - b.W}; }
  friend Vector4 operator-(Vector4 a) { return {-a.X, -a.Y, -a.Z, -a.W}; }
  friend Vector4 operator*(Vector4 a, float s) { return {a.X * s, a.Y * s, a.Z * s, a.W * s}; }
  friend Vector4 operator/(Vector4 a, float s) { return {a.X / s, a.Y / s, a.Z / s, a.W / s}; }

  float Magnitude() const { return std::sqrt(Dot(*this, *this)); }
  static float Dot(Vector4 a, Vector4 b) { return a.X * b.X + a.Y * b.Y + a.Z * b.Z + a.W * b.W; }
  static Vector4 Lerp(Vector4 a, Vector4 b, float t);
};

// Euler angles are degrees that turn z degrees about the z axis, then x about the x axis, then y
// about the y axis, all about the fixed axes. Read back, each angle lies in [0, 360).
struct Quaternion {
  float X = 0, Y = 0, Z = 0, W = 1;
  static constexpr Quaternion Identity() { return {0, 0, 0, 1}; }
  static Quaternion Euler(const Vector3& degrees);
  Vector3 EulerAngles() const;
  friend bool operator==(const Quaternion&, const Quaternion&) = default;

  // a then b applied as one rotation: b first, then a.
  friend Quaternion operator*(const Quaternion& a, const Quaternion& b);
  friend Vector3 operator*(const Quaternion& rotation, const Vector3& point);
  static Quaternion AngleAxis(float degrees, Vector3 axis);
  static Quaternion Inverse(const Quaternion& rotation);
  static float Dot(const Quaternion& a, const Quaternion& b) { return a.X * b.X + a.Y * b.Y + a.Z * b.Z + a.W * b.W; }
  // The angle in degrees between two rotations.
  static float Angle(const Quaternion& a, const Quaternion& b);
  // Spherical interpolation, t clamped to [0, 1].
  static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
};

// A half-line in 3D (Ray) or in the plane (Ray2D).
template <class Vector>
struct BasicRay {
  Vector Origin;
  Vector Direction;  // unit length

  BasicRay() = default;
  BasicRay(Vector origin, Vector direction) : Origin(origin), Direction(direction.Normalized()) {}
  Vector GetPoint(float distance) const { return Origin + Direction * distance; }
  friend bool operator==(const BasicRay&, const BasicRay&) = default;
};
using Ray = BasicRay<Vector3>;
using Ray2D = BasicRay<Vector2>;

// An axis-aligned box.
struct Bounds {
  Vector3 Center;
  Vector3 Extents;  // half the size

  Bounds() = default;
  Bounds(Vector3 center, Vector3 size) : Center(center), Extents(size * 0.5f) {}
  Vector3 Size() const { return Extents * 2.0f; }
  Vector3 Min() const { return Center - Extents; }
  Vector3 Max() const { return Center + Extents; }
  bool Contains(Vector3 point) const;
  bool Intersects(const Bounds& other) const;
  // Grows the box to hold the point.
  void Encapsulate(Vector3 point);
  friend bool operator==(const Bounds&, const Bounds&) = default;
};

// The float helpers scripts use beside Lua's own math library.
struct Mathf {
  static constexpr float PI = 3.14159265358979f;
  static constexpr float Deg2Rad = PI / 180.0f;
  static constexpr float Rad2Deg = 180.0f / PI;

  static float Clamp(float value, float min, float max) { return value < min ? min : (value > max ? max : value); }
  static float Clamp01(float value) { return Clamp(value, 0, 1); }
  static float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
  static float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
  // Where value lies between a and b, in [0, 1]; 0 when a equals b.
  static float InverseLerp(float a, float b, float value) { return a == b ? 0 : Clamp01((value - a) / (b - a)); }
  static float MoveTowards(float current, float target, float maxDelta);
  // Equal within a few units of the last place of the larger.
  static bool Approximately(float a, float b);
  // 1 for zero and above, -1 below.
  static float Sign(float value) { return value >= 0 ? 1.0f : -1.0f; }
  // value wrapped into [0, length).
  static float Repeat(float t, float length);
  static float PingPong(float t, float length);
  static float SmoothStep(float from, float to, float t);
  // The shortest difference between two angles in degrees, in [-180, 180].
  static float DeltaAngle(float current, float target);
};

}  // namespace engine
