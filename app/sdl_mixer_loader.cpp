// SDL2_mixer opened when the game first asks for sound, not at start-up: the library and the
// decoders it links (FluidSynth, GLib, JACK, FLAC, Opus and more) cost the loader milliseconds at
// every start, and a headless run, a screenshot or a dump never plays a sound. Each function the
// game calls is defined here and forwards to the library's own; a library that cannot be opened
// makes Mix_OpenAudio fail with the reason in SDL_GetError, so the game plays on without sound.
// Another SDL2_mixer function joins the game by one line in the list below.
#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <string>

namespace {

// BP_SDL_MIXER_LIBRARY names another build of the library (or, in a test, one that is missing).
void* Library() {
  static void* const library = [] {
    const char* name = SDL_getenv("BP_SDL_MIXER_LIBRARY");
    return dlopen(name && *name ? name : "libSDL2_mixer-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
  }();
  return library;
}

template <class F>
F Find(const char* name) {
  void* library = Library();
  return library ? reinterpret_cast<F>(dlsym(library, name)) : nullptr;
}

// The error of a call that found no library or no such function.
void Unavailable(const char* name) {
  const char* why = dlerror();
  SDL_SetError("SDL2_mixer is not available (%s): %s", name, why ? why : "not found");
}

}  // namespace

// The return type, name, parameters, arguments and the result when the library is missing.
#define BP_MIXER_FUNCTIONS(X)                                                                      \
  X(int, Mix_OpenAudio, (int frequency, Uint16 format, int channels, int chunksize),               \
    (frequency, format, channels, chunksize), -1)                                                  \
  X(int, Mix_QuerySpec, (int* frequency, Uint16* format, int* channels),                           \
    (frequency, format, channels), 0)                                                              \
  X(int, Mix_AllocateChannels, (int numchans), (numchans), 0)                                      \
  X(int, Mix_ReserveChannels, (int num), (num), 0)                                                 \
  X(Mix_Chunk*, Mix_QuickLoad_RAW, (Uint8 * mem, Uint32 len), (mem, len), nullptr)                 \
  X(Mix_Chunk*, Mix_LoadWAV_RW, (SDL_RWops * src, int freesrc), (src, freesrc), nullptr)           \
  X(int, Mix_PlayChannel, (int channel, Mix_Chunk* chunk, int loops), (channel, chunk, loops), -1) \
  X(int, Mix_PlayChannelTimed, (int channel, Mix_Chunk* chunk, int loops, int ticks),              \
    (channel, chunk, loops, ticks), -1)                                                            \
  X(int, Mix_FadeInChannelTimed, (int channel, Mix_Chunk* chunk, int loops, int ms, int ticks),    \
    (channel, chunk, loops, ms, ticks), -1)                                                        \
  X(int, Mix_Volume, (int channel, int volume), (channel, volume), 0)                              \
  X(int, Mix_VolumeChunk, (Mix_Chunk * chunk, int volume), (chunk, volume), 0)                     \
  X(int, Mix_MasterVolume, (int volume), (volume), 0)                                              \
  X(int, Mix_Playing, (int channel), (channel), 0)                                                 \
  X(int, Mix_HaltChannel, (int channel), (channel), 0)                                             \
  X(int, Mix_ExpireChannel, (int channel, int ticks), (channel, ticks), 0)                         \
  X(int, Mix_FadeOutChannel, (int which, int ms), (which, ms), 0)

#define BP_MIXER_FORWARD(Ret, Name, Params, Args, Missing) \
  extern "C" Ret SDLCALL Name Params {                     \
    static const auto real = Find<decltype(&Name)>(#Name); \
    if (!real) {                                           \
      Unavailable(#Name);                                  \
      return Missing;                                      \
    }                                                      \
    return real Args;                                      \
  }
BP_MIXER_FUNCTIONS(BP_MIXER_FORWARD)
#undef BP_MIXER_FORWARD

// The functions without a result.
#define BP_MIXER_VOID(Name, Params, Args)                  \
  extern "C" void SDLCALL Name Params {                    \
    static const auto real = Find<decltype(&Name)>(#Name); \
    if (real) real Args;                                   \
  }
BP_MIXER_VOID(Mix_FreeChunk, (Mix_Chunk * chunk), (chunk))
BP_MIXER_VOID(Mix_Pause, (int channel), (channel))
BP_MIXER_VOID(Mix_Resume, (int channel), (channel))
BP_MIXER_VOID(Mix_CloseAudio, (void), ())
#undef BP_MIXER_VOID
