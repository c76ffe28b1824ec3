// Whole-file reads and crash-safe whole-file writes: the one way the game reads its scripts,
// recordings and save, and writes its save, dumps, recordings and screenshots.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// Replaces the file at `path` with `contents` in one step: a reader sees the old file or the new
// one, never half of one, and a crash or a failed write leaves the old file as it was. The data go
// to a temporary file created exclusively beside the target (a fresh name, never an existing file
// or a link), are synced, renamed over the target, and the folder is synced. Nothing outside the
// target's folder is written, and a target that is not a regular file (a link, a folder, a FIFO)
// is not replaced. False with the reason in `error`.
bool WriteFileAtomically(const std::string& path, std::string_view contents, std::string* error);

enum class ReadStatus {
  Ok,
  Missing,     // nothing at the path (or a path through something that is not a folder)
  NotRegular,  // a folder, FIFO, device or socket
  TooLarge,    // larger than the cap
  Failed,      // cannot be opened or read
};

// Reads a whole regular file of at most `maxBytes` bytes. A FIFO or a device is refused without
// blocking on it. On anything but Ok, `why` says what is wrong in a few words.
ReadStatus ReadRegularFile(const std::string& path, std::size_t maxBytes, std::string& out,
                           std::string& why);

// The folder part of `path`: "." for a bare name, "/" for a file in the root.
std::string ParentFolder(const std::string& path);

}  // namespace platform
