// Soak and crash safety: many autoplayed games with memory and scene objects flat, hundreds of
// scene reloads through the Home button coming back to the same level, and the game killed at
// random moments while it saves without ever leaving a damaged or stale save, and with every game
// in progress it kept coming back whole.
//
// `make test` runs a bounded version (in the normal and the sanitizer build); BP_SOAK_SCALE
// multiplies every count for the long run of `make soak`.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <malloc.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/autoplay.h"
#include "flow/game_manager.h"
#include "flow/saved_game.h"
#include "platform/engine.h"
#include "platform/preferences.h"
#include "platform/press.h"
#include "platform/scene_object.h"
#include "platform/ui.h"
#include "run_game.h"
#include "scenes/registry.h"
#include "tests/platform/pointer_driver.h"
#include "tests/platform/quiet_config.h"

#if defined(__SANITIZE_ADDRESS__)
// From the sanitizer runtime (its header ships with clang only).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
// The sanitizer build plays about twenty times slower.
constexpr bool kSlowBuild = true;
#else
constexpr bool kSlowBuild = false;
#endif

namespace {

using Values = std::map<std::string, int, std::less<>>;

constexpr float kFrame = 1.0f / 60;

int Scale() {
  const char* env = std::getenv("BP_SOAK_SCALE");
  const int scale = env ? std::atoi(env) : 1;
  return scale > 0 ? scale : 1;
}

// Bytes the program holds on the heap now.
std::size_t HeapBytes() {
#if defined(__SANITIZE_ADDRESS__)
  return __sanitizer_get_current_allocated_bytes();
#else
  return mallinfo2().uordblks;
#endif
}

std::unique_ptr<platform::Engine> MakeGame(std::uint32_t seed, const std::string& prefsPath = {}) {
  platform::EngineConfig config = test_engine::QuietConfig();
  config.seed = seed;
  config.prefsPath = prefsPath;
  auto engine = std::make_unique<platform::Engine>(config);
  scenes::RegisterAll(engine->scenes());
  if (!engine->LoadSceneNow(scenes::DefaultScene())) return nullptr;
  return engine;
}

// One frame driven by the autoplay; false once it gave up.
bool PlayFrame(platform::Engine& engine, app::Autoplay& autoplay) {
  autoplay.BeforeStep(engine);
  engine.Step(kFrame);
  autoplay.AfterStep(engine);
  return autoplay.stuck().empty();
}

struct Sample {
  std::size_t heap;
  std::size_t objects;
  std::size_t routines;
};

std::string Show(const std::vector<Sample>& samples) {
  std::ostringstream out;
  for (const Sample& s : samples)
    out << "\n  heap " << s.heap << " B, " << s.objects << " objects, " << s.routines
        << " routines";
  return out.str();
}

TEST(SoakTest, ManyAutoplayedGamesKeepMemoryAndSceneObjectsFlat) {
  const int games = 16 * Scale();
  auto engine = MakeGame(11);
  ASSERT_NE(engine, nullptr);
  app::Autoplay autoplay;
  // One sample at the end of each game, once the first few games have filled every cache.
  constexpr int kWarmUp = 4;
  std::vector<Sample> samples;
  int ended = 0;
  while (ended < games) {
    ASSERT_TRUE(PlayFrame(*engine, autoplay)) << autoplay.Summary(*engine);
    const int now = autoplay.levelsCompleted() + autoplay.gamesLost();
    if (now == ended) continue;
    ended = now;
    if (ended > kWarmUp)
      samples.push_back({HeapBytes(), engine->liveObjectCount(), engine->routineCount()});
  }
  ASSERT_GE(samples.size(), 6u);
  // A game's end leaves its board on screen, fuller or emptier; what must not happen is a floor
  // that rises from game to game. Compare the lowest level of the first and the last third.
  const std::size_t third = samples.size() / 3;
  auto lowest = [&](std::size_t from, std::size_t to, auto field) {
    std::size_t m = SIZE_MAX;
    for (std::size_t i = from; i < to; ++i) m = std::min(m, samples[i].*field);
    return m;
  };
  const std::size_t n = samples.size();
  EXPECT_LE(lowest(n - third, n, &Sample::heap), lowest(0, third, &Sample::heap) + (256u << 10))
      << Show(samples);
  EXPECT_LE(lowest(n - third, n, &Sample::objects), lowest(0, third, &Sample::objects) + 50)
      << Show(samples);
  for (const Sample& s : samples) EXPECT_LE(s.routines, 200u) << Show(samples);
}

// The first Home button a person could press now, if any.
platform::Button* HomeButton(platform::Engine& engine) {
  for (platform::SceneObject* o : engine.scene().AllObjects()) {
    if (o->name() != "Home" || !o->activeInHierarchy()) continue;
    auto* button = o->GetComponent<platform::Button>();
    auto* rect = o->GetComponent<platform::UIRect>();
    if (button && rect && button->enabled() && button->interactable &&
        engine.ui().ButtonAt(rect->ScreenRect().Center()) == button)
      return button;
  }
  return nullptr;
}

TEST(SoakTest, HomeReloadsReturnToTheSameSceneObjectsAndMemory) {
  const int reloads = 100 * Scale();
  auto engine = MakeGame(5);
  ASSERT_NE(engine, nullptr);
  std::mt19937 rng(99);
  std::vector<Sample> samples;
  for (int k = 0; k < reloads; ++k) {
    // Play for a while (the menu's Start, then moves), then press Home on the head-up display
    // or a result screen, wherever the game happens to be. A press can miss, as a person's can:
    // a result screen that appears or slides under the finger takes the release. Then play on a
    // little and press again.
    const platform::Ref<GameManager> before = engine->scene().FindComponent<GameManager>();
    ASSERT_TRUE(before);
    app::Autoplay autoplay;
    int frames = std::uniform_int_distribution<int>(20, 120)(rng);
    for (int attempt = 0; before; ++attempt) {
      ASSERT_LT(attempt, 1000) << "Home never reloaded the scene";
      for (int f = 0; f < frames || !HomeButton(*engine); ++f) {
        ASSERT_TRUE(PlayFrame(*engine, autoplay)) << autoplay.Summary(*engine);
        ASSERT_LT(f, 100000) << "no Home button to press";
      }
      frames = 10;
      // The click lands on the release frame; the scene reloads at the end of it.
      pointer_driver::Click(*engine, pointer_driver::CentreOf(HomeButton(*engine)->object()),
                            kFrame);
    }
    engine->Step(kFrame);  // the new scene's start hooks: back on the main menu
    samples.push_back({HeapBytes(), engine->liveObjectCount(), engine->routineCount()});
  }
  // Every reload builds the same scene: exactly as many objects, and the same memory once the
  // first reloads have filled every cache.
  for (const Sample& s : samples) {
    ASSERT_EQ(s.objects, samples.front().objects) << Show(samples);
    ASSERT_EQ(s.routines, samples.front().routines) << Show(samples);
  }
  const std::size_t settled = samples[samples.size() / 4].heap;
  for (std::size_t i = samples.size() / 4; i < samples.size(); ++i)
    EXPECT_LE(samples[i].heap, settled + (64u << 10)) << "reload " << i << Show(samples);
}

// The save values as one line "key=value key=value ...".
std::string Line(const Values& values) {
  std::string out;
  for (const auto& [key, value] : values) out += key + "=" + std::to_string(value) + " ";
  return out + "\n";
}

Values ParseLine(const std::string& line) {
  Values out;
  std::istringstream in(line);
  std::string word;
  while (in >> word) {
    const std::size_t eq = word.find('=');
    out[word.substr(0, eq)] = std::stoi(word.substr(eq + 1));
  }
  return out;
}

// The child: plays on from the save at `prefsPath` and, after every frame whose writes changed the
// save, reports the values now on disk. Never returns.
[[noreturn]] void PlayAndReport(const std::string& prefsPath, std::uint32_t seed, int fd) {
  auto engine = MakeGame(seed, prefsPath);
  if (!engine) ::_exit(2);
  app::Autoplay autoplay;
  Values reported;
  for (int frame = 0; frame < 10000000; ++frame) {
    if (!PlayFrame(*engine, autoplay)) ::_exit(3);
    if (engine->prefs().values() == reported) continue;
    reported = engine->prefs().values();
    const std::string line = Line(reported);
    if (::write(fd, line.data(), line.size()) != static_cast<ssize_t>(line.size())) ::_exit(4);
  }
  ::_exit(5);
}

TEST(SoakTest, KilledAtRandomMomentsTheSaveReadsCleanlyAndIsNeverOlderThanTheLastWrite) {
  testrun::ScratchDir dir;
  const std::string prefsPath = dir / "prefs";
  // Kills within the first moments of a run: long enough, in either build, for levels to be
  // completed and saved in between.
  const int kills = (kSlowBuild ? 12 : 25) * Scale();
  const int window = kSlowBuild ? 2500 : 400;  // milliseconds
  std::mt19937 rng(4242);
  Values known;  // the values of the last write a child reported as complete
  int reports = 0;
  int resumed = 0;
  for (int k = 0; k < kills; ++k) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(fds[0]);
      PlayAndReport(prefsPath, static_cast<std::uint32_t>(k + 1), fds[1]);
    }
    ::close(fds[1]);
    // Read the reports until the moment of the kill, then whatever was already sent.
    std::string received;
    const auto killAt =
        std::chrono::steady_clock::now() +
        std::chrono::milliseconds(std::uniform_int_distribution<int>(1, window)(rng));
    char buffer[4096];
    for (;;) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          killAt - std::chrono::steady_clock::now());
      if (left.count() <= 0) break;
      pollfd p{fds[0], POLLIN, 0};
      if (::poll(&p, 1, static_cast<int>(left.count())) > 0) {
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        if (n <= 0) break;  // the child ended by itself
        received.append(buffer, static_cast<std::size_t>(n));
      }
    }
    ::kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;)
      received.append(buffer, static_cast<std::size_t>(n));
    ::close(fds[0]);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the game ended by itself with " << WEXITSTATUS(status);
    // Only whole lines are whole reports.
    if (const std::size_t end = received.rfind('\n'); end != std::string::npos) {
      reports += static_cast<int>(std::count(received.begin(), received.end(), '\n'));
      const std::string whole = received.substr(0, end);
      const std::size_t begin = whole.rfind('\n');
      known = ParseLine(begin == std::string::npos ? whole : whole.substr(begin + 1));
    }

    if (!std::filesystem::exists(prefsPath)) {
      ASSERT_TRUE(known.empty()) << "kill " << k << ": the save is gone";
      continue;
    }
    const platform::ParsedPreferences onDisk =
        platform::ParsePreferencesText(testrun::ReadFile(prefsPath));
    ASSERT_TRUE(onDisk.problems.empty()) << "kill " << k << ": " << onDisk.problems.front();
    std::vector<std::string> warnings;
    platform::Preferences reread(prefsPath, [&](const std::string& w) { warnings.push_back(w); });
    ASSERT_TRUE(warnings.empty()) << "kill " << k << ": " << warnings.front();
    // Level, high score and gems (the autoplay buys nothing) only ever rise, so a later write may
    // show more; everything else the autoplay leaves as it is.
    for (const auto& [key, value] : known) {
      ASSERT_TRUE(onDisk.values.count(key)) << "kill " << k << ": " << key << " is missing";
      const int now = onDisk.values.at(key);
      if (key == "_level" || key == "_highScore" || key == "_totalGems")
        ASSERT_GE(now, value) << "kill " << k << ": " << key << " went back";
      else
        ASSERT_EQ(now, value) << "kill " << k << ": " << key;
    }
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
      ASSERT_EQ(entry.path().string().find(".corrupt"), std::string::npos)
          << "kill " << k << ": " << entry.path();
    // A game in progress kept at the kill comes back whole: Start resumes it, and the game in
    // play is the very one on disk.
    if (const std::string gamePath = dir / "game"; std::filesystem::exists(gamePath)) {
      ++resumed;
      const std::string kept = testrun::ReadFile(gamePath);
      auto engine = MakeGame(1, prefsPath);
      ASSERT_TRUE(engine);
      engine->Step(kFrame);
      auto* manager = engine->scene().FindComponent<GameManager>();
      ASSERT_TRUE(manager && manager->hasGameInProgress())
          << "kill " << k << ": " << kept << engine->debug().lines().back();
      const platform::PressPoint start =
          platform::FindPressPoint(*engine, "Canvas/MainMenu/Start/ButtonStart");
      ASSERT_TRUE(start.ok()) << start.problem;
      engine->input().PointerDown(start.at);
      engine->Step(kFrame);
      engine->input().PointerUp(start.at);
      for (int i = 0; i < 3; ++i) engine->Step(kFrame);
      std::optional<SavedGame> inPlay = manager->GameInPlay();
      ASSERT_TRUE(inPlay) << "kill " << k;
      // A Fireworks game kept between a blast and its next firework (the placement settles in
      // the blast's frame, the firework lands on the next) gets that firework on resume, on a
      // cell the kept game left free; everything else is the kept game.
      if (inPlay->mode == "Fireworks" && kept.find("\nfirework ") == std::string::npos &&
          inPlay->pieces.size() == 1) {
        const int cell = inPlay->pieces.front();
        for (const auto& square : inPlay->squares)
          ASSERT_NE(square.first, cell) << "kill " << k << ": the new firework is on a square";
        inPlay->pieces.clear();
      }
      ASSERT_EQ(SavedGameText(*inPlay), kept) << "kill " << k;
    }
  }
  // The kills came while the game was saving, not only before it started.
  EXPECT_GE(reports, kills);
  EXPECT_GT(resumed, 0) << "no kill came in the middle of a level";
  EXPECT_GT(known.count("_level") ? known.at("_level") : 0, 1);
}

}  // namespace
