#include "platform/preferences.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "tests/platform/file_helpers.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using Values = std::map<std::string, int, std::less<>>;

const std::string kHeader = "blockpuzzle-preferences 1\n";

using testfiles::ReadFile;
using testfiles::SetFileSizeLimit;
using testfiles::WriteFile;

bool Exists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

// Each test gets its own fresh folder, removed afterwards.
class PreferencesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/bp-prefs-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    path_ = dir_ + "/prefs";
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  std::function<void(const std::string&)> Collect() {
    return [this](const std::string& line) { warnings_.push_back(line); };
  }
  // Whether one warning holds every one of `words`.
  bool WarningWith(const std::vector<std::string>& words) const {
    for (const auto& w : warnings_) {
      bool all = true;
      for (const auto& word : words) all = all && w.find(word) != std::string::npos;
      if (all) return true;
    }
    return false;
  }
  std::string Warnings() const {
    std::string all = warnings_.empty() ? "no warnings" : "warnings:";
    for (const auto& w : warnings_) all += "\n  " + w;
    return all;
  }
  std::string dir_;
  std::string path_;
  std::vector<std::string> warnings_;
};

TEST_F(PreferencesTest, ValuesSurviveIntoANewInstanceAndMissingFoldersAreCreated) {
  const std::string path = dir_ + "/a/b/prefs";
  {
    Preferences prefs(path, Collect());
    EXPECT_EQ(prefs.GetInt("_level", 1), 1);  // first start: no file, no warning
    prefs.SetInt("_level", 4);
    prefs.SetInt("_highScore", INT_MAX);
    prefs.SetInt("_totalGems", INT_MIN);
    prefs.SetInt("gone", 9);
    prefs.SetInt("_level", 5);
    prefs.DeleteKey("gone");
  }
  Preferences again(path, Collect());
  EXPECT_EQ(again.values(),
            (Values{{"_highScore", INT_MAX}, {"_level", 5}, {"_totalGems", INT_MIN}}));
  EXPECT_FALSE(again.HasKey("gone"));
  EXPECT_EQ(again.GetInt("gone", -3), -3);
  EXPECT_TRUE(warnings_.empty()) << Warnings();
  // Beside the file only its lock: no temporary file is left.
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir_ + "/a/b"))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"prefs", "prefs.lock"}));
  EXPECT_EQ(ReadFile(path).rfind(kHeader, 0), 0u);
}

TEST_F(PreferencesTest, KeysNeedingEscapesRoundTripAndTheFileStaysPrintable) {
  {
    Preferences prefs(path_, Collect());
    prefs.SetInt("a=b%\n", -7);
  }
  EXPECT_EQ(ReadFile(path_), kHeader + "a%3Db%25%0A=-7\n");

  const Values keys = {{"a=b%\n", -7},  {"100%", 1},
                       {"cr\rlf\n", 2}, {std::string("\x01\x7f\xff"), 3},
                       {"", 4},         {" spaced key ", 5},
                       {"\xc3\xbc", 6}, {"%41", 7},
                       {"==", 8},       {std::string("nul\0in", 6), 9}};
  {
    Preferences prefs(path_, Collect());
    for (const auto& [key, value] : keys) prefs.SetInt(key, value);
  }
  for (char c : ReadFile(path_)) EXPECT_TRUE(c == '\n' || (c >= 0x20 && c <= 0x7e)) << int(c);
  Preferences again(path_, Collect());
  EXPECT_EQ(again.values(), keys);
  EXPECT_TRUE(warnings_.empty()) << Warnings();
}

struct Damage {
  const char* name;
  std::string content;
  std::vector<std::string> words;  // the warning names the problem with these
  Values kept;
};

