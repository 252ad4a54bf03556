#pragma once
// Plain value types for positions, rotations and sizes. Only what the host's classes read and
// write; there is no renderer, so no matrices.

namespace engine {

struct Vector2 {
  float X = 0, Y = 0;
  friend bool operator==(const Vector2&, const Vector2&) = default;
};

struct Vector3 {
  float X = 0, Y = 0, Z = 0;
  static constexpr Vector3 Zero() { return {0, 0, 0}; }
  static constexpr Vector3 One() { return {1, 1, 1}; }
  friend bool operator==(const Vector3&, const Vector3&) = default;
};

struct Vector4 {
  float X = 0, Y = 0, Z = 0, W = 0;
  friend bool operator==(const Vector4&, const Vector4&) = default;
};

// Euler angles are degrees that turn z degrees about the z axis, then x about the x axis, then y
// about the y axis, all about the fixed axes. Read back, each angle lies in [0, 360).
struct Quaternion {
  float X = 0, Y = 0, Z = 0, W = 1;
  static constexpr Quaternion Identity() { return {0, 0, 0, 1}; }
  static Quaternion Euler(const Vector3& degrees);
  Vector3 EulerAngles() const;
  friend bool operator==(const Quaternion&, const Quaternion&) = default;
};

}  // namespace engine
