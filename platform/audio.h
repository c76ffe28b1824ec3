// Sound: an audio mixer with named float parameters and requests to play named effects and music.
// A backend (SDL_mixer in the window, a recorder headless) turns requests into sound. Effects and
// music are two groups whose levels (decibels) are mixer parameters named by scene data.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class AudioMixer {
 public:
  // False (and nothing changed) for a parameter the mixer does not expose.
  bool SetFloat(std::string_view name, float value);
  bool GetFloat(std::string_view name, float& value) const;
  void Expose(std::string name, float initial) { params_[std::move(name)] = initial; }

 private:
  std::map<std::string, float, std::less<>> params_;
};

// Gain factor for a level in decibels: 0 dB is 1, -80 dB and below is silent.
float DecibelsToGain(float db);

class Audio {
 public:
  AudioMixer& mixer() { return mixer_; }
  // Names the mixer parameters that set the effects' and the music's level, exposing them at 0 dB
  // where the mixer has no such parameter yet. Unnamed groups play at full level.
  void SetVolumeParameters(std::string effects, std::string music);
  float effectsDecibels() const { return Level(effectsParameter_); }
  float musicDecibels() const { return Level(musicParameter_); }

  // Plays a one-shot effect through the effects group.
  void PlaySound(std::string_view name);
  // Starts (or keeps) a looping track through the music group.
  void PlayMusic(std::string_view name);
  void StopMusic();
  const std::string& music() const { return music_; }

  // Every effect requested so far, in order (kept bounded); tests and the dump read it.
  const std::vector<std::string>& played() const { return played_; }
  std::uint64_t playedCount() const { return playedCount_; }

  // Backend hooks.
  std::function<void(const std::string&)> onSound;
  std::function<void(const std::string&)> onMusic;  // empty name: stop

 private:
  float Level(const std::string& parameter) const;

  AudioMixer mixer_;
  std::string effectsParameter_, musicParameter_;
  std::vector<std::string> played_;
  std::uint64_t playedCount_ = 0;
  std::string music_;
};

}  // namespace platform
