// Text through SDL2_ttf with DejaVu Sans (Debian's fonts-dejavu-core). Each font file is read
// into memory once and opened from there once per pixel size and weight (read from the file,
// every size cost hundreds of small reads and seeks); each line of text is rendered once per
// colour into a texture that is dropped after it has gone unused for a while.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <map>
#include <string>
#include <tuple>

#include "platform/math.h"

namespace app {

class TextCache {
 public:
  explicit TextCache(SDL_Renderer* renderer);
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;
  ~TextCache();

  // False when no font could be opened (text is then skipped, after one notice).
  bool available() const { return available_; }

  struct Line {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
  };
  // The texture of `text` at `pixels` size in `color`; empty for empty text or a failure.
  // Newlines start new lines, which are centred, left- or right-aligned as `align` (0, 1, 2) says.
  Line Get(const std::string& text, int pixels, bool bold, int align,
           platform::Color color = {1, 1, 1, 1});
  // Drops textures unused since the previous call; call once per drawn frame.
  void EndFrame();

 private:
  TTF_Font* Font(int pixels, bool bold);

  SDL_Renderer* renderer_;
  bool ttfStarted_ = false;
  bool available_ = false;
  std::string regular_, bold_;
  // The files' bytes, kept while fonts opened from them live; empty until first needed.
  std::string regularBytes_, boldBytes_;
  std::map<std::pair<int, bool>, TTF_Font*> fonts_;
  struct Entry {
    Line line;
    std::uint64_t used = 0;
  };
  std::map<std::tuple<std::string, int, bool, int, std::uint32_t>, Entry> lines_;
  std::uint64_t frame_ = 1;
};

// The first existing font file among the usual places, or empty.
std::string FindFont(bool bold);

}  // namespace app
