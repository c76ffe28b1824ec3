// Whole-file reads and crash-safe whole-file writes for the runner's scripts, dumps and recordings.
#pragma once

#include <string>
#include <string_view>

namespace app {

// Reads the whole file; a pipe works too (for `--script <(...)`), a directory is refused by
// read(). False with the reason in `why`.
bool ReadWholeFile(const std::string& path, std::string& out, std::string& why);

// Writes through a temporary file next to `path`, fsync and a rename, so that a reader never sees
// half a file and a failed write leaves the old file alone. False with the reason in `error`.
bool WriteFileAtomically(const std::string& path, std::string_view contents, std::string* error);

}  // namespace app
