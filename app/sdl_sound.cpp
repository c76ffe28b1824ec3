#include "app/sdl_sound.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/audio.h"

namespace app {

namespace {

constexpr float kTwoPi = 6.28318530717959f;
constexpr int kMusicChannel = 0;
constexpr int kChannels = 16;

float Note(int midi) {
  return 440.0f * std::pow(2.0f, static_cast<float>(midi - 69) / 12.0f);
}

// A small deterministic noise source, so every run sounds the same.
class Noise {
 public:
  float Next() {
    state_ = state_ * 1664525u + 1013904223u;
    return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 23) - 1.0f;
  }

 private:
  std::uint32_t state_ = 12345u;
};

// Scales the buffer so its loudest sample reaches `peak`.
void Normalize(std::vector<float>& s, float peak) {
  float m = 0;
  for (float v : s) m = std::max(m, std::fabs(v));
  if (m > 1e-6f)
    for (float& v : s) v *= peak / m;
}

// A tone whose pitch glides from f0 to f1, with a short attack and an exponential decay.
void Sweep(std::vector<float>& out, int rate, float start, float length, float f0, float f1,
           float amp, float decay) {
  const int first = static_cast<int>(start * static_cast<float>(rate));
  const int n = static_cast<int>(length * static_cast<float>(rate));
  float phase = 0;
  for (int i = 0; i < n && first + i < static_cast<int>(out.size()); ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(rate);
    const float k = static_cast<float>(i) / static_cast<float>(n);
    const float f = f0 + (f1 - f0) * k;
    phase += kTwoPi * f / static_cast<float>(rate);
    const float env = std::min(1.0f, t / 0.004f) * std::exp(-t * decay) * (1 - k);
    out[static_cast<std::size_t>(first + i)] += amp * env * std::sin(phase);
  }
}

// A soft bell: a sine with a quieter octave partial, ringing out. Indices wrap around the buffer
// when `wrap` is set (for the music loop).
void Bell(std::vector<float>& out, int rate, float start, float freq, float amp, float decay,
          float length, bool wrap = false) {
  const int first = static_cast<int>(start * static_cast<float>(rate));
  const int n = static_cast<int>(length * static_cast<float>(rate));
  const int size = static_cast<int>(out.size());
  for (int i = 0; i < n; ++i) {
    int at = first + i;
    if (at >= size) {
      if (!wrap) break;
      at %= size;
    }
    const float t = static_cast<float>(i) / static_cast<float>(rate);
    const float env = std::min(1.0f, t / 0.012f) * std::exp(-t * decay);
    const float w = kTwoPi * freq * t;
    out[static_cast<std::size_t>(at)] += amp * env * (std::sin(w) + 0.22f * std::sin(2 * w));
  }
}

// A slow pad note: rises and falls over its length, warm with a few odd partials.
void Pad(std::vector<float>& out, int rate, float start, float freq, float amp, float length) {
  const int first = static_cast<int>(start * static_cast<float>(rate));
  const int n = static_cast<int>(length * static_cast<float>(rate));
  const int size = static_cast<int>(out.size());
  for (int i = 0; i < n; ++i) {
    const int at = (first + i) % size;
    const float k = static_cast<float>(i) / static_cast<float>(n);
    const float t = static_cast<float>(i) / static_cast<float>(rate);
    const float env = std::sin(3.14159265f * k);  // zero at both ends: loops cleanly
    const float w = kTwoPi * freq * t;
    out[static_cast<std::size_t>(at)] +=
        amp * env * env * (std::sin(w) + 0.18f * std::sin(3 * w) + 0.05f * std::sin(5 * w));
  }
}

// A burst of noise through a one-pole low-pass filter that closes over time: it starts bright and
// darkens as it dies away, over the whole buffer.
struct RushShape {
  float gain;
  float floor;  // the filter's coefficient once closed
  float open;   // what it adds at the start, closing at `closing` a second
  float closing;
  float decay;   // of the loudness, a second
  float attack;  // seconds to full loudness
};

void Rush(std::vector<float>& out, int rate, Noise& noise, RushShape shape) {
  float lp = 0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(rate);
    lp += (noise.Next() - lp) * (shape.floor + shape.open * std::exp(-t * shape.closing));
    out[i] += shape.gain * lp * std::exp(-t * shape.decay) * std::min(1.0f, t / shape.attack);
  }
}

}  // namespace

