// Sound for the window: short effects and a calm music loop synthesised at start-up (no sound
// files), played through SDL2_mixer when the engine's audio asks for them. The audio's effects and
// music levels (decibels) set the effect channels' and the music channel's volume.
#pragma once

#include <SDL_mixer.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class Audio;
}

namespace app {

// The effects the game's scenes ask for by name.
inline constexpr const char* kEffectNames[] = {"pick",     "drop",   "glide",    "place",
                                               "blast",    "praise", "bomb",     "firework",
                                               "complete", "lose",   "entrance", "click"};
// The one music track.
inline constexpr const char* kMusicName = "music";

// A mono effect at `rate` samples per second, values within -1 to 1; empty for an unknown name.
std::vector<float> SynthesizeEffect(std::string_view name, int rate);
// The music loop: a whole number of bars whose last notes ring on into its start, so it loops
// without a seam.
std::vector<float> SynthesizeMusic(int rate);

// SDL_mixer's volume (0 to 128) for a level in decibels: round(128 x 10^(dB/20)), silent at -80.
int MixerVolume(float decibels);

// Headroom of the mix. The music peaks at kMusicPeak and every effect at kEffectPeak; while
// `playing` effects sound at once, each is played at EffectGain(playing) of its volume, so that
// together they stay within kEffectsPeak and the whole mix within full scale: nothing clips,
// however many sounds a blast sets off.
inline constexpr float kMusicPeak = 0.3f;
inline constexpr float kEffectPeak = 0.6f;
inline constexpr float kEffectsPeak = 0.7f;
float EffectGain(int playing);

class SoundPlayer {
 public:
  // Opens the audio device and hooks into `audio`. Without a device the game runs silently after
  // a one-line notice.
  explicit SoundPlayer(platform::Audio& audio);
  SoundPlayer(const SoundPlayer&) = delete;
  SoundPlayer& operator=(const SoundPlayer&) = delete;
  ~SoundPlayer();

  bool open() const { return open_; }
  // Applies the mixer's current levels; call once per frame.
  void Update();

 private:
  void Play(const std::string& name);
  void Music(const std::string& name);
  Mix_Chunk* Load(const std::vector<float>& mono);

  platform::Audio& audio_;
  bool open_ = false;
  bool subsystem_ = false;
  int rate_ = 44100;
  int channels_ = 2;
  std::vector<std::vector<std::int16_t>> buffers_;  // the chunks' sample memory
  std::map<std::string, Mix_Chunk*, std::less<>> effects_;
  Mix_Chunk* music_ = nullptr;
  std::set<std::string, std::less<>> unknown_;
};

}  // namespace app
