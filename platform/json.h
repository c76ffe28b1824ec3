// A small streaming JSON writer for the scene dump and recordings.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"

namespace platform {

class JsonWriter {
 public:
  void BeginObject();
  void EndObject();
  void BeginArray();
  void EndArray();
  // Member name inside an object; follow it with a value or a Begin call.
  JsonWriter& Key(std::string_view key);
  void String(std::string_view s);
  void Int(std::int64_t v);
  void Number(double v);
  void Bool(bool v);
  void Null();
  void Vec(Vec3 v);          // [x, y, z]
  void Vec(Vec2 v);          // [x, y]
  void RectValue(Rect r);    // {"x":…, "y":…, "w":…, "h":…}
  void ColorValue(Color c);  // [r, g, b, a]

  // Shorthands for a member and its value.
  void Field(std::string_view key, std::string_view s) { Key(key).String(s); }
  void Field(std::string_view key, const char* s) { Key(key).String(s); }
  void Field(std::string_view key, const std::string& s) { Key(key).String(s); }
  void Field(std::string_view key, bool v) { Key(key).Bool(v); }
  void Field(std::string_view key, int v) { Key(key).Int(v); }
  void Field(std::string_view key, std::int64_t v) { Key(key).Int(v); }
  void Field(std::string_view key, std::uint64_t v) { Key(key).Int(static_cast<std::int64_t>(v)); }
  void Field(std::string_view key, float v) { Key(key).Number(v); }
  void Field(std::string_view key, double v) { Key(key).Number(v); }
  void Field(std::string_view key, Vec3 v) { Key(key).Vec(v); }

  const std::string& str() const { return out_; }

 private:
  void Separate();
  std::string out_;
  std::vector<bool> first_;  // per open container: no member written yet
  bool afterKey_ = false;
};

// Escapes a string as a JSON string literal, quotes included.
std::string JsonQuote(std::string_view s);

}  // namespace platform
