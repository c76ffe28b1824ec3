/*
 * Moves whole files between disk and strings through POSIX calls. Reading appends blocks until end
 * of file; writing fills a sibling temporary file and renames it over the target only once the
 * writes, the fsync and the close have succeeded. Failures are reported as errno text, and
 * interrupted reads and writes are tried again.
 */
#include "app/file_io.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace app {

namespace {
std::string ErrnoText(int e) {
  return std::strerror(e);
}
}  // namespace

bool ReadWholeFile(const std::string& path, std::string& out, std::string& why) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    why = ErrnoText(errno);
    return false;
  }
  // Cleared only after the open has worked: a missing file leaves the caller's string as it was,
  // while a later read error leaves the part read so far.
  out.clear();
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      why = ErrnoText(errno);
      ::close(fd);
      return false;
    }
    out.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return true;
}

bool WriteFileAtomically(const std::string& path, std::string_view contents, std::string* error) {
  auto fail = [error](std::string why) {
    if (error) *error = std::move(why);
    return false;
  };
  if (path.empty()) return fail("no file name");
  // Next to the target, so that the rename stays on one file system.
  const std::string temp = path + ".tmp." + std::to_string(::getpid());
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return fail(ErrnoText(errno));
  std::size_t done = 0;
  while (done < contents.size()) {
    const ssize_t n = ::write(fd, contents.data() + done, contents.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      // Saved first, because close and unlink may overwrite errno.
      const int e = errno;
      ::close(fd);
      ::unlink(temp.c_str());
      return fail(ErrnoText(e));
    }
    done += static_cast<std::size_t>(n);
  }
  // Closed whatever fsync returned, so the descriptor is released; if both fail, the fsync error
  // is reported.
  const int synced = ::fsync(fd) == 0 ? 0 : errno;
  const int closed = ::close(fd) == 0 ? 0 : errno;
  if (synced != 0 || closed != 0) {
    ::unlink(temp.c_str());
    return fail(ErrnoText(synced != 0 ? synced : closed));
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    const int e = errno;
    ::unlink(temp.c_str());
    return fail(ErrnoText(e));
  }
  return true;
}

}  // namespace app
