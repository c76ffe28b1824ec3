// Text in double quotes, for messages that show what the user wrote.
#pragma once

#include <string>
#include <string_view>

namespace app {

inline std::string Quote(std::string_view s) {
  std::string out;
  out.reserve(s.size() + 2);
  out += '"';
  out.append(s);
  out += '"';
  return out;
}

}  // namespace app
