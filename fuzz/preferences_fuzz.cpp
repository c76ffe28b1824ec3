// The preferences file reader on arbitrary bytes: no crash, no undefined behaviour; whatever it
// keeps is written back as a file that reads again cleanly to the same values.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "platform/preferences.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const platform::ParsedPreferences parsed = platform::ParsePreferencesText(text);
  for (const std::string& problem : parsed.problems)
    FUZZ_CHECK(problem.rfind("line ", 0) == 0 || problem.rfind("file is empty", 0) == 0,
               "problem without a line: %s", problem.c_str());
  // A clean file has its header and every line whole.
  if (parsed.problems.empty())
    FUZZ_CHECK(text.rfind("blockpuzzle-preferences 1\n", 0) == 0 && text.back() == '\n',
               "read as clean without header or final end of line");

  const std::string written = platform::PreferencesText(parsed.values);
  const platform::ParsedPreferences again = platform::ParsePreferencesText(written);
  FUZZ_CHECK(again.problems.empty(), "the written file reads as damaged: %s",
             again.problems.front().c_str());
  FUZZ_CHECK(again.values == parsed.values, "the written file reads back %zu of %zu values",
             again.values.size(), parsed.values.size());
  // The writer keeps the file printable ASCII, one entry per line.
  for (char c : written)
    FUZZ_CHECK(c == '\n' || (c >= 0x20 && c <= 0x7e), "unprintable byte %d written",
               static_cast<int>(static_cast<unsigned char>(c)));
  return 0;
}
