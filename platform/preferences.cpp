#include "platform/preferences.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <system_error>
#include <utility>
#include <vector>

namespace platform {

static_assert(std::numeric_limits<int>::digits == 31, "preference values are 32-bit integers");

namespace {

constexpr std::string_view kHeader = "blockpuzzle-preferences 1";
// Damaged lines reported one by one; the rest are counted, so a garbage file cannot flood the log.
constexpr int kMaxReportedLines = 5;
// Names tried for the copy of a damaged file: <path>.corrupt, <path>.corrupt.1, ...
constexpr int kMaxCorruptCopies = 1000;

std::string ErrnoText(int err) {
  return std::strerror(err);
}

// Keys are written escaped so that a line always splits at its first '=' and the file stays
// printable ASCII.
bool NeedsEscape(unsigned char c) {
  return c == '%' || c == '=' || c < 0x20 || c > 0x7e;
}

std::string EscapeKey(std::string_view key) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(key.size());
  for (char ch : key) {
    const auto c = static_cast<unsigned char>(ch);
    if (NeedsEscape(c)) {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0xf];
    } else {
      out += ch;
    }
  }
  return out;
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
  constexpr size_t kMax = 40;
  std::string out;
  for (size_t i = 0; i < line.size() && i < kMax; ++i) {
    const auto c = static_cast<unsigned char>(line[i]);
    if (c >= 0x20 && c <= 0x7e && c != '\\') {
      out += static_cast<char>(c);
    } else {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02X", c);
      out += buf;
    }
  }
  if (line.size() > kMax) out += "...";
  return "\"" + out + "\"";
}

bool WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

bool Fsync(int fd) {
  while (::fsync(fd) != 0) {
    if (errno != EINTR) return false;
  }
  return true;
}

std::string ParentDir(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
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

// Writes `data` to a new file at `path` (failing if it exists when `exclusive`) and fsyncs it.
// Returns 0 on success, else errno.
int WriteNewFile(const std::string& path, std::string_view data, bool exclusive) {
  const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (exclusive ? O_EXCL : O_TRUNC);
  const int fd = ::open(path.c_str(), flags, 0644);
  if (fd < 0) return errno;
  int err = 0;
  if (!WriteAll(fd, data) || !Fsync(fd)) err = errno;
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
    const std::string_view line = rest.substr(0, nl);
    rest.remove_prefix(nl + 1);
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

int Preferences::GetInt(std::string_view key, int defaultValue) const {
  const auto it = values_.find(key);
  return it == values_.end() ? defaultValue : it->second;
}

void Preferences::SetInt(std::string_view key, int value) {
  const auto it = values_.find(key);
  if (it == values_.end())
    values_.emplace(std::string(key), value);
  else
    it->second = value;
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

void Preferences::Load() {
  if (path_.empty()) return;
  const std::string where = "preferences file " + path_;
  // Non-blocking open so that a FIFO at the path cannot hang the game; only regular files are read.
  const int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0 && (errno == ENOENT || errno == ENOTDIR)) return;  // first start, nothing to keep
  // A file that exists but cannot be read is left alone: replacing it would lose what is in it.
  const auto unreadable = [&](const std::string& why) {
    diskDisabled_ = true;
    Warn(where + ": " + why + "; it is left untouched and changes are kept in memory only");
  };
  if (fd < 0) return unreadable("cannot open: " + ErrnoText(errno));
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    const int err = errno;
    ::close(fd);
    return unreadable("cannot stat: " + ErrnoText(err));
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    return unreadable("not a regular file");
  }
  std::string data;
  char buf[4096];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      const int err = errno;
      ::close(fd);
      return unreadable("cannot read: " + ErrnoText(err));
    }
    data.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);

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

void Preferences::Save() {
  if (path_.empty() || diskDisabled_) return;
  const std::string dir = ParentDir(path_);
  const auto fail = [&](const std::string& why) {
    if (writeFailed_) return;  // reported once; values stay in memory and later writes retry
    writeFailed_ = true;
    Warn("preferences file " + path_ + ": " + why +
         "; changes are kept in memory only and will not survive a restart");
  };
  if (const std::string why = MakeDirs(dir); !why.empty()) return fail(why);

  if (keepDamaged_) {
    std::string copy = path_ + ".corrupt";
    int err = EEXIST;
    for (int n = 1; n <= kMaxCorruptCopies && err == EEXIST; ++n) {
      err = WriteNewFile(copy, damagedBytes_, /*exclusive=*/true);
      if (err == EEXIST) copy = path_ + ".corrupt." + std::to_string(n);
    }
    // Without the copy the damaged file is not replaced: it is the only record of what it holds.
    if (err != 0)
      return fail("cannot keep the damaged file aside as " + copy + ": " + ErrnoText(err));
    keepDamaged_ = false;
    damagedBytes_.clear();
    damagedBytes_.shrink_to_fit();
    Warn("preferences file " + path_ + ": the damaged original is kept as " + copy);
    // The copy is on disk before the rename below drops the original.
    if (const std::string why = SyncDir(dir); !why.empty()) return fail(why);
  }

  const std::string text = PreferencesText(values_);
  const std::string tmp = path_ + ".tmp";
  if (const int err = WriteNewFile(tmp, text, /*exclusive=*/false); err != 0)
    return fail("cannot write " + tmp + ": " + ErrnoText(err));
  if (::rename(tmp.c_str(), path_.c_str()) != 0) {
    const int err = errno;
    ::unlink(tmp.c_str());
    return fail("cannot replace the file: " + ErrnoText(err));
  }
  if (const std::string why = SyncDir(dir); !why.empty()) return fail(why);
  if (writeFailed_) {
    writeFailed_ = false;
    Warn("preferences file " + path_ + ": written again; changes are saved");
  }
}

}  // namespace platform
