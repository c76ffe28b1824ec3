/*
 * Checks atomic file replacement and capped reading against real files in a temporary tree. The
 * fixture sets a folder for the target beside an outside folder whose contents must not change.
 * The largest test walks a table of cases: each plants obstacles, records both folders with
 * Snapshot, tries the write and compares new snapshots with the recorded ones. WriteAsUser moves
 * one attempt into a child process, since root would ignore the folder's permissions. Another case
 * stands in for a full disk with a file size limit, which holds for the whole process and so is
 * lifted right after the write.
 */
#include "platform/file_io.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>

#include "tests/platform/file_helpers.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

using testfiles::ReadFile;
using testfiles::SetFileSizeLimit;
using testfiles::WriteFile;

// What is at every path below `root`, without following links: the kind and, for files, the
// bytes; for links, where they point.
std::map<std::string, std::string> Snapshot(const fs::path& root) {
  std::map<std::string, std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    // Keys are relative to the root, so an entry directly in the folder appears under its bare
    // name, such as "save".
    const std::string key = fs::relative(e.path(), root).string();
    // Links must be tested first: the regular-file and directory checks follow links, so a link to
    // a file would otherwise be recorded as the file it points to.
    if (e.is_symlink())
      out[key] = "link to " + fs::read_symlink(e.path()).string();
    else if (e.is_regular_file())
      out[key] = "file " + ReadFile(e.path());
    else if (e.is_directory())
      out[key] = "folder";
    else
      out[key] = "other";
  }
  return out;
}

