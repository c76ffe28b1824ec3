// The strict Options value readers on arbitrary text: no crash, no undefined behaviour, and each
// accepts exactly the form it documents, with the value the text spells.
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "screens/option_parse.h"

namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Digits with an optional leading minus; `frac` allows one point followed by at least one digit.
bool HasForm(std::string_view s, bool frac) {
  std::size_t i = 0;
  if (i < s.size() && s[i] == '-') ++i;
  const std::size_t start = i;
  while (i < s.size() && IsDigit(s[i])) ++i;
  if (i == start) return false;
  if (frac && i < s.size() && s[i] == '.') {
    const std::size_t point = ++i;
    while (i < s.size() && IsDigit(s[i])) ++i;
    if (i == point) return false;
  }
  return i == s.size();
}

// The integer the digits spell, or none beyond the 32-bit range; `s` has the integer form.
bool SpelledInteger(std::string_view s, std::int64_t& out) {
  const bool negative = s.front() == '-';
  std::int64_t v = 0;
  for (std::size_t i = negative ? 1 : 0; i < s.size(); ++i) {
    v = v * 10 + (s[i] - '0');
    if (v > std::int64_t{1} << 32) return false;
  }
  out = negative ? -v : v;
  return out >= INT32_MIN && out <= INT32_MAX;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);

  const std::optional<int> integer = ParseInteger(text);
  std::int64_t spelled = 0;
  const bool isInteger = HasForm(text, false) && SpelledInteger(text, spelled);
  FUZZ_CHECK(integer.has_value() == isInteger, "ParseInteger(\"%s\") %s", text.c_str(),
             integer ? "accepted" : "refused");
  if (integer) FUZZ_CHECK(*integer == spelled, "ParseInteger(\"%s\") = %d", text.c_str(), *integer);

  const std::optional<float> number = ParseNumber(text);
  if (number) {
    FUZZ_CHECK(HasForm(text, true), "ParseNumber accepted \"%s\"", text.c_str());
    FUZZ_CHECK(std::isfinite(*number), "ParseNumber(\"%s\") is not finite", text.c_str());
    const double expected = std::strtod(text.c_str(), nullptr);
    FUZZ_CHECK(*number == static_cast<float>(expected), "ParseNumber(\"%s\") = %g", text.c_str(),
               static_cast<double>(*number));
  } else if (HasForm(text, true)) {
    // The form is right: only a value beyond the float range may be refused.
    const double value = std::strtod(text.c_str(), nullptr);
    FUZZ_CHECK(!(std::fabs(value) <= FLT_MAX), "ParseNumber refused \"%s\"", text.c_str());
  }
  // Every integer is a number too.
  if (integer)
    FUZZ_CHECK(number.has_value(), "\"%s\" is an integer but not a number", text.c_str());

  FUZZ_CHECK(ParseFlag(text) == (text == "true"), "ParseFlag(\"%s\")", text.c_str());
  return 0;
}
