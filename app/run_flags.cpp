/*
 * Looks for flags that contradict each other and returns the message for the first clash found, or
 * an empty string.
 */
#include "app/run_flags.h"

namespace app {

std::string CheckRunFlags(const GameConfig& c) {
  if (!c.replay.empty()) {
    // A replay takes all of these from the recording; a flag that seems to change them is refused.
    const struct {
      // Worked out by comparing with the unset value, so a --dt equal to the default counts as not
      // given and passes.
      bool given;
      const char* what;
    } fixed[] = {
        {c.seed.has_value(), "--seed"},
        {!c.scene.empty(), "--scene"},
        {c.width > 0, "--size"},
        {c.dt != GameConfig{}.dt, "--dt"},
        {!c.dataDir.empty(), "--data-dir"},
        {!c.script.empty(), "--script"},
        {c.autoplay, "--autoplay"},
        {!c.record.empty(), "--record"},
    };
    // The table's order decides which flag is named: with both --seed and --dt given, the message
    // is about --seed.
    for (const auto& f : fixed)
      if (f.given)
        return std::string("--replay: ") + f.what +
               " cannot be used with a replay: the recording fixes the seed, scene, screen, "
               "frame time, save values and input";
  }
  if (c.levels > 0 && !c.autoplay) return "--levels needs --autoplay";
  if (c.autoplay && !c.script.empty())
    return "--autoplay and --script both drive the input: give one of them";
  // Either limit is enough; zero stands for no limit.
  if (c.autoplay && c.headless && c.levels == 0 && c.frames == 0)
    return "--autoplay with --headless needs --levels N or --frames N, or it would never end";
  return {};
}

}  // namespace app
