// Persistent preferences: integers under string keys, kept in one file. Every write is on disk
// before the call returns, crash-safe (temporary file, fsync, rename). A damaged file is reported
// with a warning naming the problem, its readable entries are kept and the original is kept aside.
// An unwritable location is reported once and the game goes on with the values in memory. While a
// Preferences lives it holds a lock beside the file (<path>.lock), so a second copy of the game on
// the same file is told (inUseElsewhere) and only reads it.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// What the text of a preferences file holds: the entries that read cleanly, and one line for each
// problem ("line N: what is wrong"), in file order. A file with problems is damaged.
struct ParsedPreferences {
  std::map<std::string, int, std::less<>> values;
  std::vector<std::string> problems;
};

// Reads a preferences file's text. Pure: no files, no warnings.
ParsedPreferences ParsePreferencesText(std::string_view text);
// The file's text for `values`, as every write puts it on disk.
std::string PreferencesText(const std::map<std::string, int, std::less<>>& values);

class Preferences {
 public:
  // `path` empty: memory only (tests). `warn` receives every warning line.
  explicit Preferences(std::string path = {}, std::function<void(const std::string&)> warn = {});
  ~Preferences();
  Preferences(const Preferences&) = delete;
  Preferences& operator=(const Preferences&) = delete;
  int GetInt(std::string_view key, int defaultValue = 0) const;
  void SetInt(std::string_view key, int value);
  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  const std::string& path() const { return path_; }
  const std::map<std::string, int, std::less<>>& values() const { return values_; }
  // Another Preferences, in this process or another, holds the lock of the file: its values were
  // read, but nothing is ever written.
  bool inUseElsewhere() const { return inUseElsewhere_; }
  // Reports a stored value the game cannot use (`what` says what it holds and what is done
  // instead), once per key for the life of this object, however often it is read.
  void WarnOnce(std::string_view key, const std::string& what);

  // The default file location: $XDG_DATA_HOME/blockpuzzle/prefs (an absolute XDG_DATA_HOME only),
  // else ~/.local/share/blockpuzzle/prefs; `dataDir` overrides the folder. With no usable location
  // (no absolute $HOME either) the result is empty, so preferences stay in memory, and `warn`
  // (standard error when not given) says so.
  static std::string DefaultPath(const std::string& dataDir = {},
                                 const std::function<void(const std::string&)>& warn = {});

 private:
  bool Lock();
  void Load();
  void Save();
  std::string KeepDamagedCopy(std::string& why);
  void Warn(const std::string& line);
  std::string path_;
  std::function<void(const std::string&)> warn_;
  std::map<std::string, int, std::less<>> values_;
  bool writeFailed_ = false;   // a write failed and was reported; later failures stay quiet
  bool diskDisabled_ = false;  // the file could not be read: never replace what we did not read
  bool keepDamaged_ = false;   // the file was damaged: copy it aside before the next write
  std::string damagedBytes_;   // the damaged file as read, for that copy
  int lockFd_ = -1;
  bool inUseElsewhere_ = false;
  std::set<std::string, std::less<>> warnedKeys_;
};

}  // namespace platform
