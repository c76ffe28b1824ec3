// Small value types shared by the whole engine: vectors, rotations, colours, rays and rectangles.
#pragma once

#include <cmath>

namespace platform {

struct Vec2 {
  float x = 0, y = 0;
  friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
  friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
  friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
  friend bool operator==(Vec2 a, Vec2 b) = default;
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
  friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
  friend Vec3 operator-(Vec3 a) { return {-a.x, -a.y, -a.z}; }
  friend Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
  friend Vec3 operator*(float s, Vec3 a) { return a * s; }
  friend bool operator==(Vec3 a, Vec3 b) = default;
  // Component-wise product, used for scales.
  static Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  static Vec3 Cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  float Length() const { return std::sqrt(x * x + y * y + z * z); }
  Vec3 Normalized() const {
    float l = Length();
    return l > 0 ? *this * (1.0f / l) : Vec3{};
  }
};

// A rotation as a unit quaternion.
struct Quat {
  float x = 0, y = 0, z = 0, w = 1;
  friend bool operator==(Quat a, Quat b) = default;
  friend Quat operator*(Quat a, Quat b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w,
            a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
  }
  Quat Inverse() const { return {-x, -y, -z, w}; }
  Vec3 Rotate(Vec3 v) const {
    Vec3 u{x, y, z};
    Vec3 t = Vec3::Cross(u, v) * 2.0f;
    return v + t * w + Vec3::Cross(u, t);
  }
  static Quat AxisAngle(Vec3 axis, float radians) {
    Vec3 a = axis.Normalized();
    float s = std::sin(radians / 2);
    return {a.x * s, a.y * s, a.z * s, std::cos(radians / 2)};
  }
  // Euler angles in degrees, applied z, then x, then y (as common engines do).
  static Quat Euler(float xDeg, float yDeg, float zDeg) {
    constexpr float k = 3.14159265358979f / 180.0f;
    return AxisAngle({0, 1, 0}, yDeg * k) * AxisAngle({1, 0, 0}, xDeg * k) *
           AxisAngle({0, 0, 1}, zDeg * k);
  }
};

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  friend bool operator==(Color a, Color b) = default;
  // From 0xRRGGBB.
  static constexpr Color Hex(unsigned rgb, float alpha = 1) {
    return {((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f, alpha};
  }
};

struct Ray {
  Vec3 origin;
  Vec3 direction;  // unit length
  Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

// A plane given by its unit normal and a point on it.
struct Plane {
  Vec3 normal;
  float distance = 0;  // signed distance of the origin along -normal, as n·p + d = 0
  Plane(Vec3 n, Vec3 point) : normal(n.Normalized()), distance(-Vec3::Dot(normal, point)) {}
  // Distance along the ray to the plane; false when the ray is parallel to it or points away.
  bool Raycast(const Ray& ray, float& enter) const {
    float vdot = Vec3::Dot(ray.direction, normal);
    float ndot = -Vec3::Dot(ray.origin, normal) - distance;
    if (std::fabs(vdot) < 1e-12f) {
      enter = 0;
      return false;
    }
    enter = ndot / vdot;
    return enter > 0;
  }
};

// An axis-aligned rectangle in screen pixels, origin at the bottom-left.
struct Rect {
  float x = 0, y = 0, w = 0, h = 0;
  bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
  Vec2 Center() const { return {x + w / 2, y + h / 2}; }
  friend bool operator==(Rect a, Rect b) = default;
};

}  // namespace platform
