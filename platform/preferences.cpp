#include "platform/preferences.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/file_io.h"
#include "platform/quote.h"

namespace platform {

static_assert(std::numeric_limits<int>::digits == 31, "preference values are 32-bit integers");

namespace {

constexpr std::string_view kHeader = "blockpuzzle-preferences 1";
// Damaged lines reported one by one; the rest are counted, so a garbage file cannot flood the log.
constexpr int kMaxReportedLines = 5;
// Names tried for the copy of a damaged file: <path>.corrupt, <path>.corrupt.1, ...
constexpr int kMaxCorruptCopies = 1000;
// A save holds a handful of short lines; anything this large is not one.
constexpr std::size_t kMaxFileBytes = 1 << 20;

std::string ErrnoText(int err) {
  return std::strerror(err);
}

// Keys are written escaped so that a line always splits at its first '=' and the file stays
// printable ASCII.
bool NeedsEscape(unsigned char c) {
  return c == '%' || c == '=' || c < 0x20 || c > 0x7e;
}

std::string EscapeKey(std::string_view key) {
  return PercentEscape(key, NeedsEscape);
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Returns an empty string on success, else what is wrong with the key.
std::string UnescapeKey(std::string_view text, std::string& key) {
  key.clear();
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '%') {
      const int hi = i + 1 < text.size() ? HexDigit(text[i + 1]) : -1;
      const int lo = i + 2 < text.size() ? HexDigit(text[i + 2]) : -1;
      if (hi < 0 || lo < 0) return "bad escape in key (expected %XX)";
      key += static_cast<char>(hi * 16 + lo);
      i += 2;
    } else if (NeedsEscape(c)) {
      return "unescaped control or non-ASCII byte in key";
    } else {
      key += static_cast<char>(c);
    }
  }
  return {};
}

// A short printable excerpt of a damaged line for the warning.
std::string Excerpt(std::string_view line) {
  return Quote(line, 40);
}

bool Fsync(int fd) {
  while (::fsync(fd) != 0) {
    if (errno != EINTR) return false;
  }
  return true;
}

// mkdir -p. Returns an empty string on success, else the reason.
std::string MakeDirs(const std::string& dir) {
  struct stat st {};
  if (::stat(dir.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return {};
    return "cannot create folder " + dir + ": " + ErrnoText(ENOTDIR);
  }
  for (size_t pos = 1; pos <= dir.size(); ++pos) {
    if (pos != dir.size() && dir[pos] != '/') continue;
    const std::string part = dir.substr(0, pos);
    if (part.empty() || part.back() == '/') continue;
    if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
      return "cannot create folder " + part + ": " + ErrnoText(errno);
  }
  if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
    return "cannot create folder " + dir + ": " + ErrnoText(ENOTDIR);
  return {};
}

// Fsyncs a folder so that a rename or a new file in it is on disk. Returns an empty string on
// success, else the reason.
std::string SyncDir(const std::string& dir) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return "cannot open folder " + dir + ": " + ErrnoText(errno);
  // Some file systems cannot fsync a folder (EINVAL); their renames are as durable as they get.
  const bool ok = Fsync(fd) || errno == EINVAL;
  const int err = errno;
  ::close(fd);
  if (!ok) return "cannot sync folder " + dir + ": " + ErrnoText(err);
  return {};
}

// Writes `data` to a new file at `path`, which must not exist (a link there is not followed), and
// fsyncs it. Returns 0 on success, else errno.
int WriteNewFile(const std::string& path, std::string_view data) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return errno;
  int err = 0;
  for (std::string_view rest = data; !rest.empty() && err == 0;) {
    const ssize_t n = ::write(fd, rest.data(), rest.size());
    if (n < 0 && errno != EINTR) err = errno;
    if (n > 0) rest.remove_prefix(static_cast<size_t>(n));
  }
  if (err == 0 && !Fsync(fd)) err = errno;
  if (::close(fd) != 0 && err == 0) err = errno;
  if (err != 0) ::unlink(path.c_str());
  return err;
}

}  // namespace

