// Reads a PNG (8-bit grey, RGB or RGBA, grey+alpha; not interlaced) into RGBA pixels, enough for
// the screenshots of headless Chromium and of the desktop build; and compares two pictures.
import { inflateSync } from 'node:zlib';

export function decodePng(buffer) {
  const signature = '89504e470d0a1a0a';
  if (buffer.subarray(0, 8).toString('hex') !== signature) throw new Error('not a PNG');
  let at = 8, width = 0, height = 0, depth = 0, type = 0, interlace = 0;
  const data = [];
  while (at < buffer.length) {
    const length = buffer.readUInt32BE(at);
    const kind = buffer.toString('latin1', at + 4, at + 8);
    const body = buffer.subarray(at + 8, at + 8 + length);
    if (kind === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      depth = body[8];
      type = body[9];
      interlace = body[12];
    } else if (kind === 'IDAT') {
      data.push(body);
    } else if (kind === 'IEND') {
      break;
    }
    at += 12 + length;
  }
  const channels = { 0: 1, 2: 3, 4: 2, 6: 4 }[type];
  if (depth !== 8 || !channels || interlace) throw new Error(`unsupported PNG (depth ${depth}, type ${type})`);
  const raw = inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const out = Buffer.alloc(width * height * 4);
  const line = Buffer.alloc(stride), prev = Buffer.alloc(stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const src = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; ++i) {
      const a = i >= channels ? line[i - channels] : 0;
      const b = prev[i];
      const c = i >= channels ? prev[i - channels] : 0;
      let v = src[i];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      line[i] = v & 255;
    }
    for (let x = 0; x < width; ++x) {
      const s = x * channels, d = (y * width + x) * 4;
      if (channels <= 2) {
        out[d] = out[d + 1] = out[d + 2] = line[s];
        out[d + 3] = channels === 2 ? line[s + 1] : 255;
      } else {
        out[d] = line[s];
        out[d + 1] = line[s + 1];
        out[d + 2] = line[s + 2];
        out[d + 3] = channels === 4 ? line[s + 3] : 255;
      }
    }
    line.copy(prev);
  }
  return { width, height, pixels: out };
}

// The picture as a grid of cols x rows block averages (RGB), for comparing at a coarse scale.
export function blocks(image, cols, rows) {
  const out = [];
  for (let by = 0; by < rows; ++by) {
    for (let bx = 0; bx < cols; ++bx) {
      const x0 = Math.floor((bx * image.width) / cols), x1 = Math.floor(((bx + 1) * image.width) / cols);
      const y0 = Math.floor((by * image.height) / rows), y1 = Math.floor(((by + 1) * image.height) / rows);
      const sum = [0, 0, 0];
      for (let y = y0; y < y1; ++y) {
        for (let x = x0; x < x1; ++x) {
          const d = (y * image.width + x) * 4;
          sum[0] += image.pixels[d];
          sum[1] += image.pixels[d + 1];
          sum[2] += image.pixels[d + 2];
        }
      }
      const n = Math.max(1, (x1 - x0) * (y1 - y0));
      out.push(sum.map((s) => s / n));
    }
  }
  return out;
}

// How many distinct colours (to 4 bits a channel) a picture has: a blank one has one or two.
export function colourCount(image) {
  const seen = new Set();
  for (let d = 0; d < image.pixels.length; d += 4 * 7) {
    seen.add(((image.pixels[d] >> 4) << 8) | ((image.pixels[d + 1] >> 4) << 4) | (image.pixels[d + 2] >> 4));
  }
  return seen.size;
}

// The mean difference of two block grids, 0 (the same) to 255, and the share of blocks that
// differ by more than `tolerance` in some channel.
export function compareBlocks(a, b, tolerance = 24) {
  let sum = 0, differing = 0;
  for (let i = 0; i < a.length; ++i) {
    const d = a[i].map((v, c) => Math.abs(v - b[i][c]));
    sum += (d[0] + d[1] + d[2]) / 3;
    if (Math.max(...d) > tolerance) ++differing;
  }
  return { mean: sum / a.length, differingShare: differing / a.length };
}
