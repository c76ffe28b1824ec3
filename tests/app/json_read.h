// A small JSON reader for the app tests: enough to walk a scene dump. Throws std::runtime_error on
// malformed input, so a broken dump fails the test that reads it.
#pragma once

#include <cstdlib>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace testjson {

// Turns JSON text into a tree of values that tests look up by key or index. A one-pass recursive
// descent moves a single cursor over the text, and the lookups throw when a key, index, object or
// component is absent. The type tag says which member holds the data; the others keep their
// defaults. Strings are copied into the tree, so it outlives the text, but lookups return
// references into the tree, which must stay alive while they are used.
struct Value {
  enum class Type { Null, Bool, Number, String, Array, Object } type = Type::Null;
  bool boolean = false;
  double number = 0;
  std::string string;
  std::vector<Value> array;
  std::map<std::string, Value> object;  // a repeated key keeps its last value

  bool isNull() const { return type == Type::Null; }
  bool has(const std::string& key) const { return object.count(key) != 0; }
  const Value& operator[](const std::string& key) const {
    auto it = object.find(key);
    // Throws where std::map's own operator[] would insert an empty value, so a mistyped key can't
    // read as zero or false.
    if (type != Type::Object || it == object.end()) throw std::runtime_error("no key " + key);
    return it->second;
  }
  const Value& operator[](std::size_t i) const {
    if (type != Type::Array || i >= array.size()) throw std::runtime_error("no index");
    return array[i];
  }
  // A scalar or null gives 0, since its object map is empty.
  std::size_t size() const { return type == Type::Array ? array.size() : object.size(); }
};

class Reader {
 public:
  explicit Reader(std::string_view text) : s_(text) {}
  Value Document() {
    Value v = Parse();
    Space();
    // Parse stops after one complete value, so "{} x" is caught only here.
    if (i_ != s_.size()) Fail("trailing characters");
    return v;
  }

 private:
  [[noreturn]] void Fail(const char* what) {
    throw std::runtime_error(std::string("bad JSON at ") + std::to_string(i_) + ": " + what);
  }
  void Space() {
    while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\n' || s_[i_] == '\t' || s_[i_] == '\r'))
      ++i_;
  }
  // Leading whitespace stays consumed even when the character doesn't match, so a failed Eat can
  // be followed by another try.
  bool Eat(char c) {
    Space();
    if (i_ < s_.size() && s_[i_] == c) {
      ++i_;
      return true;
    }
    return false;
  }
  void Expect(char c) {
    if (!Eat(c)) Fail("unexpected character");
  }
  // The cursor moves only on a full match, which lets Parse try one word after another from the
  // same place.
  bool Word(std::string_view w) {
    if (s_.substr(i_, w.size()) != w) return false;
    i_ += w.size();
    return true;
  }
  std::string Str() {
    Expect('"');
    std::string out;
    while (i_ < s_.size() && s_[i_] != '"') {
      char c = s_[i_++];
      if (c == '\\') {
        if (i_ >= s_.size()) Fail("bad escape");
        char e = s_[i_++];
        switch (e) {
          case 'n':
            out += '\n';
            break;
          case 't':
            out += '\t';
            break;
          case 'r':
            out += '\r';
            break;
          case 'u':
            if (i_ + 4 > s_.size()) Fail("bad escape");
            out +=
                static_cast<char>(std::strtol(std::string(s_.substr(i_, 4)).c_str(), nullptr, 16));
            i_ += 4;
            break;
          default:
            // An escaped quote, backslash or slash stands for itself.
            out += e;
        }
      } else {
        out += c;
      }
    }
    // The loop also ends when the text runs out; an unterminated string then fails here.
    Expect('"');
    return out;
  }
  Value Parse() {
    Space();
    if (i_ >= s_.size()) Fail("unexpected end");
    Value v;
    const char c = s_[i_];
    if (c == '{') {
      ++i_;
      v.type = Value::Type::Object;
      // The empty object returns early because the loop below demands a key, which also makes a
      // trailing comma an error.
      if (Eat('}')) return v;
      do {
        Space();
        std::string key = Str();
        Expect(':');
        v.object[key] = Parse();
      } while (Eat(','));
      Expect('}');
    } else if (c == '[') {
      ++i_;
      v.type = Value::Type::Array;
      if (Eat(']')) return v;
      do v.array.push_back(Parse());
      while (Eat(','));
      Expect(']');
    } else if (c == '"') {
      v.type = Value::Type::String;
      v.string = Str();
    } else if (Word("true")) {
      v.type = Value::Type::Bool;
      v.boolean = true;
    } else if (Word("false")) {
      v.type = Value::Type::Bool;
    } else if (Word("null")) {
    } else {
      // strtod needs a terminated string, which a view doesn't promise, hence the copy. For
      // "12.5," it stops at the comma and the cursor advances by 4.
      const std::string rest(s_.substr(i_, 64));
      char* end = nullptr;
      v.type = Value::Type::Number;
      v.number = std::strtod(rest.c_str(), &end);
      if (end == rest.c_str()) Fail("bad value");
      i_ += static_cast<std::size_t>(end - rest.c_str());
    }
    return v;
  }
  // Not owned: the text must outlive the reader.
  std::string_view s_;
  std::size_t i_ = 0;
};

inline Value Parse(std::string_view text) {
  return Reader(text).Document();
}

// The object with `path` in a scene dump, or a thrown error.
inline const Value& Object(const Value& dump, const std::string& path) {
  for (const Value& o : dump["objects"].array)
    if (o["path"].string == path) return o;
  throw std::runtime_error("no object " + path);
}

// The first component of `kind` on a dumped object, or a thrown error.
inline const Value& ComponentOf(const Value& object, const std::string& kind) {
  for (const Value& c : object["components"].array)
    if (c["kind"].string == kind) return c;
  throw std::runtime_error("no component " + kind);
}

}  // namespace testjson
