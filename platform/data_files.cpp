/*
 * Stores named texts in a map when the folder name is empty, and otherwise as files in that
 * folder. Operations that change something first refuse on a read-only store, then take the memory
 * or the disk path. On disk, a removal or a rename is followed by a sync of the folder, because a
 * changed directory entry is only durable once the directory itself is synced. Failures are
 * returned, with the reason written only if the caller passed a place for it.
 */
#include "platform/data_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/file_io.h"

namespace platform {

namespace {

// Names tried for a damaged file kept aside: NAME.corrupt, NAME.corrupt.1, ...
constexpr int kMaxAsideCopies = 1000;

bool SyncFolder(const std::string& folder, std::string* error) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    if (error) *error = std::strerror(errno);
    return false;
  }
  int rc = 0;
  // A signal can interrupt fsync; only that failure is retried.
  while ((rc = ::fsync(fd)) != 0 && errno == EINTR) {
  }
  // Saved before close, which may overwrite errno.
  const int err = errno;
  ::close(fd);
  if (rc != 0 && error) *error = std::strerror(err);
  return rc == 0;
}

bool Exists(const std::string& path) {
  struct stat st {};
  // lstat does not follow links, so a dangling symbolic link also counts as a taken name.
  return ::lstat(path.c_str(), &st) == 0;
}

// Returns false so that a caller can set the reason and fail in one statement.
bool Fail(std::string* error, std::string why) {
  if (error) *error = std::move(why);
  return false;
}

}  // namespace

DataFiles::DataFiles(std::string folder, bool readOnly)
    : folder_(std::move(folder)), readOnly_(readOnly) {}

std::string DataFiles::PathOf(std::string_view name) const {
  if (inMemory()) return std::string(name) + " (in memory)";
  return folder_ + "/" + std::string(name);
}

std::optional<std::string> DataFiles::Read(std::string_view name, std::string* why) const {
  if (inMemory()) {
    auto it = memory_.find(name);
    if (it == memory_.end()) return std::nullopt;
    return it->second;
  }
  std::string text, reason;
  switch (ReadRegularFile(PathOf(name), kMaxBytes, text, reason)) {
    case ReadStatus::Ok:
      return text;
    case ReadStatus::Missing:
      // Leaves `why` untouched, which is how a caller tells an absent file from an unreadable one.
      return std::nullopt;
    default:
      if (why) *why = reason;
      return std::nullopt;
  }
}

bool DataFiles::Write(std::string_view name, std::string_view text, std::string* error) {
  if (readOnly_) return Fail(error, "the save is in use by another copy of the game");
  if (inMemory()) {
    memory_[std::string(name)] = std::string(text);
    return true;
  }
  return WriteFileAtomically(PathOf(name), text, error);
}

bool DataFiles::Remove(std::string_view name, std::string* error) {
  if (readOnly_) return Fail(error, "the save is in use by another copy of the game");
  if (inMemory()) {
    memory_.erase(std::string(name));
    return true;
  }
  if (::unlink(PathOf(name).c_str()) != 0) {
    if (errno == ENOENT) return true;
    return Fail(error, std::strerror(errno));
  }
  // False here means that the sync failed; the name is already gone from the folder.
  return SyncFolder(folder_, error);
}

std::optional<std::string> DataFiles::KeepAside(std::string_view name, std::string* error) {
  if (readOnly_) {
    Fail(error, "the save is in use by another copy of the game");
    return std::nullopt;
  }
  const std::string base = std::string(name) + ".corrupt";
  if (inMemory()) {
    auto it = memory_.find(name);
    if (it == memory_.end()) {
      Fail(error, "no such file");
      return std::nullopt;
    }
    std::string aside = base;
    for (int n = 1; memory_.count(aside) && n < kMaxAsideCopies; ++n)
      aside = base + "." + std::to_string(n);
    // Inserting into a map keeps `it` valid, so the text can be moved to its new name before the
    // old entry is erased.
    memory_[aside] = std::move(it->second);
    memory_.erase(it);
    return aside;
  }
  std::string aside = base;
  // Tries the plain name, then .1 up to .999: when n reaches 1000, the name just found taken was
  // .999, and the search gives up.
  for (int n = 1; Exists(folder_ + "/" + aside); ++n) {
    if (n == kMaxAsideCopies) {
      Fail(error, "every name from " + base + " to " + base + "." +
                      std::to_string(kMaxAsideCopies - 1) + " is taken");
      return std::nullopt;
    }
    aside = base + "." + std::to_string(n);
  }
  // rename silently replaces an existing target, hence the search for a free name first.
  if (std::rename(PathOf(name).c_str(), (folder_ + "/" + aside).c_str()) != 0) {
    Fail(error, std::strerror(errno));
    return std::nullopt;
  }
  // On a failed sync the file has already moved, but the caller gets none and the reason.
  if (!SyncFolder(folder_, error)) return std::nullopt;
  return aside;
}

}  // namespace platform
