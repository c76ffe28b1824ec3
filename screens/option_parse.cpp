#include "screens/option_parse.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <system_error>

#include "platform/debug.h"
#include "platform/engine.h"
#include "platform/scene_object.h"

namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Digits from `i` on; returns the index after the last one.
std::size_t SkipDigits(std::string_view text, std::size_t i) {
  while (i < text.size() && IsDigit(text[i])) ++i;
  return i;
}

}  // namespace

std::optional<int> ParseInteger(std::string_view text) {
  // from_chars takes a leading minus and no plus sign or spaces; the whole text must be used.
  std::int32_t value = 0;
  const char* first = text.data();
  const char* last = text.data() + text.size();
  auto [end, ec] = std::from_chars(first, last, value);
  if (ec != std::errc{} || end != last) return std::nullopt;
  return value;
}

std::optional<float> ParseNumber(std::string_view text) {
  // The shape is checked by hand: from_chars alone would also take "inf", "nan" and exponents.
  std::size_t i = 0;
  if (i < text.size() && text[i] == '-') ++i;
  const std::size_t intStart = i;
  i = SkipDigits(text, i);
  if (i == intStart) return std::nullopt;
  const std::size_t intEnd = i;
  if (i < text.size() && text[i] == '.') {
    const std::size_t fracStart = ++i;
    i = SkipDigits(text, i);
    if (i == fracStart) return std::nullopt;
  }
  if (i != text.size()) return std::nullopt;

  double value = 0;
  const char* last = text.data() + text.size();
  auto [end, ec] = std::from_chars(text.data(), last, value, std::chars_format::fixed);
  // Below one (only zeros before the point), out of range means too small for a double, such as
  // "0." and 400 zeros and "1": that is zero as a float, not a malformed value.
  const bool belowOne = text.find_first_not_of('0', intStart) >= intEnd;
  if (ec == std::errc::result_out_of_range && end == last && belowOne) {
    value = text.front() == '-' ? -0.0 : 0.0;
    ec = std::errc{};
  }
  if (ec != std::errc{} || end != last || !std::isfinite(value)) return std::nullopt;
  if (std::fabs(value) > static_cast<double>(std::numeric_limits<float>::max()))
    return std::nullopt;
  return static_cast<float>(value);
}

bool ParseFlag(std::string_view text) {
  return text == "true";
}

void ReportMalformed(const platform::Component& reader, std::string_view key,
                     std::string_view value, std::string_view form) {
  reader.engine().debug().Log(std::string(reader.Kind()) + " on \"" + reader.object().Path() +
                              "\": option \"" + std::string(key) + "\" = \"" + std::string(value) +
                              "\" is not " + (form == "integer" ? "an " : "a ") +
                              std::string(form) + "; left unchanged");
}

std::optional<int> ReadInteger(const Options& options, std::string_view key,
                               const platform::Component& reader) {
  const std::string* value = options.Get(key);
  if (!value) return std::nullopt;
  std::optional<int> parsed = ParseInteger(*value);
  if (!parsed) ReportMalformed(reader, key, *value, "integer");
  return parsed;
}

std::optional<float> ReadNumber(const Options& options, std::string_view key,
                                const platform::Component& reader) {
  const std::string* value = options.Get(key);
  if (!value) return std::nullopt;
  std::optional<float> parsed = ParseNumber(*value);
  if (!parsed) ReportMalformed(reader, key, *value, "number");
  return parsed;
}

std::optional<bool> ReadFlag(const Options& options, std::string_view key) {
  const std::string* value = options.Get(key);
  if (!value) return std::nullopt;
  return ParseFlag(*value);
}