std::vector<float> SynthesizeEffect(std::string_view name, int rate) {
  if (rate <= 0) return {};
  auto buffer = [rate](float seconds) {
    return std::vector<float>(static_cast<std::size_t>(seconds * static_cast<float>(rate)), 0.0f);
  };
  std::vector<float> s;
  Noise noise;
  if (name == "pick") {
    s = buffer(0.09f);
    Sweep(s, rate, 0, 0.09f, 520, 900, 1, 18);
  } else if (name == "drop") {
    s = buffer(0.14f);
    Sweep(s, rate, 0, 0.14f, 620, 300, 1, 14);
  } else if (name == "place") {
    s = buffer(0.12f);
    Sweep(s, rate, 0, 0.12f, 240, 170, 1, 40);
    Sweep(s, rate, 0, 0.05f, 660, 600, 0.35f, 70);
    for (int i = 0; i < rate / 200 && i < static_cast<int>(s.size()); ++i)
      s[static_cast<std::size_t>(i)] +=
          0.3f * noise.Next() * (1 - static_cast<float>(i) * 200.0f / static_cast<float>(rate));
  } else if (name == "blast") {
    s = buffer(0.55f);
    // A low thump, a falling rush of noise and a few bright sparks on top.
    Sweep(s, rate, 0, 0.3f, 110, 40, 1, 9);
    Rush(s, rate, noise, {0.9f, 0.02f, 0.5f, 6, 7, 0.003f});
    Bell(s, rate, 0.03f, 1568, 0.16f, 14, 0.3f);
    Bell(s, rate, 0.08f, 2093, 0.12f, 14, 0.3f);
    Bell(s, rate, 0.13f, 2637, 0.09f, 14, 0.3f);
  } else if (name == "complete") {
    s = buffer(1.1f);
    const int notes[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i)
      Bell(s, rate, 0.11f * static_cast<float>(i), Note(notes[i]), 0.5f, 4.5f, 0.75f);
    Bell(s, rate, 0.44f, Note(88), 0.22f, 3.5f, 0.65f);
  } else if (name == "lose") {
    s = buffer(1.2f);
    const int notes[] = {67, 65, 62, 58};
    for (int i = 0; i < 4; ++i)
      Bell(s, rate, 0.17f * static_cast<float>(i), Note(notes[i]), 0.5f, 3.2f, 0.7f);
  } else if (name == "praise") {
    // A quick rising run of bells over a blast of two or more lines.
    s = buffer(0.8f);
    const int notes[] = {76, 79, 83, 88};
    for (int i = 0; i < 4; ++i)
      Bell(s, rate, 0.07f * static_cast<float>(i), Note(notes[i]), 0.45f, 6, 0.55f);
  } else if (name == "bomb") {
    // A deep boom under a long rush of noise.
    s = buffer(0.9f);
    Sweep(s, rate, 0, 0.5f, 90, 28, 1, 5);
    Rush(s, rate, noise, {1.1f, 0.03f, 0.3f, 4, 4.5f, 0.002f});
  } else if (name == "firework") {
    // A whistle up, a pop and a shower of sparkles.
    s = buffer(0.95f);
    Sweep(s, rate, 0, 0.22f, 900, 2200, 0.35f, 2);
    for (std::size_t i = 0; i < s.size(); ++i) {
      const float t = static_cast<float>(i) / static_cast<float>(rate) - 0.22f;
      if (t < 0) continue;
      s[i] += 0.8f * noise.Next() * std::exp(-t * 30);
    }
    const int sparks[] = {91, 96, 88, 93, 98, 90};
    for (int i = 0; i < 6; ++i)
      Bell(s, rate, 0.26f + 0.06f * static_cast<float>(i), Note(sparks[i]), 0.18f, 12, 0.3f);
  } else if (name == "glide") {
    // A piece let go where it does not fit glides home (0.15 s): a soft rush of air that swells
    // as it goes and a light tap as it lands in its place.
    s = buffer(0.24f);
    float slow = 0, fast = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
      const float t = static_cast<float>(i) / static_cast<float>(rate);
      const float n = noise.Next();
      slow += (n - slow) * 0.05f;
      fast += (n - fast) * 0.35f;
      const float swell =
          t < 0.15f ? std::sin(3.14159265f * t / 0.3f) : std::exp(-(t - 0.15f) * 60);
      s[i] += 0.7f * (fast - slow) * swell * swell;
    }
    Sweep(s, rate, 0, 0.15f, 640, 420, 0.18f, 4);
    Sweep(s, rate, 0.15f, 0.06f, 300, 190, 0.8f, 55);
  } else if (name == "entrance") {
    // A result screen comes in: a rising rush of air and a soft chime as it settles.
    s = buffer(0.9f);
    float lp = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
      const float t = static_cast<float>(i) / static_cast<float>(rate);
      if (t >= 0.36f) break;
      const float k = t / 0.36f;
      lp += (noise.Next() - lp) * (0.02f + 0.25f * k);  // opening as it rises
      const float swell = std::sin(3.14159265f * k);
      s[i] += 0.8f * lp * swell * swell;
    }
    Sweep(s, rate, 0, 0.32f, 330, 660, 0.22f, 1);
    Bell(s, rate, 0.28f, Note(84), 0.3f, 7, 0.6f);
    Bell(s, rate, 0.34f, Note(91), 0.2f, 8, 0.55f);
  } else if (name == "click") {
    s = buffer(0.04f);
    Sweep(s, rate, 0, 0.04f, 1500, 1200, 1, 90);
    for (int i = 0; i < rate / 400 && i < static_cast<int>(s.size()); ++i)
      s[static_cast<std::size_t>(i)] += 0.25f * noise.Next();
  } else {
    return {};
  }
  // The small sounds of handling pieces and buttons sit under the game's events.
  const float peak = name == "click"   ? 0.75f * kEffectPeak
                     : name == "glide" ? 0.7f * kEffectPeak
                                       : kEffectPeak;
  Normalize(s, peak);
  return s;
}