ParsedPreferences ParsePreferencesText(std::string_view text) {
  ParsedPreferences out;
  const auto problem = [&](int lineNo, const std::string& what) {
    out.problems.push_back("line " + std::to_string(lineNo) + ": " + what);
  };
  std::map<std::string, int, std::less<>> firstLine;  // key -> line where it was read
  // Reads one entry; returns an empty string when it is kept, else what is wrong with it.
  const auto readEntry = [&](std::string_view line, int lineNo) -> std::string {
    const size_t eq = line.find('=');
    if (eq == std::string_view::npos) return "no '=' in " + Excerpt(line);
    std::string key;
    if (std::string bad = UnescapeKey(line.substr(0, eq), key); !bad.empty())
      return bad + " in " + Excerpt(line);
    const std::string_view digits = line.substr(eq + 1);
    if (digits.empty()) return "empty value in " + Excerpt(line);
    int value = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (ec == std::errc::result_out_of_range)
      return "value out of the 32-bit range in " + Excerpt(line);
    if (ec != std::errc{} || end != digits.data() + digits.size())
      return "value is not a decimal integer in " + Excerpt(line);
    if (const auto seen = firstLine.find(key); seen != firstLine.end())
      return "duplicate key " + Excerpt(EscapeKey(key)) + " (first on line " +
             std::to_string(seen->second) + ")";
    firstLine.emplace(key, lineNo);
    out.values.emplace(std::move(key), value);
    return {};
  };

  if (text.empty()) out.problems.push_back("file is empty (no header line)");
  std::string_view rest = text;
  for (int lineNo = 1; !rest.empty(); ++lineNo) {
    const size_t nl = rest.find('\n');
    if (nl == std::string_view::npos) {
      // Every line is written whole with its end of line, so a missing one means the file was cut
      // short and the last value may be cut too: it is not trusted.
      problem(lineNo, "truncated (no end of line), " + Excerpt(rest) + " skipped");
      break;
    }
    std::string_view line = rest.substr(0, nl);
    rest.remove_prefix(nl + 1);
    // A file edited on Windows: the carriage return before each line end is not part of the line.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (lineNo == 1) {
      if (line == kHeader) continue;
      problem(lineNo,
              "expected the header \"" + std::string(kHeader) + "\", found " + Excerpt(line));
      // Without a header the line may still be an entry: keep it if it reads as one.
      readEntry(line, lineNo);
      continue;
    }
    if (const std::string bad = readEntry(line, lineNo); !bad.empty())
      problem(lineNo, bad + ", skipped");
  }
  return out;
}

std::string PreferencesText(const std::map<std::string, int, std::less<>>& values) {
  std::string text(kHeader);
  text += '\n';
  for (const auto& [key, value] : values) {
    text += EscapeKey(key);
    text += '=';
    text += std::to_string(value);
    text += '\n';
  }
  return text;
}

Preferences::Preferences(std::string path, std::function<void(const std::string&)> warn)
    : path_(std::move(path)), warn_(std::move(warn)) {
  Load();
}

Preferences::~Preferences() {
  if (lockFd_ >= 0) ::close(lockFd_);  // releases the lock
}

int Preferences::GetInt(std::string_view key, int defaultValue) const {
  const auto it = values_.find(key);
  return it == values_.end() ? defaultValue : it->second;
}

void Preferences::SetInt(std::string_view key, int value) {
  const auto it = values_.find(key);
  if (it == values_.end()) {
    values_.emplace(std::string(key), value);
  } else {
    // The file holds this value already, unless an earlier write failed or a damaged file waits
    // to be replaced: then the write goes ahead. A start that sets every switch to what the save
    // says costs no disk write.
    if (it->second == value && !writeFailed_ && !keepDamaged_) return;
    it->second = value;
  }
  Save();
}

bool Preferences::HasKey(std::string_view key) const {
  return values_.find(key) != values_.end();
}

void Preferences::DeleteKey(std::string_view key) {
  const auto it = values_.find(key);
  if (it == values_.end()) return;
  values_.erase(it);
  Save();
}

std::string Preferences::DefaultPath(const std::string& dataDir,
                                     const std::function<void(const std::string&)>& warn) {
  if (!dataDir.empty()) return dataDir + (dataDir.back() == '/' ? "prefs" : "/prefs");
  // A relative XDG_DATA_HOME is to be ignored; a relative HOME would put the file wherever the
  // game happens to be started, so neither is used.
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg != nullptr && xdg[0] == '/') return std::string(xdg) + "/blockpuzzle/prefs";
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/')
    return std::string(home) + "/.local/share/blockpuzzle/prefs";
  const std::string line =
      "preferences: neither XDG_DATA_HOME nor HOME is an absolute path; progress is kept in memory "
      "only and will not survive a restart";
  if (warn)
    warn(line);
  else
    std::fprintf(stderr, "%s\n", line.c_str());
  return {};
}

void Preferences::Warn(const std::string& line) {
  if (warn_)
    warn_(line);
  else
    std::fprintf(stderr, "%s\n", line.c_str());
}

bool Preferences::Lock() {
  const std::string dir = ParentFolder(path_);
  const std::string lockPath = path_ + ".lock";
  const auto cannot = [&](const std::string& why) {
    diskDisabled_ = true;
    Warn("preferences file " + path_ + ": cannot take the lock " + lockPath + ": " + why +
         "; the file is left untouched and changes are kept in memory only");
    return false;
  };
  if (const std::string why = MakeDirs(dir); !why.empty()) {
    // The first write reports the folder; there is no file another copy could be writing.
    return true;
  }
  // O_NOFOLLOW: a link planted at the lock's name is not followed to some other file.
  lockFd_ = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0644);
  if (lockFd_ < 0) return cannot(ErrnoText(errno));
  struct stat st {};
  if (::fstat(lockFd_, &st) != 0 || !S_ISREG(st.st_mode)) return cannot("not a regular file");
  while (::flock(lockFd_, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    if (errno == EWOULDBLOCK) {
      // The other copy writes the file; this one may read it but never replaces it.
      inUseElsewhere_ = true;
      diskDisabled_ = true;
      ::close(lockFd_);
      lockFd_ = -1;
      return true;
    }
    return cannot(ErrnoText(errno));
  }
  // Holding the lock, no other copy is writing: temporary files left by a killed copy can go.
  const std::string base = path_.substr(path_.find_last_of('/') + 1);
  const std::string stale = "." + base + ".tmp-";
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(stale, 0) == 0 && entry.is_regular_file(ec) && !entry.is_symlink(ec))
      std::filesystem::remove(entry.path(), ec);
  }
  return true;
}

