// Values the user wrote, made safe to echo in a message: every byte outside printable ASCII (a
// control character, an escape sequence, a NUL, a byte of a multi-byte character) is shown as
// \xNN, and a long value is cut, so a message stays one short line that cannot steer the terminal.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// The most bytes of a value shown by default; the rest is replaced by "...".
inline constexpr std::size_t kMaxEchoedBytes = 80;

inline constexpr char kHexDigits[] = "0123456789ABCDEF";

// `s` escaped and cut, without quotes (for file names and flags).
inline std::string Printable(std::string_view s, std::size_t maxBytes = kMaxEchoedBytes) {
  std::string out;
  const std::size_t shown = s.size() > maxBytes ? maxBytes : s.size();
  out.reserve(shown + 8);
  for (std::size_t i = 0; i < shown; ++i) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c >= 0x20 && c <= 0x7e && c != '\\') {
      out += static_cast<char>(c);
    } else {
      out += "\\x";
      out += kHexDigits[c >> 4];
      out += kHexDigits[c & 0xf];
    }
  }
  if (s.size() > shown) out += "...";
  return out;
}

// A file or folder name: escaped as any value, cut only when far longer than any real path.
inline std::string PrintablePath(std::string_view path) {
  return Printable(path, 1024);
}

// `s` escaped and cut, in double quotes.
inline std::string Quote(std::string_view s, std::size_t maxBytes = kMaxEchoedBytes) {
  return '"' + Printable(s, maxBytes) + '"';
}

// `text` with every byte `escaped(c)` holds for written as %XX, so that a text of any bytes stands
// in a file as one token of printable ASCII; '%' must be among the escaped bytes.
template <class Escaped>
std::string PercentEscape(std::string_view text, Escaped escaped) {
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (escaped(c)) {
      out += '%';
      out += kHexDigits[c >> 4];
      out += kHexDigits[c & 0xf];
    } else {
      out += ch;
    }
  }
  return out;
}

}  // namespace platform