TEST_F(PreferencesTest, DamagedFileKeepsReadableEntriesWarnsAndIsKeptAside) {
  const std::string min = "lo=-2147483648\n", max = "hi=2147483647\n";
  const Values minMax = {{"lo", INT_MIN}, {"hi", INT_MAX}};
  const std::vector<Damage> damages = {
      {"other header",
       "blockpuzzle-preferences 2\n" + min,
       {"line 1", "header"},
       {{"lo", INT_MIN}}},
      {"no header", min + max, {"line 1", "header"}, minMax},
      {"empty file", "", {"empty"}, {}},
      {"no '='", kHeader + min + "garbage\n" + max, {"line 3", "no '='"}, minMax},
      {"blank line", kHeader + min + "\n" + max, {"line 3"}, minMax},
      {"trailing text", kHeader + min + "x=12abc\n" + max, {"line 3", "not a decimal"}, minMax},
      {"plus sign", kHeader + min + max + "x=+1\n", {"line 4", "not a decimal"}, minMax},
      {"inner space", kHeader + "x= 1\n" + min + max, {"line 2", "not a decimal"}, minMax},
      {"hex value", kHeader + min + max + "x=0x10\n", {"line 4", "not a decimal"}, minMax},
      {"too large", kHeader + min + "x=2147483648\n" + max, {"line 3", "range"}, minMax},
      {"too small", kHeader + min + "x=-2147483649\n" + max, {"line 3", "range"}, minMax},
      {"huge", kHeader + min + "x=99999999999999999999\n" + max, {"line 3", "range"}, minMax},
      {"empty value", kHeader + min + "x=\n" + max, {"line 3", "empty value"}, minMax},
      {"lone minus", kHeader + min + "x=-\n" + max, {"line 3", "not a decimal"}, minMax},
      {"bad escape", kHeader + min + "%4G=1\n" + max, {"line 3", "escape"}, minMax},
      {"cut escape", kHeader + min + max + "x%4=1\n", {"line 4", "escape"}, minMax},
      {"raw control byte", kHeader + min + "a\tb=1\n" + max, {"line 3", "unescaped"}, minMax},
      {"duplicate key", kHeader + min + max + "lo=5\n", {"line 4", "duplicate", "line 2"}, minMax},
      {"truncated last line",
       kHeader + min + "hi=21474",
       {"line 3", "truncated"},
       {{"lo", INT_MIN}}},
  };
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.name);
    for (const auto& entry : fs::directory_iterator(dir_)) fs::remove(entry.path());
    warnings_.clear();
    WriteFile(path_, d.content);
    {
      Preferences prefs(path_, Collect());
      std::vector<std::string> words = d.words;
      words.push_back(path_);
      EXPECT_TRUE(WarningWith(words)) << Warnings();
      EXPECT_EQ(prefs.values(), d.kept);
      EXPECT_FALSE(Exists(path_ + ".corrupt"));  // nothing is copied until the file is replaced

      prefs.SetInt("new", 7);
      EXPECT_EQ(ReadFile(path_ + ".corrupt"), d.content);
      EXPECT_TRUE(WarningWith({path_ + ".corrupt"}));
      prefs.SetInt("new", 8);
      EXPECT_FALSE(Exists(path_ + ".corrupt.1"));  // copied once
      EXPECT_EQ(ReadFile(path_ + ".corrupt"), d.content);
    }
    warnings_.clear();
    Preferences again(path_, Collect());
    Values expected = d.kept;
    expected["new"] = 8;
    EXPECT_EQ(again.values(), expected);
    EXPECT_TRUE(warnings_.empty()) << Warnings();
  }
}

TEST_F(PreferencesTest, EarlierCorruptCopiesAreNotOverwritten) {
  WriteFile(path_ + ".corrupt", "first");
  WriteFile(path_ + ".corrupt.1", "second");
  const std::string damaged = kHeader + "a=1\nrubbish\n";
  WriteFile(path_, damaged);
  Preferences prefs(path_, Collect());
  prefs.SetInt("b", 2);
  EXPECT_EQ(ReadFile(path_ + ".corrupt"), "first");
  EXPECT_EQ(ReadFile(path_ + ".corrupt.1"), "second");
  EXPECT_EQ(ReadFile(path_ + ".corrupt.2"), damaged);
  EXPECT_TRUE(WarningWith({path_ + ".corrupt.2"}));
  EXPECT_EQ(ReadFile(path_), kHeader + "a=1\nb=2\n");
}

