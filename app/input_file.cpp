/*
 * Reads a command-line input file through the platform's size-limited reader and words a failure
 * with the kind of file, its path and the reason.
 */
#include "app/input_file.h"

#include "platform/file_io.h"
#include "platform/quote.h"

namespace app {

bool ReadInputFile(const std::string& path, std::string_view what, std::string& out,
                   std::string* error) {
  std::string why;
  const platform::ReadStatus status = platform::ReadRegularFile(path, kMaxInputFileBytes, out, why);
  if (status == platform::ReadStatus::Ok) return true;
  // Matches the reader's exact wording, so any other reason passes through unchanged.
  if (status == platform::ReadStatus::NotRegular && why == "not a regular file")
    why = "not a regular file (a pipe or a device cannot be read; save it to a file first)";
  if (error)
    *error = "cannot read " + std::string(what) + " " + platform::PrintablePath(path) + ": " + why;
  return false;
}

}  // namespace app