// Runs the write in a child that, when this test runs as root, gives up root first: a folder
// without write permission stops everyone else.
bool WriteAsUser(const std::string& path, const std::string& data, std::string& error) {
  // The child has its own copy of memory, so its error text comes back through a pipe and its
  // result through the exit status.
  int fds[2];
  if (::pipe(fds) != 0) return false;
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    if (::geteuid() == 0) {
      const passwd* nobody = ::getpwnam("nobody");
      // The group goes first, because once the user id is no longer root the process may not
      // change its group. Exit code 3 keeps a failed switch apart from a failed write, which exits
      // with 1.
      if (!nobody || ::setgid(nobody->pw_gid) != 0 || ::setuid(nobody->pw_uid) != 0) ::_exit(3);
    }
    std::string why;
    const bool ok = WriteFileAtomically(path, data, &why);
    if (::write(fds[1], why.data(), why.size()) < 0) ::_exit(4);
    ::_exit(ok ? 0 : 1);
  }
  ::close(fds[1]);
  char buffer[512];
  error.clear();
  // Reading ends when no write end of the pipe is open, which is why the parent closes its own
  // copy first. Draining the pipe before waiting also means the child cannot block on a full one.
  for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;)
    error.append(buffer, static_cast<std::size_t>(n));
  ::close(fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  // Codes 0 and 1 are outcomes of the write itself; anything else, or death by a signal, means the
  // attempt was not properly made and fails the test.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) <= 1) << "child could not drop root";
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

class FileWriterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/bp-writer-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    root_ = tmpl;
    folder_ = root_ / "folder";
    outside_ = root_ / "outside";
    fs::create_directories(folder_);
    fs::create_directories(outside_);
    // mkdtemp makes a folder only its owner can enter. The execute bits let the child, running as
    // another user, pass through to the target's folder.
    fs::permissions(root_, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    target_ = (folder_ / "save").string();
  }
  void TearDown() override {
    // A case may leave the folder read-only, and its entries cannot be removed without write
    // permission.
    fs::permissions(folder_, fs::perms::owner_all, fs::perm_options::add);
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  fs::path root_, folder_, outside_;
  std::string target_;
};

TEST_F(FileWriterTest, ReplacesTheFileWholeAndLeavesNothingElseBehind) {
  WriteFile(target_, "old");
  std::string error;
  ASSERT_TRUE(WriteFileAtomically(target_, "new contents", &error)) << error;
  EXPECT_EQ(ReadFile(target_), "new contents");
  // Empty data must still create a file, which Snapshot shows as "file " with no bytes after it.
  ASSERT_TRUE(WriteFileAtomically((folder_ / "fresh").string(), "", &error)) << error;
  EXPECT_EQ(Snapshot(folder_), (std::map<std::string, std::string>{{"fresh", "file "},
                                                                   {"save", "file new contents"}}));
}

// Whatever is planted at the target or at a temporary name, and whatever stops the write, nothing
// outside the target's folder changes, the original survives a failed write, and no temporary
// file is left.
TEST_F(FileWriterTest, PlantedLinksFoldersFifosAndFailedWritesChangeNothingOutside) {
  struct Case {
    const char* name;
    std::function<void()> plant;
    bool writes;                                        // the new contents replace the target
    std::function<bool(std::string&)> write = nullptr;  // default: a plain write
  };
  const std::string victim = (outside_ / "victim").string();
  // Likely names for a temporary file, occupied in advance by some of the cases.
  const std::string predictable[] = {target_ + ".tmp", target_ + ".tmp." + std::to_string(getpid()),
                                     (folder_ / ".save.tmp").string()};
  // 64 KiB is sixteen times the 4096-byte limit used below, so that write cannot complete.
  const std::string big(64 * 1024, 'x');
  const Case cases[] = {
      {"a link at the target", [&] { fs::create_symlink(victim, target_); }, false},
      {"a dangling link at the target", [&] { fs::create_symlink(outside_ / "new", target_); },
       false},
      {"a folder at the target", [&] { fs::create_directory(target_); }, false},
      {"a FIFO at the target", [&] { ASSERT_EQ(::mkfifo(target_.c_str(), 0644), 0); }, false},
      {"links at the temporary names",
       [&] {
         WriteFile(target_, "original");
         for (const std::string& p : predictable) fs::create_symlink(victim, p);
       },
       true},
      {"folders and FIFOs at the temporary names",
       [&] {
         WriteFile(target_, "original");
         fs::create_directory(predictable[0]);
         ASSERT_EQ(::mkfifo(predictable[1].c_str(), 0644), 0);
         ASSERT_EQ(::mkfifo(predictable[2].c_str(), 0644), 0);
       },
       true},
      {"a read-only folder",
       [&] {
         WriteFile(target_, "original");
         // Creating or renaming an entry needs write permission on the folder, not on the file, so
         // this stops a replacement even though the target itself is writable.
         fs::permissions(folder_, fs::perms::owner_read | fs::perms::owner_exec |
                                      fs::perms::group_read | fs::perms::group_exec |
                                      fs::perms::others_read | fs::perms::others_exec);
       },
       false, [&](std::string& error) { return WriteAsUser(target_, big, error); }},
      {"a full disk", [&] { WriteFile(target_, "original"); }, false,
       [&](std::string& error) {
         SetFileSizeLimit(4096);
         const bool ok = WriteFileAtomically(target_, big, &error);
         SetFileSizeLimit(RLIM_INFINITY);
         return ok;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::permissions(folder_, fs::perms::owner_all, fs::perm_options::add);
    // Both folders are rebuilt empty for each case, so nothing planted earlier can affect a later
    // one.
    for (const fs::path& d : {folder_, outside_}) {
      fs::remove_all(d);
      fs::create_directories(d);
    }
    WriteFile(victim, "precious");
    c.plant();
    // Taken after planting, so the planted links, folders and FIFOs are part of what must still be
    // there afterwards.
    const auto outsideBefore = Snapshot(outside_);
    auto folderBefore = Snapshot(folder_);
    std::string error;
    const bool ok = c.write ? c.write(error) : WriteFileAtomically(target_, big, &error);
    EXPECT_EQ(ok, c.writes) << error;
    if (!ok) {
      EXPECT_FALSE(error.empty());
    }
    EXPECT_EQ(Snapshot(outside_), outsideBefore);
    // On success only the target's entry may differ. Whatever was planted at the temporary names
    // has to remain, neither followed, replaced nor removed.
    if (c.writes) folderBefore["save"] = "file " + big;
    fs::permissions(folder_, fs::perms::owner_all, fs::perm_options::add);
    EXPECT_EQ(Snapshot(folder_), folderBefore);
  }
}

// The cap is inclusive: five bytes pass with a cap of 5 and are TooLarge with 4, which also
// empties the text left in out by the earlier read.
TEST_F(FileWriterTest, ReaderTakesRegularFilesUnderTheCapOnly) {
  WriteFile(target_, "12345");
  std::string out, why;
  EXPECT_EQ(ReadRegularFile(target_, 5, out, why), ReadStatus::Ok);
  EXPECT_EQ(out, "12345");
  EXPECT_EQ(ReadRegularFile(target_, 4, out, why), ReadStatus::TooLarge);
  EXPECT_TRUE(out.empty());
  EXPECT_EQ(ReadRegularFile((folder_ / "none").string(), 9, out, why), ReadStatus::Missing);
  EXPECT_EQ(ReadRegularFile(folder_.string(), 9, out, why), ReadStatus::NotRegular);
  const std::string fifo = (folder_ / "fifo").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  EXPECT_EQ(ReadRegularFile(fifo, 9, out, why), ReadStatus::NotRegular);  // and does not hang
  // A device that never runs out of bytes has to be refused for its kind, not for its size.
  EXPECT_EQ(ReadRegularFile("/dev/zero", 9, out, why), ReadStatus::NotRegular);
}

}  // namespace
}  // namespace platform
