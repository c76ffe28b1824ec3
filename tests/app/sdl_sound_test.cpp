// The synthesised sounds, the decibel mapping and the SDL_mixer wiring (on SDL's dummy audio
// driver, which needs no sound card).
#include "app/sdl_sound.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "platform/audio.h"

namespace {

TEST(SdlSound, DecibelsBecomeMixerVolumes) {
  struct Case {
    float db;
    int volume;
  };
  // The volume is 128 times 10 to the power db / 20, rounded: -6.0206 dB halves it to 64, and -20
  // dB gives 12.8, so 13. Levels above 0 dB stop at 128, and NaN must give silence.
  const Case cases[] = {{0, 128},  {-80, 0},  {-6.0206f, 64}, {-20, 13},
                        {-200, 0}, {12, 128}, {-79.9f, 0},    {NAN, 0}};
  for (const Case& c : cases) EXPECT_EQ(app::MixerVolume(c.db), c.volume) << c.db;
}

TEST(SdlSound, EveryEffectIsShortAudibleAndInRange) {
  constexpr int rate = 44100;
  for (const char* name : app::kEffectNames) {
    const std::vector<float> s = app::SynthesizeEffect(name, rate);
    // An empty result ends the test at once, since `s.back()` further down needs at least one
    // sample.
    ASSERT_FALSE(s.empty()) << name;
    EXPECT_LT(s.size(), static_cast<std::size_t>(rate * 1.5)) << name;
    float peak = 0;
    for (float v : s) {
      // This has to be checked sample by sample: std::max(peak, NaN) returns `peak`, so a NaN
      // would leave no trace in the peak tests.
      ASSERT_TRUE(std::isfinite(v)) << name;
      peak = std::max(peak, std::fabs(v));
    }
    EXPECT_LE(peak, 1.0f) << name;
    EXPECT_GT(peak, 0.3f) << name;
    // It fades out instead of stopping with a click.
    EXPECT_LT(std::fabs(s.back()), 0.05f) << name;
  }
  EXPECT_TRUE(app::SynthesizeEffect("no-such-sound", rate).empty());
  EXPECT_TRUE(app::SynthesizeEffect("pick", 0).empty());
}

TEST(SdlSound, ManySoundsAtOnceWithTheMusicStayWithinFullScale) {
  for (int playing = 1; playing <= 15; ++playing) {
    // The worst case, with the music and all playing effects at their peaks at the same instant.
    // EffectGain must shrink as more sounds play to keep this sum at 1 or below.
    const float sum =
        app::kMusicPeak + static_cast<float>(playing) * app::kEffectPeak * app::EffectGain(playing);
    EXPECT_LE(sum, 1.0f) << playing;
  }
  EXPECT_EQ(app::EffectGain(1), 1.0f) << "a sound alone plays at its full volume";
  // The sum above uses only the declared peaks, so these loops measure that the synthesised
  // samples really keep to them, give or take float rounding.
  for (const char* name : app::kEffectNames) {
    float peak = 0;
    for (float v : app::SynthesizeEffect(name, 22050)) peak = std::max(peak, std::fabs(v));
    EXPECT_LE(peak, app::kEffectPeak + 1e-5f) << name;
  }
  float music = 0;
  for (float v : app::SynthesizeMusic(22050)) music = std::max(music, std::fabs(v));
  EXPECT_LE(music, app::kMusicPeak + 1e-5f);
}

TEST(SdlSound, MusicLoopsWithoutASeam) {
  constexpr int rate = 22050;
  const std::vector<float> s = app::SynthesizeMusic(rate);
  // The loop is exactly 8 seconds long, 176400 samples at this rate. Stopping here on a wrong
  // length also protects `front()` and `back()` below from an empty vector.
  ASSERT_EQ(s.size(), static_cast<std::size_t>(8 * rate));
  float peak = 0, jump = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    peak = std::max(peak, std::fabs(s[i]));
    jump = std::max(jump, std::fabs(s[i] - s[i == 0 ? s.size() - 1 : i - 1]));
  }
  EXPECT_GT(peak, 0.2f);
  EXPECT_LE(peak, 1.0f);
  // The step from the last sample to the first is no bigger than any step inside the loop.
  EXPECT_LE(std::fabs(s.front() - s.back()), jump);
  EXPECT_LT(std::fabs(s.front() - s.back()), 0.05f);
}

