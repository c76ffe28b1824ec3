#include "app/png_writer.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <new>
#include <thread>
#include <vector>

namespace app {

namespace {

// Rows filtered and handed to zlib at once, and the room zlib writes into at a time.
constexpr std::size_t kRowsAtOnce = 16;
constexpr std::size_t kOutStep = 64 * 1024;
// Rows per band deflated on a thread of its own, at least, and the most bands.
constexpr std::size_t kRowsPerBand = 128;
constexpr std::size_t kMostBands = 4;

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

// Rows [y0, y1) filtered and deflated as raw deflate data that ends on a byte boundary (a sync
// flush), or ends the stream when `last`; `adler` receives the Adler-32 of the filtered bytes.
// Parts made this way, one after another, are one deflate stream.
bool DeflateRows(const SDL_Surface& surface, std::size_t y0, std::size_t y1, bool last,
                 std::string& out, uLong& adler) {
  const auto w = static_cast<std::size_t>(surface.w);
  auto rowAt = [&](std::size_t y) {
    return reinterpret_cast<const std::uint32_t*>(
        static_cast<const unsigned char*>(surface.pixels) +
        y * static_cast<std::size_t>(surface.pitch));
  };
  z_stream z{};
  if (deflateInit2(&z, 1, Z_DEFLATED, -15, 8, Z_RLE) != Z_OK) return false;
  adler = adler32(0, nullptr, 0);
  const std::size_t row = 1 + 3 * w;
  std::vector<unsigned char> rows(row * std::min(kRowsAtOnce, std::max<std::size_t>(y1 - y0, 1)));
  std::size_t y = y0;
  int rc = Z_OK;
  bool done = false;
  do {
    const std::size_t n = std::min(kRowsAtOnce, y1 - y);
    for (std::size_t i = 0; i < n; ++i, ++y)
      FilterRow(rowAt(y), y > 0 ? rowAt(y - 1) : nullptr, w, &rows[i * row]);
    adler = adler32(adler, rows.data(), static_cast<uInt>(n * row));
    const int flush = y < y1 ? Z_NO_FLUSH : last ? Z_FINISH : Z_SYNC_FLUSH;
    z.next_in = rows.data();
    z.avail_in = static_cast<uInt>(n * row);
    // Until zlib has taken these rows and has nothing more to hand out (at the end of the
    // stream: until it is finished).
    do {
      const std::size_t used = out.size();
      out.resize(used + kOutStep);
      z.next_out = reinterpret_cast<Bytef*>(out.data() + used);
      z.avail_out = static_cast<uInt>(kOutStep);
      rc = deflate(&z, flush);
      out.resize(used + kOutStep - z.avail_out);
    } while (rc == Z_OK && (z.avail_in > 0 || z.avail_out == 0 || flush == Z_FINISH));
    done = flush == Z_FINISH ? rc == Z_STREAM_END : flush == Z_SYNC_FLUSH && rc == Z_OK;
  } while (rc == Z_OK && y < y1);
  deflateEnd(&z);
  return done;
}

}  // namespace

bool EncodePng(const SDL_Surface& surface, std::string& out, std::string* why) {
  const auto w = static_cast<std::size_t>(surface.w), h = static_cast<std::size_t>(surface.h);
  out.assign("\x89PNG\r\n\x1a\n", 8);
  unsigned char header[13] = {0, 0, 0, 0, 0, 0, 0, 0, 8, 2, 0, 0, 0};  // 8-bit RGB
  for (int i = 0; i < 4; ++i) {
    header[i] = static_cast<unsigned char>(w >> (24 - 8 * i));
    header[4 + i] = static_cast<unsigned char>(h >> (24 - 8 * i));
  }
  Chunk(out, "IHDR", header, sizeof header);

  // A large picture is deflated in bands of rows on a few threads at once; each band starts
  // afresh, which costs a few bytes, as matches only reach back one byte anyway.
  const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
  const std::size_t bands =
      std::clamp<std::size_t>(h / kRowsPerBand, 1, std::min(cores, kMostBands));
  struct Band {
    std::string data;
    uLong adler = 0;
    bool ok = false;
  };
  std::vector<Band> parts(bands);
  auto work = [&](std::size_t i) {
    try {
      parts[i].ok = DeflateRows(surface, h * i / bands, h * (i + 1) / bands, i + 1 == bands,
                                parts[i].data, parts[i].adler);
    } catch (const std::bad_alloc&) {
      parts[i].ok = false;
    }
  };
  {
    std::vector<std::jthread> helpers;
    for (std::size_t i = 1; i < bands; ++i) helpers.emplace_back(work, i);
    work(0);
  }
  uLong adler = adler32(0, nullptr, 0);
  std::size_t size = 2 + 4;
  for (std::size_t i = 0; i < bands; ++i) {
    if (!parts[i].ok) {
      *why = "zlib cannot compress the picture";
      return false;
    }
    const std::size_t y0 = h * i / bands, y1 = h * (i + 1) / bands;
    adler = adler32_combine(adler, parts[i].adler, static_cast<z_off_t>((y1 - y0) * (1 + 3 * w)));
    size += parts[i].data.size();
  }
  // One IDAT chunk: the zlib header (deflate, 32 KB window, fastest level), the bands, the
  // Adler-32 of all filtered rows.
  PutU32(out, static_cast<std::uint32_t>(size));
  const std::size_t start = out.size();
  out.reserve(out.size() + 4 + size + 4 + 12);
  out.append("IDAT", 4);
  out.push_back(static_cast<char>(0x78));
  out.push_back(static_cast<char>(0x01));
  for (const Band& part : parts) out += part.data;
  PutU32(out, static_cast<std::uint32_t>(adler));
  EndChunk(out, start);
  Chunk(out, "IEND", nullptr, 0);
  return true;
}

}  // namespace app