std::vector<float> SynthesizeMusic(int rate) {
  if (rate <= 0) return {};
  // Four bars of two seconds: Cmaj7, Am7, Fmaj7, G6, as a slow pad with a gentle arpeggio above.
  constexpr float kBar = 2.0f;
  constexpr int kBars = 4;
  const int chords[kBars][4] = {
      {60, 64, 67, 71}, {57, 60, 64, 67}, {53, 57, 60, 64}, {55, 59, 62, 64}};
  std::vector<float> s(static_cast<std::size_t>(kBar * kBars * static_cast<float>(rate)), 0.0f);
  const int pattern[8] = {0, 1, 2, 3, 2, 1, 0, 2};
  for (int b = 0; b < kBars; ++b) {
    const float t0 = kBar * static_cast<float>(b);
    Pad(s, rate, t0, Note(chords[b][0] - 24), 0.22f, kBar);
    for (int k = 1; k < 4; ++k) Pad(s, rate, t0, Note(chords[b][k] - 12), 0.07f, kBar);
    for (int i = 0; i < 8; ++i) {
      const float at = t0 + static_cast<float>(i) * kBar / 8;
      const float accent = (i % 4 == 0) ? 1.0f : 0.75f;
      Bell(s, rate, at, Note(chords[b][pattern[i]] + 12), 0.11f * accent, 3.0f, 1.6f, true);
    }
  }
  Normalize(s, kMusicPeak);
  return s;
}

float EffectGain(int playing) {
  if (playing <= 1) return std::min(1.0f, kEffectsPeak / kEffectPeak);
  return std::min(1.0f, kEffectsPeak / (kEffectPeak * static_cast<float>(playing)));
}

int MixerVolume(float decibels) {
  const float gain = platform::DecibelsToGain(decibels);
  return std::clamp(static_cast<int>(std::lround(128.0f * gain)), 0, MIX_MAX_VOLUME);
}

