// The one set of strict readers for Options values. An integer is decimal digits with an optional
// leading minus sign and nothing else (no spaces, no plus sign, no trailing characters) within the
// range of a 32-bit int; leading zeros are fine ("007" is 7). A number is an integer optionally
// followed by a point and at least one digit ("0.75", "1", "-2.5"); exponents, "inf", "nan", hex
// and a bare point (".5", "5.") are refused, and so is a value outside the float range. A flag is
// true exactly for "true"; every other text, "True" included, is false, so a flag never fails.
//
// The Read helpers look a key up for the component that reads it: an absent key gives none
// quietly, a malformed value gives none and a line on the debug log naming the reader, the key and
// the value, so the caller leaves the element it drives unchanged.
#pragma once

#include <optional>
#include <string_view>

#include "platform/component.h"
#include "screens/options.h"

std::optional<int> ParseInteger(std::string_view text);
std::optional<float> ParseNumber(std::string_view text);
bool ParseFlag(std::string_view text);

// Reports a value that does not parse as `form` ("integer", "number") on the reader's debug log.
void ReportMalformed(const platform::Component& reader, std::string_view key,
                     std::string_view value, std::string_view form);

std::optional<int> ReadInteger(const Options& options, std::string_view key,
                               const platform::Component& reader);
std::optional<float> ReadNumber(const Options& options, std::string_view key,
                                const platform::Component& reader);
// None when absent; otherwise whether the value is exactly "true".
std::optional<bool> ReadFlag(const Options& options, std::string_view key);