// SDL reads the driver's name when audio is initialised, so it is set before a player is made.
// Quitting SDL after each test lets the next one choose its driver afresh.
class SdlSoundDevice : public ::testing::Test {
 protected:
  void SetUp() override { SDL_setenv("SDL_AUDIODRIVER", "dummy", 1); }
  void TearDown() override { SDL_Quit(); }
};

TEST_F(SdlSoundDevice, PlaysEffectsAndMusicAtTheMixerLevels) {
  platform::Audio audio;
  audio.SetVolumeParameters("Effects", "Music");
  app::SoundPlayer player(audio);
  ASSERT_TRUE(player.open());
  audio.PlaySound("place");
  EXPECT_GE(Mix_Playing(-1), 1);
  EXPECT_EQ(Mix_Playing(0), 0) << "channel 0 is kept for the music";
  audio.PlayMusic("music");
  EXPECT_EQ(Mix_Playing(0), 1);

  // Levels set on the mixer reach SDL's channels through `Update`, so it is called before the
  // volumes are read. The second round swaps the two levels, which would expose effects and music
  // wired to each other's parameter.
  audio.mixer().SetFloat("Effects", -80);
  audio.mixer().SetFloat("Music", 0);
  player.Update();
  // A volume of -1 makes Mix_Volume report the channel's level without changing it.
  EXPECT_EQ(Mix_Volume(1, -1), 0);
  EXPECT_EQ(Mix_Volume(0, -1), 128);
  audio.mixer().SetFloat("Effects", 0);
  audio.mixer().SetFloat("Music", -80);
  player.Update();
  EXPECT_EQ(Mix_Volume(5, -1), 128);
  EXPECT_EQ(Mix_Volume(0, -1), 0);

  audio.StopMusic();
  EXPECT_EQ(Mix_Playing(0), 0);
  audio.PlaySound("not-a-sound");  // a notice, nothing else
}

TEST_F(SdlSoundDevice, WithoutADeviceTheGameRunsSilently) {
  // This replaces the dummy driver chosen in SetUp and must come before the player is built, which
  // is when the device is opened.
  SDL_setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  platform::Audio audio;
  {
    app::SoundPlayer player(audio);
    EXPECT_FALSE(player.open());
    audio.PlaySound("pick");
    audio.PlayMusic("music");
    player.Update();
  }
  // The sound is counted although nothing could play it, and the music is not part of this count.
  // Both checks come after the player's scope has ended, when a callback left behind would refer
  // to a destroyed object.
  EXPECT_EQ(audio.playedCount(), 1u);
  EXPECT_FALSE(audio.onSound);
}

// In a fresh process, since the library is opened once: the set-up fails with the reason, and
// every later sound is dropped.
TEST(SdlMixerLoader, AMissingLibraryFailsSoundSetUpWithItsReasonAndTheGamePlaysOnSilently) {
  // The threadsafe style runs the test program anew for the child instead of only forking, so a
  // mixer library already loaded by earlier tests is not inherited.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The child exits with 0 only if the player did not open and left no callback, and its error
  // output must match the pattern. The environment changes are made inside the child, so they do
  // not reach the other tests.
  EXPECT_EXIT(
      {
        SDL_setenv("BP_SDL_MIXER_LIBRARY", "libno-such-mixer.so", 1);
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        platform::Audio audio;
        bool open = true;
        {
          app::SoundPlayer player(audio);
          open = player.open();
          audio.PlaySound("pick");
          player.Update();
        }
        SDL_Quit();
        std::exit(!open && !audio.onSound ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "SDL2_mixer is not available.*libno-such-mixer.so");
}

}  // namespace