TEST_F(PreferencesTest, UnwritableLocationWarnsOnceAndKeepsValuesInMemory) {
  struct Case {
    const char* name;
    std::string path;
    std::function<void()> block;    // makes the location unusable
    std::function<void()> unblock;  // makes it usable again, if the game may recover
  };
  const std::string fileAsFolder = dir_ + "/file";
  const std::vector<Case> cases = {
      {"folder cannot be created", fileAsFolder + "/sub/prefs",
       [&] { WriteFile(fileAsFolder, "x"); }, [&] { fs::remove(fileAsFolder); }},
      // A full disk, as a file-size limit of zero makes every write of a byte fail.
      {"file cannot be written", path_, [&] { SetFileSizeLimit(0); },
       [&] { SetFileSizeLimit(RLIM_INFINITY); }},
      // Something that cannot be read is at the path: it must be left as it is.
      {"path is not a file", path_, [&] { fs::create_directories(path_ + "/keep"); }, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir_);
    fs::create_directory(dir_);
    warnings_.clear();
    c.block();
    Preferences prefs(c.path, Collect());
    for (int i = 1; i <= 3; ++i) prefs.SetInt("_level", i);
    prefs.SetInt("music", 0);
    EXPECT_EQ(warnings_.size(), 1u) << Warnings();
    EXPECT_TRUE(WarningWith({c.path}));
    EXPECT_EQ(prefs.values(), (Values{{"_level", 3}, {"music", 0}}));
    if (!c.unblock) {
      EXPECT_TRUE(Exists(c.path + "/keep"));
      continue;
    }
    // Once the location works again the next write saves everything kept in memory.
    c.unblock();
    prefs.SetInt("volume", 1);
    warnings_.clear();
    Preferences again(c.path, Collect());
    EXPECT_EQ(again.values(), (Values{{"_level", 3}, {"music", 0}, {"volume", 1}}));
    EXPECT_TRUE(warnings_.empty()) << Warnings();
  }
}

// A child process writes in a loop and reports every completed write through a pipe; it is killed
// at a random moment. The file must always read back cleanly, holding the last reported value or
// the one being written when the kill came.
TEST_F(PreferencesTest, KilledWriterNeverLeavesADamagedOrStaleFile) {
  constexpr int kPadding = 200;  // a file of several pages, so a torn write would show
  const auto padKey = [](int i) { return "pad=%\n" + std::to_string(i); };
  {
    Preferences prefs(path_, Collect());
    for (int i = 0; i < kPadding; ++i) prefs.SetInt(padKey(i), i * 1000003);
  }
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> delayUs(0, 3000);
  int counter = 0;
  for (int iteration = 0; iteration < 30; ++iteration) {
    SCOPED_TRACE("iteration " + std::to_string(iteration));
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(fds[0]);
      Preferences prefs(path_, [](const std::string&) { ::_exit(3); });
      for (int next = prefs.GetInt("counter", 0) + 1;; ++next) {
        prefs.SetInt("counter", next);
        if (::write(fds[1], &next, sizeof next) != sizeof next) ::_exit(2);
      }
    }
    ::close(fds[1]);
    std::vector<int> reported;
    int value = 0;
    // Every other round waits for a first completed write, so that progress is certain.
    if (iteration % 2 == 1 && ::read(fds[0], &value, sizeof value) == sizeof value)
      reported.push_back(value);
    ::usleep(static_cast<useconds_t>(delayUs(rng)));
    ::kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "child ended on its own, exit code " << WEXITSTATUS(status);
    ssize_t n = 0;
    while ((n = ::read(fds[0], &value, sizeof value)) == sizeof value) reported.push_back(value);
    EXPECT_EQ(n, 0);
    ::close(fds[0]);

    const int lastDone = reported.empty() ? counter : reported.back();
    warnings_.clear();
    Preferences prefs(path_, Collect());
    EXPECT_TRUE(warnings_.empty()) << Warnings();
    const int stored = prefs.GetInt("counter", 0);
    EXPECT_TRUE(stored == lastDone || stored == lastDone + 1)
        << "stored " << stored << ", last completed write " << lastDone;
    ASSERT_EQ(prefs.values().size(), static_cast<size_t>(kPadding + (stored > 0 ? 1 : 0)));
    EXPECT_EQ(prefs.GetInt(padKey(kPadding - 1), -1), (kPadding - 1) * 1000003);
    counter = stored;
    // A killed writer may leave its temporary file; the next holder of the lock removes it.
    for (const auto& entry : fs::directory_iterator(dir_))
      EXPECT_NE(entry.path().filename().string().rfind(".prefs.tmp-", 0), 0u) << entry.path();
  }
  EXPECT_GT(counter, 0);
}