SoundPlayer::SoundPlayer(platform::Audio& audio) : audio_(audio) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    std::fprintf(stderr, "blockpuzzle: no audio (%s); playing silently\n", SDL_GetError());
    return;
  }
  subsystem_ = true;
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    std::fprintf(stderr, "blockpuzzle: no audio device (%s); playing silently\n", Mix_GetError());
    return;
  }
  Uint16 format = 0;
  if (Mix_QuerySpec(&rate_, &format, &channels_) == 0 || format != AUDIO_S16SYS || channels_ < 1) {
    std::fprintf(stderr, "blockpuzzle: unusable audio format; playing silently\n");
    Mix_CloseAudio();
    return;
  }
  open_ = true;
  Mix_AllocateChannels(kChannels);
  Mix_ReserveChannels(1);  // channel 0 plays only the music
  for (const char* name : kEffectNames) effects_[name] = Load(SynthesizeEffect(name, rate_));
  music_ = Load(SynthesizeMusic(rate_));
  audio_.onSound = [this](const std::string& name) { Play(name); };
  audio_.onMusic = [this](const std::string& name) { Music(name); };
  if (!audio_.music().empty()) Music(audio_.music());
  Update();
}

SoundPlayer::~SoundPlayer() {
  if (open_) {
    audio_.onSound = nullptr;
    audio_.onMusic = nullptr;
    Mix_HaltChannel(-1);
    for (auto& [name, chunk] : effects_)
      if (chunk) Mix_FreeChunk(chunk);
    if (music_) Mix_FreeChunk(music_);
    Mix_CloseAudio();
  }
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SoundPlayer::Load(const std::vector<float>& mono) {
  if (mono.empty()) return nullptr;
  std::vector<std::int16_t>& pcm = buffers_.emplace_back();
  pcm.reserve(mono.size() * static_cast<std::size_t>(channels_));
  for (float v : mono) {
    const auto sample = static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767));
    for (int c = 0; c < channels_; ++c) pcm.push_back(sample);
  }
  // The chunk points into `pcm`, which lives (unmoved: vectors of vectors keep their heap blocks)
  // until the chunks are freed.
  return Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(pcm.data()),
                           static_cast<Uint32>(pcm.size() * sizeof(std::int16_t)));
}

void SoundPlayer::Play(const std::string& name) {
  auto it = effects_.find(name);
  if (it == effects_.end() || !it->second) {
    if (unknown_.insert(name).second)
      std::fprintf(stderr, "blockpuzzle: no sound named \"%s\"\n", name.c_str());
    return;
  }
  Mix_PlayChannel(-1, it->second, 0);
  // The new sound counts in the mix's headroom at once.
  Update();
}

void SoundPlayer::Music(const std::string& name) {
  if (name.empty()) {
    Mix_HaltChannel(kMusicChannel);
    return;
  }
  if (name != kMusicName || !music_) {
    if (unknown_.insert(name).second)
      std::fprintf(stderr, "blockpuzzle: no music named \"%s\"\n", name.c_str());
    return;
  }
  // The track starts softly by itself (its pad swells in), so it needs no fade, which would
  // fight the volume set every frame.
  if (!Mix_Playing(kMusicChannel)) Mix_PlayChannel(kMusicChannel, music_, -1);
}

void SoundPlayer::Update() {
  if (!open_) return;
  const float fx = audio_.effectsDecibels(), music = audio_.musicDecibels();
  // Set every frame, not only on a change: nothing else may then leave a channel at another level.
  int playing = 0;
  for (int c = 0; c < kChannels; ++c)
    if (c != kMusicChannel && Mix_Playing(c)) ++playing;
  // Rounded down, so the headroom holds.
  const int fxVolume = static_cast<int>(static_cast<float>(MixerVolume(fx)) * EffectGain(playing));
  for (int c = 0; c < kChannels; ++c)
    if (c != kMusicChannel) Mix_Volume(c, fxVolume);
  Mix_Volume(kMusicChannel, MixerVolume(music));
}

}  // namespace app
