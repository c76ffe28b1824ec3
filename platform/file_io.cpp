#include "platform/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>

namespace platform {

namespace {

// Temporary names tried before giving up; each is fresh, so a clash means something is planted.
constexpr int kTempAttempts = 16;
// The target's name is cut to this length inside the temporary name, so the name stays valid.
constexpr std::size_t kTempStemMax = 160;

std::string ErrnoText(int err) {
  return std::strerror(err);
}

bool WriteAll(int fd, std::string_view data, int& err) {
  while (!data.empty()) {
    const ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      err = errno;
      return false;
    }
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

bool Fsync(int fd) {
  while (::fsync(fd) != 0) {
    if (errno != EINTR) return false;
  }
  return true;
}

// A name for the temporary file that no other writer (thread, process, an earlier crash) uses.
std::string TempName(std::string_view base) {
  static std::atomic<unsigned long> counter{0};
  const auto now =
      static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
  std::string name = ".";
  name += base.substr(0, kTempStemMax);
  name += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
          std::to_string(now % 1000000007ULL);
  return name;
}

class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  // Closes now, for the close's own error.
  int Close() {
    const int r = ::close(fd_);
    fd_ = -1;
    return r == 0 ? 0 : errno;
  }

 private:
  int fd_;
};

}  // namespace

std::string ParentFolder(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

bool WriteFileAtomically(const std::string& path, std::string_view contents, std::string* error) {
  const auto fail = [error](std::string why) {
    if (error) *error = std::move(why);
    return false;
  };
  if (path.empty()) return fail("no file name");
  if (path.back() == '/') return fail("the name ends in '/': it names a folder");
  const std::string folder = ParentFolder(path);
  const std::string base = path.substr(path.find_last_of('/') + 1);
  if (base == "." || base == "..") return fail("the name is a folder");

  // Every step below works relative to the folder opened once, so a folder swapped for a link
  // halfway through cannot send the data elsewhere.
  Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() < 0) return fail(ErrnoText(errno));

  struct stat st {};
  if (::fstatat(dir.get(), base.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
    if (S_ISLNK(st.st_mode)) return fail("it is a symbolic link; it is not replaced");
    if (S_ISDIR(st.st_mode)) return fail("it is a folder");
    if (!S_ISREG(st.st_mode)) return fail("it is not a regular file; it is not replaced");
  } else if (errno != ENOENT) {
    return fail(ErrnoText(errno));
  }

  std::string temp;
  int fd = -1;
  for (int attempt = 0; attempt < kTempAttempts && fd < 0; ++attempt) {
    temp = TempName(base);
    // O_EXCL with O_CREAT never follows a link and never opens an existing file or FIFO.
    fd = ::openat(dir.get(), temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                  0644);
    if (fd < 0 && errno != EEXIST)
      return fail("cannot create a temporary file in " + folder + ": " + ErrnoText(errno));
  }
  if (fd < 0)
    return fail("cannot create a temporary file in " + folder +
                ": every fresh name is taken by something else");
  Fd file(fd);
  const auto drop = [&] { ::unlinkat(dir.get(), temp.c_str(), 0); };

  int err = 0;
  if (!WriteAll(file.get(), contents, err)) {
    drop();
    return fail(ErrnoText(err));
  }
  if (!Fsync(file.get())) {
    err = errno;
    drop();
    return fail(ErrnoText(err));
  }
  if ((err = file.Close()) != 0) {
    drop();
    return fail(ErrnoText(err));
  }
  // rename replaces the name itself: even a link planted since the check above is replaced, not
  // followed.
  if (::renameat(dir.get(), temp.c_str(), dir.get(), base.c_str()) != 0) {
    err = errno;
    drop();
    return fail(ErrnoText(err));
  }
  // The rename is on disk too. Some file systems cannot sync a folder (EINVAL); their renames are
  // as durable as they get.
  if (!Fsync(dir.get()) && errno != EINVAL)
    return fail("cannot sync the folder " + folder + ": " + ErrnoText(errno));
  return true;
}

ReadStatus ReadRegularFile(const std::string& path, std::size_t maxBytes, std::string& out,
                           std::string& why) {
  out.clear();
  // Non-blocking, so a FIFO cannot hang the open; it is refused below.
  Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (fd.get() < 0) {
    why = ErrnoText(errno);
    return errno == ENOENT || errno == ENOTDIR ? ReadStatus::Missing : ReadStatus::Failed;
  }
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) {
    why = ErrnoText(errno);
    return ReadStatus::Failed;
  }
  if (S_ISDIR(st.st_mode)) {
    why = "it is a folder";
    return ReadStatus::NotRegular;
  }
  if (!S_ISREG(st.st_mode)) {
    why = "not a regular file";
    return ReadStatus::NotRegular;
  }
  const auto tooLarge = [&] {
    why = "larger than " + std::to_string(maxBytes) + " bytes";
    out.clear();
    return ReadStatus::TooLarge;
  };
  if (static_cast<unsigned long long>(st.st_size) > maxBytes) return tooLarge();
  out.reserve(static_cast<std::size_t>(st.st_size));
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      why = ErrnoText(errno);
      out.clear();
      return ReadStatus::Failed;
    }
    // The file may grow while it is read.
    if (out.size() + static_cast<std::size_t>(n) > maxBytes) return tooLarge();
    out.append(buffer, static_cast<std::size_t>(n));
  }
  return ReadStatus::Ok;
}

}  // namespace platform
