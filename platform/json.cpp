/*
 * Builds JSON text by appending to one string, with commas placed automatically. Each value, key
 * or opening bracket first goes through Separate, which consults a stack holding one flag per open
 * container. Begin and End calls must pair up, since closing pops that stack unchecked, and a key
 * must be followed by exactly one value.
 */
#include "platform/json.h"

#include <cmath>
#include <cstdio>

namespace platform {

std::string JsonQuote(std::string_view s) {
  std::string out = "\"";
  // Unsigned, so UTF-8 bytes from 0x80 up don't turn negative and pass the control-character test
  // below.
  for (unsigned char c : s) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  out += '"';
  return out;
}

void JsonWriter::Separate() {
  // A value right after its key takes no comma: Key "a", Int 1, Key "b" gives "a":1,"b": in the
  // output.
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  if (!first_.empty()) {
    if (!first_.back()) out_ += ',';
    first_.back() = false;
  }
}

void JsonWriter::BeginObject() {
  Separate();
  out_ += '{';
  // Pushed after Separate, which must update the parent's flag, not this one.
  first_.push_back(true);
}
void JsonWriter::EndObject() {
  out_ += '}';
  first_.pop_back();
}
void JsonWriter::BeginArray() {
  Separate();
  out_ += '[';
  first_.push_back(true);
}
void JsonWriter::EndArray() {
  out_ += ']';
  first_.pop_back();
}
JsonWriter& JsonWriter::Key(std::string_view key) {
  Separate();
  out_ += JsonQuote(key);
  out_ += ':';
  afterKey_ = true;
  return *this;
}
void JsonWriter::String(std::string_view s) {
  Separate();
  out_ += JsonQuote(s);
}
void JsonWriter::Int(std::int64_t v) {
  Separate();
  out_ += std::to_string(v);
}
void JsonWriter::Number(double v) {
  Separate();
  // JSON has no NaN or infinity.
  if (!std::isfinite(v)) {
    out_ += "null";
    return;
  }
  char buf[32];
  // Six significant digits: 1234567 becomes 1.23457e+06.
  std::snprintf(buf, sizeof buf, "%.6g", v);
  out_ += buf;
}
void JsonWriter::Bool(bool v) {
  Separate();
  out_ += v ? "true" : "false";
}
void JsonWriter::Null() {
  Separate();
  out_ += "null";
}
void JsonWriter::Vec(Vec3 v) {
  BeginArray();
  Number(v.x);
  Number(v.y);
  Number(v.z);
  EndArray();
}
void JsonWriter::Vec(Vec2 v) {
  BeginArray();
  Number(v.x);
  Number(v.y);
  EndArray();
}
void JsonWriter::RectValue(Rect r) {
  BeginObject();
  Field("x", r.x);
  Field("y", r.y);
  Field("w", r.w);
  Field("h", r.h);
  EndObject();
}
void JsonWriter::ColorValue(Color c) {
  BeginArray();
  Number(c.r);
  Number(c.g);
  Number(c.b);
  Number(c.a);
  EndArray();
}

}  // namespace platform
