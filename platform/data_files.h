// Whole-text files that the game keeps by name in its data folder, beside the preferences (the
// game in progress is one). A write replaces the file crash-safe; a removal and a move aside are
// synced to the folder, so a crash never brings a removed file back. Without a folder (tests,
// replays) the files live in memory only, and a read-only store (another copy of the game holds
// the save) reads but never changes anything.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class DataFiles {
 public:
  // The largest file read; anything larger is not one of ours.
  static constexpr std::size_t kMaxBytes = 1 << 20;

  explicit DataFiles(std::string folder = {}, bool readOnly = false);

  // The file's text; none when there is no such file. A file that is there but cannot be read
  // also gives none, with the reason in `why`.
  std::optional<std::string> Read(std::string_view name, std::string* why = nullptr) const;
  // False with the reason in `error`.
  bool Write(std::string_view name, std::string_view text, std::string* error = nullptr);
  // Removing a file that is not there succeeds.
  bool Remove(std::string_view name, std::string* error = nullptr);
  // Moves the file aside as NAME.corrupt, or the next free NAME.corrupt.N; the name it took, or
  // none with the reason in `error`.
  std::optional<std::string> KeepAside(std::string_view name, std::string* error = nullptr);

  // Where the file lives, for messages: its path, or "NAME (in memory)".
  std::string PathOf(std::string_view name) const;
  bool inMemory() const { return folder_.empty(); }
  bool readOnly() const { return readOnly_; }

 private:
  std::string folder_;
  bool readOnly_ = false;
  std::map<std::string, std::string, std::less<>> memory_;
};

}  // namespace platform
