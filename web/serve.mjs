// Serves the web build (build-web/) over HTTP, gzip-compressed when the browser accepts it, with
// the types the browser needs (application/wasm streams and compiles while it downloads).
//
//   node web/serve.mjs [--dir DIR] [--host HOST] [--port PORT]
//
// `make serve` listens on every interface so a phone on the same network can open the game; the
// tests listen on 127.0.0.1 only. Also used as a module: startServer({dir, host, port}).
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { networkInterfaces } from 'node:os';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.webmanifest': 'application/manifest+json',
  '.json': 'application/json',
  '.png': 'image/png',
  '.css': 'text/css; charset=utf-8',
};
// Fetched again on every visit, so a new build is found: the page, its script and the worker.
const ALWAYS_CHECK = new Set(['index.html', 'page.js', 'sw.js', 'manifest.webmanifest']);

export function startServer({ dir, host = '127.0.0.1', port = 0, quiet = true } = {}) {
  const root = resolve(dir);
  const packed = new Map(); // path -> {mtime, raw, gz}

  async function load(path) {
    const info = await stat(path);
    if (!info.isFile()) return null;
    const known = packed.get(path);
    if (known && known.mtime === info.mtimeMs) return known;
    const raw = await readFile(path);
    const entry = { mtime: info.mtimeMs, raw, gz: gzipSync(raw, { level: 9 }) };
    packed.set(path, entry);
    return entry;
  }

  const server = createServer(async (req, res) => {
    const send = (code, body, headers = {}) => {
      res.writeHead(code, { 'Content-Type': 'text/plain; charset=utf-8', ...headers });
      res.end(body);
    };
    if (req.method !== 'GET' && req.method !== 'HEAD') return send(405, 'method not allowed\n');
    let name;
    try {
      name = decodeURIComponent(new URL(req.url, 'http://x').pathname).replace(/^\/+/, '');
    } catch {
      return send(400, 'bad request\n');
    }
    if (name === '') name = 'index.html';
    const path = normalize(join(root, name));
    if (path !== root && !path.startsWith(root + sep)) return send(403, 'forbidden\n');
    let entry;
    try {
      entry = await load(path);
    } catch {
      entry = null;
    }
    if (!entry) return send(404, `not found: ${name}\n`);
    const base = name.split('/').pop();
    const headers = {
      'Content-Type': TYPES[extname(name)] || 'application/octet-stream',
      'Cache-Control': ALWAYS_CHECK.has(base) ? 'no-cache' : 'public, max-age=0, must-revalidate',
      'Last-Modified': new Date(entry.mtime).toUTCString(),
      Vary: 'Accept-Encoding',
      'X-Content-Type-Options': 'nosniff',
    };
    const gzip = /\bgzip\b/.test(req.headers['accept-encoding'] || '');
    const body = gzip ? entry.gz : entry.raw;
    if (gzip) headers['Content-Encoding'] = 'gzip';
    headers['Content-Length'] = body.length;
    res.writeHead(200, headers);
    res.end(req.method === 'HEAD' ? undefined : body);
    if (!quiet) console.log(`${req.method} /${name} ${body.length} bytes`);
  });

  return new Promise((resolvePromise, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => resolvePromise(server));
  });
}

// The addresses a phone on the same network may reach this machine at.
function lanAddresses() {
  const found = [];
  for (const list of Object.values(networkInterfaces())) {
    for (const a of list || []) {
      if (a.family === 'IPv4' && !a.internal) found.push(a.address);
    }
  }
  return found;
}

async function main() {
  const args = process.argv.slice(2);
  const opt = { dir: fileURLToPath(new URL('../build-web', import.meta.url)), host: '0.0.0.0', port: 8080 };
  for (let i = 0; i < args.length; i += 2) {
    const key = args[i], value = args[i + 1];
    if (value === undefined) {
      console.error(`serve: ${key} needs a value`);
      process.exit(2);
    }
    if (key === '--dir') opt.dir = value;
    else if (key === '--host') opt.host = value;
    else if (key === '--port') {
      opt.port = Number(value);
      if (!Number.isInteger(opt.port) || opt.port < 0 || opt.port > 65535) {
        console.error(`serve: --port must be 0 to 65535, not "${value}"`);
        process.exit(2);
      }
    } else {
      console.error(`serve: unknown option ${key} (--dir, --host, --port)`);
      process.exit(2);
    }
  }
  try {
    if (!(await stat(join(opt.dir, 'index.html'))).isFile()) throw new Error();
  } catch {
    console.error(`serve: no web build in ${opt.dir} (run make web first)`);
    process.exit(1);
  }
  let server;
  try {
    server = await startServer({ ...opt, quiet: false });
  } catch (e) {
    console.error(`serve: cannot listen on ${opt.host}:${opt.port}: ${e.message}`);
    process.exit(1);
  }
  const port = server.address().port;
  console.log(`Serving ${resolve(opt.dir)}`);
  console.log(`  on this machine:  http://localhost:${port}/`);
  const everywhere = opt.host === '0.0.0.0' || opt.host === '::';
  const lan = everywhere ? lanAddresses() : [opt.host].filter((h) => h !== '127.0.0.1' && h !== 'localhost');
  for (const a of lan) console.log(`  from a phone:     http://${a}:${port}/   (same Wi-Fi network)`);
  if (!lan.length) console.log('  (no network address found: only this machine can open it)');
  console.log('Over plain http from another device the game plays and keeps its progress, but the');
  console.log('browser allows installing it and offline play only on https or localhost. For that');
  console.log(`on Android, connect by USB and run  adb reverse tcp:${port} tcp:${port}  and open`);
  console.log(`http://localhost:${port}/ on the phone. Ctrl+C stops the server.`);
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) main();