void Preferences::WarnOnce(std::string_view key, const std::string& what) {
  if (!warnedKeys_.emplace(key).second) return;
  Warn((path_.empty() ? std::string("preferences") : "preferences file " + path_) + ": " +
       Excerpt(EscapeKey(key)) + " " + what);
}

void Preferences::Load() {
  if (path_.empty()) return;
  if (!Lock()) return;
  const std::string where = "preferences file " + path_;
  std::string data, why;
  switch (ReadRegularFile(path_, kMaxFileBytes, data, why)) {
    case ReadStatus::Ok:
      break;
    case ReadStatus::Missing:
      return;  // first start, nothing to keep
    default:
      // A file that exists but cannot be read is left alone: replacing it would lose what is in it.
      diskDisabled_ = true;
      Warn(where + ": " + why + "; it is left untouched and changes are kept in memory only");
      return;
  }

  ParsedPreferences parsed = ParsePreferencesText(data);
  values_ = std::move(parsed.values);
  const std::vector<std::string>& problems = parsed.problems;
  if (problems.empty()) return;
  for (int i = 0; i < static_cast<int>(problems.size()) && i < kMaxReportedLines; ++i)
    Warn(where + " is damaged: " + problems[static_cast<size_t>(i)]);
  if (problems.size() > static_cast<size_t>(kMaxReportedLines))
    Warn(where + " is damaged: " + std::to_string(problems.size() - kMaxReportedLines) +
         " more damaged lines");
  Warn(where + ": kept " + std::to_string(values_.size()) +
       " readable entries; the original is kept aside as " + path_ +
       ".corrupt (or the next free .corrupt.N) before the file is next written");
  keepDamaged_ = true;
  damagedBytes_ = std::move(data);
}

// Keeps the damaged file's bytes aside as <path>.corrupt or the next free .corrupt.N, unless one
// of those already holds exactly these bytes (a damaged file that could not be rewritten is read
// again at every start). Returns the copy's name, or an empty name with the reason in `why`.
std::string Preferences::KeepDamagedCopy(std::string& why) {
  std::string copy = path_ + ".corrupt";
  for (int n = 1; n <= kMaxCorruptCopies; ++n) {
    std::string existing, readWhy;
    std::error_code ec;
    if (std::filesystem::is_symlink(copy, ec)) {  // planted: neither read nor replaced
      copy = path_ + ".corrupt." + std::to_string(n);
      continue;
    }
    const ReadStatus status = ReadRegularFile(copy, damagedBytes_.size(), existing, readWhy);
    if (status == ReadStatus::Ok && existing == damagedBytes_) return copy;
    if (status == ReadStatus::Missing) {
      const int err = WriteNewFile(copy, damagedBytes_);
      if (err == 0) return copy;
      if (err != EEXIST) {
        why = "cannot keep the damaged file aside as " + copy + ": " + ErrnoText(err);
        return {};
      }
    }
    copy = path_ + ".corrupt." + std::to_string(n);
  }
  why = "cannot keep the damaged file aside: " + path_ + ".corrupt to .corrupt." +
        std::to_string(kMaxCorruptCopies - 1) + " are all taken";
  return {};
}

void Preferences::Save() {
  if (path_.empty() || diskDisabled_) return;
  const std::string dir = ParentFolder(path_);
  const auto fail = [&](const std::string& why) {
    if (writeFailed_) return;  // reported once; values stay in memory and later writes retry
    writeFailed_ = true;
    Warn("preferences file " + path_ + ": " + why +
         "; changes are kept in memory only and will not survive a restart");
  };
  if (const std::string why = MakeDirs(dir); !why.empty()) return fail(why);

  if (keepDamaged_) {
    std::string why;
    const std::string copy = KeepDamagedCopy(why);
    // Without the copy the damaged file is not replaced: it is the only record of what it holds.
    if (copy.empty()) return fail(why);
    keepDamaged_ = false;
    damagedBytes_.clear();
    damagedBytes_.shrink_to_fit();
    Warn("preferences file " + path_ + ": the damaged original is kept as " + copy);
    // The copy is on disk before the rename below drops the original.
    if (const std::string syncWhy = SyncDir(dir); !syncWhy.empty()) return fail(syncWhy);
  }

  if (std::string why; !WriteFileAtomically(path_, PreferencesText(values_), &why))
    return fail("cannot write it: " + why);
  if (writeFailed_) {
    writeFailed_ = false;
    Warn("preferences file " + path_ + ": written again; changes are saved");
  }
}

}  // namespace platform