// Restores the two variables that pick the default location.
class EnvGuard {
 public:
  EnvGuard() {
    for (const char* name : {"XDG_DATA_HOME", "HOME"}) {
      const char* v = std::getenv(name);
      saved_.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
    }
  }
  ~EnvGuard() {
    for (const auto& [name, value] : saved_) Set(name, value);
  }
  static void Set(const std::string& name, const std::optional<std::string>& value) {
    if (value)
      ::setenv(name.c_str(), value->c_str(), 1);
    else
      ::unsetenv(name.c_str());
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST(PreferencesDefaultPath, PicksDataDirThenAbsoluteXdgThenAbsoluteHomeElseMemory) {
  EnvGuard guard;
  using Opt = std::optional<std::string>;
  struct Case {
    std::string dataDir;
    Opt xdg, home;
    std::string expected;  // empty: memory only, with a warning
  };
  const std::vector<Case> cases = {
      {"/data/x", "/xdg", "/home/u", "/data/x/prefs"},
      {"rel/dir", std::nullopt, std::nullopt, "rel/dir/prefs"},
      {"", "/xdg", "/home/u", "/xdg/blockpuzzle/prefs"},
      {"", "relative/xdg", "/home/u", "/home/u/.local/share/blockpuzzle/prefs"},
      {"", "", "/home/u", "/home/u/.local/share/blockpuzzle/prefs"},
      {"", std::nullopt, "/home/u", "/home/u/.local/share/blockpuzzle/prefs"},
      {"", std::nullopt, std::nullopt, ""},
      {"", "relative/xdg", "relative/home", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("dataDir '" + c.dataDir + "' xdg '" + c.xdg.value_or("(unset)") + "' home '" +
                 c.home.value_or("(unset)") + "'");
    EnvGuard::Set("XDG_DATA_HOME", c.xdg);
    EnvGuard::Set("HOME", c.home);
    std::vector<std::string> warnings;
    EXPECT_EQ(
        Preferences::DefaultPath(c.dataDir, [&](const std::string& w) { warnings.push_back(w); }),
        c.expected);
    EXPECT_EQ(warnings.size(), c.expected.empty() ? 1u : 0u);
  }
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

// A link planted at the name the save once used for its temporary file is neither followed nor
// touched, and the save still lands.
TEST_F(PreferencesTest, APlantedLinkBesideTheFileIsNotFollowed) {
  const std::string victim = dir_ + "/victim";
  WriteFile(victim, "precious");
  fs::create_symlink(victim, path_ + ".tmp");
  fs::create_symlink(victim, dir_ + "/.prefs.tmp-98-0-0");
  WriteFile(dir_ + "/.prefs.tmp-99-0-0", "left by a killed copy");
  Preferences prefs(path_, Collect());
  EXPECT_FALSE(Exists(dir_ + "/.prefs.tmp-99-0-0"));  // the lock's holder tidies up
  EXPECT_TRUE(fs::is_symlink(dir_ + "/.prefs.tmp-98-0-0"));
  prefs.SetInt("_level", 2);
  EXPECT_EQ(ReadFile(victim), "precious");
  EXPECT_TRUE(fs::is_symlink(path_ + ".tmp"));
  EXPECT_EQ(ReadFile(path_), kHeader + "_level=2\n");
  EXPECT_TRUE(warnings_.empty()) << Warnings();
}

TEST_F(PreferencesTest, WindowsLineEndsReadCleanly) {
  WriteFile(path_, "blockpuzzle-preferences 1\r\n_level=4\r\nmusic=0\r\n");
  Preferences prefs(path_, Collect());
  EXPECT_EQ(prefs.values(), (Values{{"_level", 4}, {"music", 0}}));
  EXPECT_TRUE(warnings_.empty()) << Warnings();
}

// Setting a key to the value it holds leaves the file alone (the game sets its switches from the
// save at every start); after a failed write the same value is written, as the file lacks it.
TEST_F(PreferencesTest, SettingTheValueAKeyHoldsWritesOnlyWhenTheFileLacksIt) {
  Preferences prefs(path_, Collect());
  prefs.SetInt("music", 1);
  const std::string marker = "not written again";
  WriteFile(path_, marker);
  prefs.SetInt("music", 1);
  EXPECT_EQ(ReadFile(path_), marker);
  prefs.SetInt("music", 0);
  EXPECT_EQ(ReadFile(path_), kHeader + "music=0\n");

  SetFileSizeLimit(0);
  prefs.SetInt("music", 1);
  SetFileSizeLimit(RLIM_INFINITY);
  EXPECT_EQ(ReadFile(path_), kHeader + "music=0\n");
  prefs.SetInt("music", 1);
  EXPECT_EQ(ReadFile(path_), kHeader + "music=1\n");
  EXPECT_TRUE(WarningWith({"written again"})) << Warnings();
}

// A damaged file whose rewrite keeps failing is read again at every start: its copy is kept once.
TEST_F(PreferencesTest, ADamagedFileThatCannotBeRewrittenIsKeptAsideOnce) {
  const std::string damaged = kHeader + "a=1\nrubbish\n";
  WriteFile(path_, damaged);
  for (int start = 0; start < 3; ++start) {
    Preferences prefs(path_, Collect());
    // The copy fits under the limit, the new, longer file does not.
    SetFileSizeLimit(damaged.size());
    prefs.SetInt("a_much_longer_key_than_before", 123456789);
    SetFileSizeLimit(RLIM_INFINITY);
  }
  EXPECT_EQ(ReadFile(path_), damaged);
  EXPECT_EQ(ReadFile(path_ + ".corrupt"), damaged);
  EXPECT_FALSE(Exists(path_ + ".corrupt.1")) << Warnings();
}

// While one Preferences holds the file, a second (another copy of the game) reads it but never
// writes it; once the first is gone the file is free again.
TEST_F(PreferencesTest, ASecondHolderOfTheFileReadsButNeverWrites) {
  auto first = std::make_unique<Preferences>(path_, Collect());
  first->SetInt("_level", 3);
  {
    Preferences second(path_, Collect());
    EXPECT_TRUE(second.inUseElsewhere());
    EXPECT_EQ(second.GetInt("_level"), 3);
    second.SetInt("_level", 99);
    EXPECT_EQ(ReadFile(path_), kHeader + "_level=3\n");
  }
  EXPECT_FALSE(first->inUseElsewhere());
  first->SetInt("_level", 4);
  EXPECT_EQ(ReadFile(path_), kHeader + "_level=4\n");
  first.reset();
  Preferences third(path_, Collect());
  EXPECT_FALSE(third.inUseElsewhere());
  EXPECT_TRUE(warnings_.empty()) << Warnings();
}

TEST_F(PreferencesTest, AnUnusableValueIsReportedOncePerKey) {
  Preferences prefs(path_, Collect());
  for (int i = 0; i < 3; ++i) prefs.WarnOnce("_level", "holds 0, below 1; level 1 is played");
  prefs.WarnOnce("other", "is odd");
  ASSERT_EQ(warnings_.size(), 2u) << Warnings();
  EXPECT_TRUE(WarningWith({path_, "\"_level\" holds 0, below 1"}));
}

}  // namespace
}  // namespace platform
