/*
 * Turns strings into SDL textures and keeps the opened fonts and rendered lines for reuse. The
 * constructor finds the font paths and starts SDL_ttf; Get answers from the line cache or renders
 * through Font, which opens a font when a size and weight is first asked for. The cache owns the
 * textures, so a returned Line only borrows one, and EndFrame may destroy it once the line has
 * gone unused long enough. frame_ is the clock for that: Get stamps entries with it and EndFrame
 * advances it.
 */
#include "app/sdl_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/file_io.h"

namespace app {

namespace {
// Frames a rendered line is kept after its last use: long enough for text that changes every
// frame (a count-down) not to pile up, short enough to stay small.
constexpr std::uint64_t kKeepFrames = 90;
// A font file larger than this is not read (DejaVu Sans is under 1 MB).
constexpr std::size_t kMostFontBytes = 64u << 20;

bool Exists(const std::string& path) {
  if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
    std::fclose(f);
    return true;
  }
  return false;
}
}  // namespace

std::string FindFont(bool bold) {
  const char* name = bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
  for (const char* dir : {"/usr/share/fonts/truetype/dejavu/", "/usr/share/fonts/dejavu/",
                          "/usr/local/share/fonts/", "/usr/share/fonts/TTF/"}) {
    std::string path = std::string(dir) + name;
    if (Exists(path)) return path;
  }
  return {};
}

TextCache::TextCache(SDL_Renderer* renderer) : renderer_(renderer) {
  regular_ = FindFont(false);
  bold_ = FindFont(true);
  // With one weight installed both paths name the same file, so text in the other weight still
  // appears.
  if (bold_.empty()) bold_ = regular_;
  if (regular_.empty()) regular_ = bold_;
  if (regular_.empty()) {
    std::fprintf(stderr,
                 "blockpuzzle: DejaVu Sans not found (install fonts-dejavu-core); "
                 "text is not drawn\n");
    return;
  }
  if (TTF_Init() != 0) {
    std::fprintf(stderr, "blockpuzzle: SDL_ttf failed to start: %s; text is not drawn\n",
                 TTF_GetError());
    return;
  }
  // Records that TTF_Quit is owed; available_ is kept apart because Font can clear it while the
  // library is still running.
  ttfStarted_ = true;
  available_ = true;
}

// Fonts must be closed before TTF_Quit, and the renderer must still exist when the textures are
// destroyed.
TextCache::~TextCache() {
  for (auto& [key, entry] : lines_)
    if (entry.line.texture) SDL_DestroyTexture(entry.line.texture);
  for (auto& [key, font] : fonts_)
    if (font) TTF_CloseFont(font);
  if (ttfStarted_) TTF_Quit();
}

TTF_Font* TextCache::Font(int pixels, bool bold) {
  const auto key = std::make_pair(pixels, bold);
  auto it = fonts_.find(key);
  // A stored null counts as an answer: a size that failed to open is not tried again.
  if (it != fonts_.end()) return it->second;
  const std::string& path = bold ? bold_ : regular_;
  // Both weights may be one file (only one found): its bytes are read once.
  std::string& bytes = bold && bold_ != regular_ ? boldBytes_ : regularBytes_;
  if (bytes.empty()) {
    std::string why;
    if (platform::ReadRegularFile(path, kMostFontBytes, bytes, why) != platform::ReadStatus::Ok) {
      bytes.clear();
      std::fprintf(stderr, "blockpuzzle: cannot read font %s: %s\n", path.c_str(), why.c_str());
    }
  }
  TTF_Font* font = nullptr;
  if (!bytes.empty()) {
    // SDL_RWFromConstMem does not copy, and glyphs are read from the stream as they are needed, so
    // the buffer must not change while a font is open.
    SDL_RWops* from = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    font = from ? TTF_OpenFontRW(from, /*freesrc=*/1, pixels) : nullptr;
    if (!font)
      std::fprintf(stderr, "blockpuzzle: cannot open font %s: %s\n", path.c_str(), TTF_GetError());
  }
  // Only a failure of the very first font turns text off, which is why this test comes before the
  // result is stored.
  if (!font && fonts_.empty()) available_ = false;
  fonts_[key] = font;
  return font;
}

TextCache::Line TextCache::Get(const std::string& text, int pixels, bool bold, int align,
                               platform::Color color) {
  if (!available_ || text.empty()) return {};
  // Clamped before the key is built, so sizes 2 and 4 share an entry.
  pixels = std::clamp(pixels, 4, 512);
  auto byte = [](float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
  };
  const SDL_Color ink{byte(color.r), byte(color.g), byte(color.b), byte(color.a)};
  // Colours are compared as rounded bytes (0.5 becomes 128), so differences too small to show do
  // not add textures.
  const std::uint32_t packed = (std::uint32_t{ink.r} << 24) | (std::uint32_t{ink.g} << 16) |
                               (std::uint32_t{ink.b} << 8) | ink.a;
  auto key = std::make_tuple(text, pixels, bold, align, packed);
  auto it = lines_.find(key);
  if (it != lines_.end()) {
    it->second.used = frame_;
    return it->second.line;
  }
  Entry entry;
  entry.used = frame_;
  if (TTF_Font* font = Font(pixels, bold)) {
    SDL_Surface* surface = nullptr;
    if (text.find('\n') != std::string::npos) {
      // Alignment is state of the shared font, so it is set again before each wrapped render.
      TTF_SetFontWrappedAlign(font, align == 0   ? TTF_WRAPPED_ALIGN_LEFT
                                    : align == 2 ? TTF_WRAPPED_ALIGN_RIGHT
                                                 : TTF_WRAPPED_ALIGN_CENTER);
      // A wrap width of 0 breaks lines at newlines only.
      surface = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), ink, 0);
    } else {
      surface = TTF_RenderUTF8_Blended(font, text.c_str(), ink);
    }
    if (surface) {
      entry.line.texture = SDL_CreateTextureFromSurface(renderer_, surface);
      entry.line.w = surface->w;
      entry.line.h = surface->h;
      SDL_FreeSurface(surface);
      if (entry.line.texture) SDL_SetTextureBlendMode(entry.line.texture, SDL_BLENDMODE_BLEND);
    }
  }
  // A failed render is stored too, with a null texture, so it is not repeated while the text stays
  // in use.
  lines_.emplace(std::move(key), entry);
  return entry.line;
}

void TextCache::EndFrame() {
  ++frame_;
  for (auto it = lines_.begin(); it != lines_.end();) {
    // A line last used in frame 10 goes when frame_ reaches 101.
    if (it->second.used + kKeepFrames < frame_) {
      if (it->second.line.texture) SDL_DestroyTexture(it->second.line.texture);
      it = lines_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace app
