#include "platform/audio.h"

#include <cmath>

namespace platform {

AudioMixer::AudioMixer() {
  Expose("FXVolume", 0.0f);
  Expose("MusicVolume", 0.0f);
}

bool AudioMixer::SetFloat(std::string_view name, float value) {
  auto it = params_.find(name);
  if (it == params_.end()) return false;
  it->second = value;
  return true;
}

bool AudioMixer::GetFloat(std::string_view name, float& value) const {
  auto it = params_.find(name);
  if (it == params_.end()) return false;
  value = it->second;
  return true;
}

float DecibelsToGain(float db) {
  if (!(db > -80.0f)) return 0.0f;
  if (db > 20.0f) db = 20.0f;
  return std::pow(10.0f, db / 20.0f);
}

void Audio::PlaySound(std::string_view name) {
  ++playedCount_;
  if (played_.size() >= 1000) played_.erase(played_.begin(), played_.begin() + 500);
  played_.emplace_back(name);
  if (onSound) onSound(played_.back());
}

void Audio::PlayMusic(std::string_view name) {
  if (music_ == name) return;
  music_ = std::string(name);
  if (onMusic) onMusic(music_);
}

void Audio::StopMusic() {
  music_.clear();
  if (onMusic) onMusic(music_);
}

}  // namespace platform
