// Reading a script or a recording given on the command line.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace app {

// Far more than any script or hours of recorded play; a larger file is not one of them.
inline constexpr std::size_t kMaxInputFileBytes = std::size_t{64} << 20;

// Reads the regular file at `path` (a FIFO, a device or a folder is refused without waiting on
// it). False with "cannot read WHAT FILE: reason" in `error`.
bool ReadInputFile(const std::string& path, std::string_view what, std::string& out,
                   std::string* error);

}  // namespace app
