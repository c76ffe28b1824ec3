/*
 * Holds the mixer's levels in decibels and hands sound and music requests to the backend hooks,
 * which may be unset. The state is updated before a hook is called, so requests can be read back
 * without a backend.
 */
#include "platform/audio.h"

#include <cmath>

namespace platform {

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
  // Written as a negation so that NaN gives silence too.
  if (!(db > -80.0f)) return 0.0f;
  if (db > 20.0f) db = 20.0f;
  // For example, -20 dB gives 0.1, and the cap of 20 dB gives 10.
  return std::pow(10.0f, db / 20.0f);
}

void Audio::SetVolumeParameters(std::string effects, std::string music) {
  float unused;
  // A parameter already in the mixer is left alone, because Expose would reset its level to 0.
  for (const std::string* name : {&effects, &music})
    if (!name->empty() && !mixer_.GetFloat(*name, unused)) mixer_.Expose(*name, 0.0f);
  effectsParameter_ = std::move(effects);
  musicParameter_ = std::move(music);
}

float Audio::Level(const std::string& parameter) const {
  float db = 0;
  if (!parameter.empty()) mixer_.GetFloat(parameter, db);
  return db;
}

void Audio::PlaySound(std::string_view name) {
  ++playedCount_;
  // The older half goes at 1000 names, so the total is in playedCount_, not in the list's size.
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
