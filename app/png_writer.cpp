#include "app/png_writer.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace app {

namespace {

// Rows filtered and handed to zlib at once, and the room zlib writes into at a time.
constexpr std::size_t kRowsAtOnce = 16;
constexpr std::size_t kOutStep = 64 * 1024;

void PutU32(std::string& out, std::uint32_t v) {
  for (int shift : {24, 16, 8, 0}) out.push_back(static_cast<char>((v >> shift) & 255));
}

// The CRC of the chunk whose type starts at `start`, appended.
void EndChunk(std::string& out, std::size_t start) {
  const auto* typed = reinterpret_cast<const Bytef*>(out.data() + start);
  PutU32(out, static_cast<std::uint32_t>(crc32(0, typed, static_cast<uInt>(out.size() - start))));
}

void Chunk(std::string& out, const char* type, const unsigned char* data, std::size_t n) {
  PutU32(out, static_cast<std::uint32_t>(n));
  const std::size_t start = out.size();
  out.append(type, 4);
  out.append(reinterpret_cast<const char*>(data), n);
  EndChunk(out, start);
}

// One row as the filter byte of "Up" and each channel's difference to the pixel above (bytes
// wrap), or the channels themselves for the first row.
void FilterRow(const std::uint32_t* px, const std::uint32_t* above, std::size_t w,
               unsigned char* dst) {
  *dst++ = 2;
  if (!above) {
    for (std::size_t x = 0; x < w; ++x, dst += 3) {
      dst[0] = static_cast<unsigned char>(px[x] >> 16);
      dst[1] = static_cast<unsigned char>(px[x] >> 8);
      dst[2] = static_cast<unsigned char>(px[x]);
    }
    return;
  }
  for (std::size_t x = 0; x < w; ++x, dst += 3) {
    const std::uint32_t a = px[x], b = above[x];
    dst[0] = static_cast<unsigned char>((a >> 16) - (b >> 16));
    dst[1] = static_cast<unsigned char>((a >> 8) - (b >> 8));
    dst[2] = static_cast<unsigned char>(a - b);
  }
}

}  // namespace

bool EncodePng(const SDL_Surface& surface, std::string& out, std::string* why) {
  const auto w = static_cast<std::size_t>(surface.w), h = static_cast<std::size_t>(surface.h);
  auto rowAt = [&](std::size_t y) {
    return reinterpret_cast<const std::uint32_t*>(
        static_cast<const unsigned char*>(surface.pixels) +
        y * static_cast<std::size_t>(surface.pitch));
  };
  out.assign("\x89PNG\r\n\x1a\n", 8);
  unsigned char header[13] = {0, 0, 0, 0, 0, 0, 0, 0, 8, 2, 0, 0, 0};  // 8-bit RGB
  for (int i = 0; i < 4; ++i) {
    header[i] = static_cast<unsigned char>(w >> (24 - 8 * i));
    header[4 + i] = static_cast<unsigned char>(h >> (24 - 8 * i));
  }
  Chunk(out, "IHDR", header, sizeof header);

  z_stream z{};
  if (deflateInit2(&z, 1, Z_DEFLATED, 15, 8, Z_RLE) != Z_OK) {
    *why = "zlib cannot start";
    return false;
  }
  // One IDAT chunk; its length is filled in once the data is known.
  const std::size_t lengthAt = out.size();
  PutU32(out, 0);
  const std::size_t start = out.size();
  out.append("IDAT", 4);
  const std::size_t row = 1 + 3 * w;
  std::vector<unsigned char> rows(row * std::min(kRowsAtOnce, std::max<std::size_t>(h, 1)));
  std::size_t y = 0;
  int rc = Z_OK;
  do {
    const std::size_t n = std::min(kRowsAtOnce, h - y);
    for (std::size_t i = 0; i < n; ++i, ++y)
      FilterRow(rowAt(y), y > 0 ? rowAt(y - 1) : nullptr, w, &rows[i * row]);
    const int flush = y == h ? Z_FINISH : Z_NO_FLUSH;
    z.next_in = rows.data();
    z.avail_in = static_cast<uInt>(n * row);
    // Until zlib has taken these rows and has nothing more to hand out (at the end: until the
    // stream is finished).
    do {
      const std::size_t used = out.size();
      out.resize(used + kOutStep);
      z.next_out = reinterpret_cast<Bytef*>(out.data() + used);
      z.avail_out = static_cast<uInt>(kOutStep);
      rc = deflate(&z, flush);
      out.resize(used + kOutStep - z.avail_out);
    } while (rc == Z_OK && (z.avail_in > 0 || z.avail_out == 0 || flush == Z_FINISH));
  } while (rc == Z_OK && y < h);
  deflateEnd(&z);
  if (rc != Z_STREAM_END) {
    *why = "zlib cannot compress the picture";
    return false;
  }
  const auto length = static_cast<std::uint32_t>(out.size() - start - 4);
  for (int i = 0; i < 4; ++i)
    out[lengthAt + static_cast<std::size_t>(i)] = static_cast<char>((length >> (24 - 8 * i)) & 255);
  EndChunk(out, start);
  Chunk(out, "IEND", nullptr, 0);
  return true;
}

}  // namespace app
