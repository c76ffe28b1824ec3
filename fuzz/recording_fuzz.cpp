// The recording reader on arbitrary text: no crash, no undefined behaviour; either a recording
// or one error on an existing line; and every recording it reads is written back as text that
// reads again to the very same recording.
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/recording_format.h"
#include "fuzz/fuzz_check.h"

namespace {

// Compares bits rather than values, so 0 and -0 differ and a NaN equals the same NaN: a round trip
// must keep the exact float.
bool Same(float a, float b) {
  return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

// Sizes are compared first, so the loops can index b by a's count. A field added to the recording
// or its events has to be added here too, or its loss in a round trip would go unnoticed.
bool Same(const app::Recording& a, const app::Recording& b) {
  if (a.seed != b.seed || !Same(a.dt, b.dt) || a.width != b.width || a.height != b.height ||
      a.scene != b.scene || a.prefs != b.prefs || a.gameInProgress != b.gameInProgress ||
      a.frames != b.frames || a.build != b.build || a.events.size() != b.events.size() ||
      a.checks.size() != b.checks.size())
    return false;
  for (std::size_t i = 0; i < a.checks.size(); ++i)
    if (a.checks[i].frame != b.checks[i].frame || a.checks[i].digest != b.checks[i].digest)
      return false;
  for (std::size_t i = 0; i < a.events.size(); ++i) {
    const app::RecordedEvent& x = a.events[i];
    const app::RecordedEvent& y = b.events[i];
    if (x.frame != y.frame || x.op != y.op || !Same(x.point.x, y.point.x) ||
        !Same(x.point.y, y.point.y) || x.width != y.width || x.height != y.height ||
        !Same(x.dt, y.dt) || x.path != y.path)
      return false;
  }
  return true;
}

// A text that a recorder could have written: every name on one line.
bool OneLine(const std::string& s) {
  return s.find_first_of("\r\n") == std::string::npos;
}

}  // namespace

// An input takes one of two paths: a refused text has its error checked and stops there, while a
// recording has its ranges and order checked and is then written and read again.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const app::ParsedRecording parsed = app::ParseRecording(text);
  std::size_t lines = 1;
  for (char c : text) lines += c == '\n' ? 1 : 0;

  if (parsed.error) {
    FUZZ_CHECK(parsed.error->line >= 1 && parsed.error->line <= lines, "error on line %zu of %zu",
               parsed.error->line, lines);
    FUZZ_CHECK(!parsed.error->message.empty(), "an error without a message");
    FUZZ_CHECK(parsed.recording.events.empty() && parsed.recording.prefs.empty(),
               "a recording beside an error");
    // The result is dropped; the call is here to run the formatter on every kind of error the
    // reader gives.
    app::FormatRecordingError("fuzz.rec", *parsed.error);
    return 0;
  }

  const app::Recording& r = parsed.recording;
  // A NaN fails this as well, since both comparisons are false for it.
  FUZZ_CHECK(r.dt >= 1e-4f && r.dt <= 1, "dt %g", static_cast<double>(r.dt));
  FUZZ_CHECK(r.width >= 1 && r.width <= 8192 && r.height >= 1 && r.height <= 8192, "screen %dx%d",
             r.width, r.height);
  // Check frames must rise strictly, so a frame has at most one check. Events below may share a
  // frame: 3, 3, 5 passes, but 5, 3 fails.
  for (std::size_t i = 0; i < r.checks.size(); ++i)
    FUZZ_CHECK(r.checks[i].frame >= 1 && r.checks[i].frame <= r.frames &&
                   (i == 0 || r.checks[i].frame > r.checks[i - 1].frame),
               "check of frame %llu", static_cast<unsigned long long>(r.checks[i].frame));
  std::uint64_t previous = 0;
  // Gathers the scene, the preference keys and the event paths. One name with a line break skips
  // the round trip at the end, but none of the range checks.
  bool oneLine = OneLine(r.scene);
  for (const auto& [key, value] : r.prefs) oneLine = oneLine && OneLine(key);
  for (const app::RecordedEvent& e : r.events) {
    FUZZ_CHECK(e.frame >= 1 && e.frame >= previous && e.frame <= r.frames,
               "event of frame %llu after %llu, of %llu", static_cast<unsigned long long>(e.frame),
               static_cast<unsigned long long>(previous),
               static_cast<unsigned long long>(r.frames));
    previous = e.frame;
    FUZZ_CHECK(std::isfinite(e.point.x) && std::isfinite(e.point.y), "a point that is not finite");
    // Only a Dt event has its frame time checked, and its lower bound is looser than the
    // recording's own dt: above 0 instead of at least 1e-4.
    if (e.op == app::RecordedOp::Dt)
      FUZZ_CHECK(e.dt > 0 && e.dt <= 1, "frame time %g", static_cast<double>(e.dt));
    oneLine = oneLine && OneLine(e.path);
  }

  // The recorder only writes names without line breaks; for those, writing is exact.
  if (oneLine) {
    const std::string written = app::FormatRecording(r);
    const app::ParsedRecording again = app::ParseRecording(written);
    FUZZ_CHECK(!again.error, "the written recording does not read: line %zu: %s", again.error->line,
               again.error->message.c_str());
    // The recordings are compared, not the texts, so the written text may differ from the input.
    FUZZ_CHECK(Same(again.recording, r), "the written recording reads back differently");
  }
  return 0;
}
