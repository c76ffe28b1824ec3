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

// `s` escaped and cut, without quotes (for file names and flags).
inline std::string Printable(std::string_view s, std::size_t maxBytes = kMaxEchoedBytes) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  const std::size_t shown = s.size() > maxBytes ? maxBytes : s.size();
  out.reserve(shown + 8);
  for (std::size_t i = 0; i < shown; ++i) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c >= 0x20 && c <= 0x7e && c != '\\') {
      out += static_cast<char>(c);
    } else {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 0xf];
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

}  // namespace platform
