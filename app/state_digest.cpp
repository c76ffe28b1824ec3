/*
 * Hashes bytes to 64 bits for two uses: the scene dump, taken afresh on each call, and the running
 * executable.
 */
#include "app/state_digest.h"

#include <string_view>

#include "app/dump.h"
#include "app/recording_format.h"
#include "platform/file_io.h"

namespace app {

namespace {

// FNV-1a, 64 bits: fast, and any changed byte changes it.
std::uint64_t Fnv1a(std::string_view bytes) {
  std::uint64_t h = 14695981039346656037ULL;
  for (const char c : bytes) {
    // Without the cast, a negative char would sign-extend and flip the high bits of h too.
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ULL;
  }
  return h;
}

}  // namespace

std::uint64_t StateDigest(platform::Engine& engine) {
  return Fnv1a(DumpScene(engine));
}

const std::string& ThisBuild() {
  // Runs on the first call only; a failed read stays "unknown" for the whole process.
  static const std::string id = [] {
    std::string bytes, why;
    constexpr std::size_t kMaxExecutable = std::size_t{1} << 30;
    if (platform::ReadRegularFile("/proc/self/exe", kMaxExecutable, bytes, why) !=
        platform::ReadStatus::Ok)
      return std::string("unknown");
    return DigestText(Fnv1a(bytes));
  }();
  return id;
}

}  // namespace app
