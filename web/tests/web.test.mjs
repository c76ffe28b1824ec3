// The web build played in headless Chromium as on a phone: a phone-sized viewport at the device
// pixel ratio of a phone, touch input, a fresh browser profile. Run with `node --test` from web/
// (make test-web). BP_WEB_DIR is the build (default build-web/), BP_GAME the desktop binary the
// screenshot is compared with (default build/blockpuzzle), CHROMIUM the browser (default the
// chromium found on PATH).
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { cpSync, existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { delimiter, join, resolve } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { fileURLToPath } from 'node:url';

import puppeteer from 'puppeteer-core';

import { startServer } from '../serve.mjs';
import { blocks, colourCount, compareBlocks, decodePng } from './png.mjs';

const root = fileURLToPath(new URL('../..', import.meta.url));
const webDir = resolve(process.env.BP_WEB_DIR || join(root, 'build-web'));
const gameBinary = resolve(process.env.BP_GAME || join(root, 'build', 'blockpuzzle'));
// A phone: 360 x 800 CSS pixels at 3 device pixels each, so the canvas is 1080 x 2400.
const PHONE = { width: 360, height: 800, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const PHONE_AGENT =
  'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/156.0 Mobile Safari/537.36';
const SEED = 1;

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || '').split(delimiter)) {
    for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
      const path = join(dir, name);
      if (existsSync(path)) return path;
    }
  }
  throw new Error('no chromium on PATH (scripts/install-deps installs it; or set CHROMIUM)');
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

let server, origin, browser, profile;

before(async () => {
  assert.ok(existsSync(join(webDir, 'index.html')), `no web build in ${webDir} (make web)`);
  server = await startServer({ dir: webDir, host: '127.0.0.1', port: 0 });
  origin = `http://127.0.0.1:${server.address().port}`;
  profile = mkdtempSync(join(tmpdir(), 'bp-web-profile-'));
  const args = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--enable-unsafe-swiftshader', `--user-data-dir=${profile}`];
  // Chromium refuses to start as root without it; it turns the sandbox off, so only then.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  browser = await puppeteer.launch({ executablePath: findChromium(), headless: true, args, pipe: true });
});

after(async () => {
  if (browser) await browser.close();
  if (server) server.close();
  if (profile) rmSync(profile, { recursive: true, force: true });
});

// A page in `context` emulating the phone, with every console error and page error collected.
async function phonePage(context) {
  const page = await context.newPage();
  await page.emulate({ viewport: PHONE, userAgent: PHONE_AGENT });
  page.errors = [];
  page.on('console', (m) => {
    if (m.type() === 'error') page.errors.push(`console: ${m.text()}`);
  });
  page.on('pageerror', (e) => page.errors.push(`page: ${e.message}`));
  // Every vibration the page asks for, as window.bpVibrations (headless Chromium has no motor).
  await page.evaluateOnNewDocument(() => {
    window.bpVibrations = [];
    Object.defineProperty(Navigator.prototype, 'vibrate', {
      configurable: true,
      value: (ms) => { window.bpVibrations.push(ms); return true; },
    });
  });
  page.cdp = await page.createCDPSession();
  return page;
}

async function waitFirstFrame(page) {
  await page.waitForFunction(() => window.blockpuzzle && (window.blockpuzzle.firstFrameMs || window.blockpuzzle.fault),
    { timeout: 60000, polling: 50 });
  const fault = await page.evaluate(() => window.blockpuzzle.fault);
  assert.equal(fault, null, `the page reported: ${fault}`);
}

const dump = (page) => page.evaluate(() => window.blockpuzzle.dump());
const object = (d, path) => d.objects.find((o) => o.path === path);
const component = (d, path, kind) => object(d, path)?.components.find((c) => c.kind === kind);

// Waits until `check(dump)` is true (the game runs in real time).
async function until(page, what, check, timeoutMs = 30000) {
  const end = Date.now() + timeoutMs;
  let d;
  while (Date.now() < end) {
    d = await dump(page);
    if (d && check(d)) return d;
    await sleep(100);
  }
  assert.fail(`timed out waiting for ${what}`);
}

async function frames(page, n) {
  const start = await page.evaluate(() => window.blockpuzzle.frame());
  await page.waitForFunction((s, k) => window.blockpuzzle.frame() >= s + k, { timeout: 30000, polling: 20 }, start, n);
}

// A game pixel (origin bottom-left, device pixels) as a CSS point on the page.
async function pagePoint(page, [x, y]) {
  return page.evaluate((gx, gy) => {
    const c = document.getElementById('canvas');
    const r = c.getBoundingClientRect();
    return { x: r.left + (gx * r.width) / c.width, y: r.top + ((c.height - gy) * r.height) / c.height };
  }, x, y);
}
const rectCentre = (rect) => [rect.x + rect.w / 2, rect.y + rect.h / 2];

async function touch(page, type, points) {
  await page.cdp.send('Input.dispatchTouchEvent', {
    type,
    touchPoints: points.map((p, i) => ({ x: p.x, y: p.y, id: p.id ?? i, radiusX: 4, radiusY: 4, force: 1 })),
  });
}

async function tap(page, gamePixel) {
  const p = await pagePoint(page, gamePixel);
  await touch(page, 'touchStart', [p]);
  await frames(page, 2);
  await touch(page, 'touchEnd', []);
  await frames(page, 2);
}

// The first waiting tray piece and an empty grid cell near the middle of the grid.
function dragPlan(d, cell) {
  const tray = d.objects.find((o) => o.activeInHierarchy && o.components.some((c) => c.kind === 'Tray'));
  assert.ok(tray, 'no tray in the scene');
  const waiting = tray.components.find((c) => c.kind === 'Tray').waiting;
  assert.ok(waiting.length > 0, 'no piece waits in the tray');
  const piece = object(d, waiting[0]);
  const target = d.objects.find((o) => o.activeInHierarchy && o.path.endsWith(`/Grid/${cell}`));
  assert.ok(target, `no grid cell ${cell}`);
  return { piece, target };
}

// Waits until IndexedDB, where the page keeps the save folder, holds the file NAME with text
// matching `pattern`, while the page stays open (nothing waits for the page to be left).
async function storedFile(page, name, pattern) {
  const found = await page.waitForFunction(async (file, source, flags) => {
    const db = await new Promise((ok, fail) => {
      const r = indexedDB.open('/save');
      r.onsuccess = () => ok(r.result);
      r.onerror = () => fail(r.error);
    });
    const entry = await new Promise((ok, fail) => {
      const r = db.transaction('FILE_DATA').objectStore('FILE_DATA').get(`/save/${file}`);
      r.onsuccess = () => ok(r.result);
      r.onerror = () => fail(r.error);
    });
    db.close();
    const text = entry && entry.contents ? new TextDecoder().decode(entry.contents) : '';
    return new RegExp(source, flags).test(text) && text;
  }, { timeout: 10000, polling: 100 }, name, pattern.source, pattern.flags);
  return found.jsonValue();
}

function gridOccupied(d) {
  const grid = d.objects.find((o) => o.activeInHierarchy && o.components.some((c) => c.kind === 'Grid'));
  return grid.components.find((c) => c.kind === 'Grid').occupied;
}

describe('the web build on a phone', () => {
  let page;
  const metrics = { bytes: 0 };

  it('loads with no console errors, a canvas at the device pixel ratio and a first frame', async () => {
    page = await phonePage(browser.defaultBrowserContext());
    await page.cdp.send('Network.enable');
    page.cdp.on('Network.loadingFinished', (e) => { metrics.bytes += e.encodedDataLength; });
    await page.goto(`${origin}/?seed=${SEED}`);
    await waitFirstFrame(page);
    metrics.firstFrameMs = await page.evaluate(() => window.blockpuzzle.firstFrameMs);
    const size = await page.evaluate(() => {
      const c = document.getElementById('canvas');
      return { w: c.width, h: c.height, scrollW: document.documentElement.scrollWidth,
        scrollH: document.documentElement.scrollHeight };
    });
    assert.deepEqual([size.w, size.h], [1080, 2400]);
    assert.ok(size.scrollW <= PHONE.width && size.scrollH <= PHONE.height, 'the page scrolls');
    // No browser gesture over the game: no panning or zooming, no pull-to-refresh, no selection.
    const style = await page.evaluate(() => {
      const c = getComputedStyle(document.getElementById('canvas'));
      const b = getComputedStyle(document.body);
      return [c.touchAction, b.overscrollBehaviorY, b.userSelect || b.webkitUserSelect];
    });
    assert.deepEqual(style, ['none', 'none', 'none']);
    await until(page, 'the main menu', (d) => object(d, 'Canvas/MainMenu/Start/ButtonStart')?.activeInHierarchy);
    // The game's screen is the whole canvas.
    const d = await dump(page);
    assert.deepEqual(d.camera.screen, [1080, 2400]);
    assert.deepEqual(page.errors, []);
    console.log(`web: transferred ${(metrics.bytes / 1e6).toFixed(2)} MB compressed, ` +
      `first frame drawn ${Math.round(metrics.firstFrameMs)} ms after navigation`);
    assert.ok(metrics.bytes < 3e6, `the first load transferred ${metrics.bytes} bytes`);
  });

  it('counts a tap once: one touch on the theme button steps the colour theme once', async () => {
    const before = component(await dump(page), 'ColorThemes', 'ColorManager');
    const menu = await dump(page);
    await tap(page, rectCentre(object(menu, 'Canvas/MainMenu/Theme').rect));
    await frames(page, 5);
    const after = component(await dump(page), 'ColorThemes', 'ColorManager');
    assert.equal(after.colorIndex, (before.colorIndex + 1) % before.themes);
  });

  it('starts level 1 with a touch on Start', async () => {
    const menu = await dump(page);
    const start = object(menu, 'Canvas/MainMenu/Start/ButtonStart');
    await tap(page, rectCentre(start.rect));
    const d = await until(page, 'level 1 in play', (x) => object(x, 'Canvas/Game')?.activeInHierarchy);
    assert.equal(component(d, 'GameManager', 'GameManager').level, 1);
    assert.equal(component(d, 'Canvas/Game', 'Game').level, 'Level 1');
    assert.equal(object(d, 'Canvas/MainMenu').activeInHierarchy, false);
    // The first touch opened the sound.
    assert.equal(await page.evaluate(() => Module.bpAudioContext()?.state), 'running');
  });

  it('puts a piece on the grid with a touch drag, ignoring a second finger', async () => {
    const before = await until(page, 'a waiting piece', (d) => dragPlan(d, 'GridBox44').piece.activeInHierarchy);
    assert.equal(gridOccupied(before), 0);
    const { piece, target } = dragPlan(before, 'GridBox44');
    const from = await pagePoint(page, piece.screen);
    const to = await pagePoint(page, target.screen);
    const home = object(before, 'Canvas/Game/Top/Home');
    const second = { ...(await pagePoint(page, rectCentre(home.rect))), id: 1 };
    await touch(page, 'touchStart', [{ ...from, id: 0 }]);
    await frames(page, 2);
    const steps = 8;
    for (let i = 1; i <= steps; ++i) {
      const at = { x: from.x + ((to.x - from.x) * i) / steps, y: from.y + ((to.y - from.y) * i) / steps, id: 0 };
      await touch(page, 'touchMove', [at]);
      if (i === steps / 2) {
        // A second finger taps Home mid-drag: it must do nothing.
        await touch(page, 'touchStart', [at, second]);
        await frames(page, 2);
        // Lifting one finger of two is a move that lists only the finger left down.
        await touch(page, 'touchMove', [at]);
      }
      await frames(page, 1);
    }
    await frames(page, 2);
    const held = await dump(page);
    assert.equal(component(held, piece.path, 'Shape')?.dragging, true, 'the piece is not held mid-drag');
    // Picking the piece up is a haptic pulse.
    assert.ok((await page.evaluate(() => window.bpVibrations.length)) > 0, 'no vibration on picking up');
    await touch(page, 'touchEnd', []);
    const d = await until(page, 'the piece on the grid', (x) => gridOccupied(x) > 0);
    assert.ok(object(d, 'Canvas/Game').activeInHierarchy, 'the second finger pressed Home');
    assert.equal(gridOccupied(d), component(before, piece.path, 'Shape').size);
    // The game in progress is kept in the browser's storage as soon as it changes.
    await storedFile(page, 'game', /\S/);
    assert.deepEqual(page.errors, []);
  });

  it('puts a piece on the grid with a mouse drag too, counted once', async () => {
    const before = await dump(page);
    const occupied = gridOccupied(before);
    const { piece, target } = dragPlan(before, 'GridBox77');
    const from = await pagePoint(page, piece.screen);
    const to = await pagePoint(page, target.screen);
    await page.mouse.move(from.x, from.y);
    await page.mouse.down();
    await frames(page, 2);
    await page.mouse.move(to.x, to.y, { steps: 8 });
    await frames(page, 2);
    await page.mouse.up();
    const size = component(before, piece.path, 'Shape').size;
    const d = await until(page, 'the second piece on the grid', (x) => gridOccupied(x) !== occupied);
    // Lines may have been blasted; without a blast the cells add up exactly.
    const lines = component(d, 'Modes/LinesGame', 'LinesGame');
    if (lines.linesCounter === component(before, 'Modes/LinesGame', 'LinesGame').linesCounter) {
      assert.equal(gridOccupied(d), occupied + size);
    }
  });

  it('shows play in a screenshot that is not blank and looks like the desktop build', async () => {
    // The desktop build, same seed and screen, the same way into level 1.
    assert.ok(existsSync(gameBinary), `no desktop build at ${gameBinary}`);
    const work = mkdtempSync(join(tmpdir(), 'bp-web-shot-'));
    try {
      // A fresh save in a context of its own, so the screenshot shows level 1 with no progress.
      const context = await browser.createBrowserContext();
      const shotPage = await phonePage(context);
      await shotPage.goto(`${origin}/?seed=${SEED}`);
      await waitFirstFrame(shotPage);
      const menu = await until(shotPage, 'the main menu',
        (d) => object(d, 'Canvas/MainMenu/Start/ButtonStart')?.activeInHierarchy);
      const tapTime = menu.time;
      await tap(shotPage, rectCentre(object(menu, 'Canvas/MainMenu/Start/ButtonStart').rect));
      await until(shotPage, '1.5 s of play', (d) => object(d, 'Canvas/Game')?.activeInHierarchy && d.time > tapTime + 1.5);
      const web = decodePng(Buffer.from(await shotPage.screenshot({ type: 'png' })));
      await context.close();

      const script = join(work, 'play.txt');
      writeFileSync(script, `wait ${tapTime.toFixed(3)}\nclick Canvas/MainMenu/Start/ButtonStart\nwait 1.5\n`);
      const desktopShot = join(work, 'desktop.png');
      execFileSync(gameBinary, ['--headless', '--seed', String(SEED), '--size', '1080x2400', '--data-dir', work,
        '--script', script, '--screenshot', desktopShot], { stdio: 'pipe' });
      const desktop = decodePng(readFileSync(desktopShot));

      assert.deepEqual([web.width, web.height], [1080, 2400]);
      assert.ok(colourCount(web) > 20, `the screenshot is blank (${colourCount(web)} colours)`);
      const diff = compareBlocks(blocks(web, 18, 40), blocks(desktop, 18, 40));
      console.log(`web: screenshot against the desktop build: mean block difference ${diff.mean.toFixed(1)}, ` +
        `${(diff.differingShare * 100).toFixed(1)} % of blocks differ`);
      assert.ok(diff.mean < 8 && diff.differingShare < 0.08,
        `the web screenshot does not look like the desktop one (${JSON.stringify(diff)})`);
    } finally {
      rmSync(work, { recursive: true, force: true });
    }
  });

  it('stores progress in the browser as it changes and finds it after a reload', async () => {
    // Home, then the music switch in the settings: a preference written at once.
    const play = await dump(page);
    await tap(page, rectCentre(object(play, 'Canvas/Game/Top/Home').rect));
    const menu = await until(page, 'the main menu', (d) => object(d, 'Canvas/MainMenu/Start/ButtonStart')?.activeInHierarchy);
    const musicOff = 'Canvas/MainMenu/Settings/SettingsOpen/Music/Off';
    assert.equal(object(menu, musicOff).activeSelf, false, 'the music starts switched off');
    await tap(page, rectCentre(object(menu, 'Canvas/MainMenu/Settings/ButtonSettings').rect));
    const open = await until(page, 'the settings panel', (d) => object(d, 'Canvas/MainMenu/Settings/SettingsOpen').activeInHierarchy);
    await tap(page, rectCentre(object(open, 'Canvas/MainMenu/Settings/SettingsOpen/Music').rect));
    await until(page, 'the music switched off', (d) => object(d, musicOff).activeSelf);
    // In IndexedDB while the page is still open: each write is stored, not only the last one.
    await storedFile(page, 'prefs', /^music=0$/m);
    await page.reload();
    await waitFirstFrame(page);
    const again = await until(page, 'the main menu', (d) => object(d, 'Canvas/MainMenu/Start/ButtonStart')?.activeInHierarchy);
    assert.equal(object(again, musicOff).activeSelf, true, 'the music is on again after a reload');
    // The reloaded page writes the save again (it is not taken for a second tab).
    assert.equal(await page.evaluate(() => Module.bpStorageOk), true);
    assert.deepEqual(page.errors, []);
  });

  it('pauses while the page is hidden and goes on when it is back', async () => {
    const hide = (hidden) => page.evaluate((h) => {
      Object.defineProperty(document, 'hidden', { value: h, configurable: true });
      Object.defineProperty(document, 'visibilityState', { value: h ? 'hidden' : 'visible', configurable: true });
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
    await hide(true);
    const frozen = await page.evaluate(() => window.blockpuzzle.frame());
    await sleep(500);
    assert.equal(await page.evaluate(() => window.blockpuzzle.frame()), frozen);
    await hide(false);
    await frames(page, 3);
  });

  it('takes the new shape when the phone turns', async () => {
    await page.setViewport({ ...PHONE, width: PHONE.height, height: PHONE.width });
    try {
      const d = await until(page, 'a landscape screen', (x) => x.camera.screen[0] === 2400 && x.camera.screen[1] === 1080);
      assert.ok(object(d, 'Canvas/MainMenu/Start/ButtonStart').activeInHierarchy);
      assert.deepEqual(await page.evaluate(() => [canvas.width, canvas.height]), [2400, 1080]);
    } finally {
      await page.setViewport(PHONE);
    }
    await until(page, 'the portrait screen again', (x) => x.camera.screen[0] === 1080 && x.camera.screen[1] === 2400);
  });

  it('replaces the cached build with a new one in full', async () => {
    const copy = mkdtempSync(join(tmpdir(), 'bp-web-site-'));
    cpSync(webDir, copy, { recursive: true });
    const site = await startServer({ dir: copy, host: '127.0.0.1', port: 0 });
    const context = await browser.createBrowserContext();
    // The phone page of the other tests rests meanwhile (software drawing is slow here).
    await page.evaluate(() => Module._bp_web_set_paused(1));
    try {
      const p = await phonePage(context);
      await p.goto(`http://127.0.0.1:${site.address().port}/`);
      await waitFirstFrame(p);
      await p.evaluate(() => navigator.serviceWorker.ready);
      const worker = readFileSync(join(copy, 'sw.js'), 'utf8');
      const build = /const BUILD = '([^']+)'/.exec(worker)[1];
      assert.deepEqual(await p.evaluate(() => caches.keys()), [`blockpuzzle-${build}`]);
      // The next build: another digest in the worker, a changed page script.
      writeFileSync(join(copy, 'sw.js'), worker.replace(build, 'next'));
      writeFileSync(join(copy, 'page.js'), `${readFileSync(join(copy, 'page.js'), 'utf8')}\nwindow.bpNextBuild = true;\n`);
      await p.evaluate(async () => (await navigator.serviceWorker.getRegistration()).update());
      await p.waitForFunction(async () => {
        const names = await caches.keys();
        return names.length === 1 && names[0] === 'blockpuzzle-next';
      }, { timeout: 30000, polling: 200 });
      // Offline, the page comes from the new cache: the new script, and a game that starts.
      await p.setOfflineMode(true);
      await p.reload();
      await waitFirstFrame(p);
      assert.equal(await p.evaluate(() => window.bpNextBuild), true);
      assert.deepEqual(p.errors, []);
    } finally {
      await page.evaluate(() => Module._bp_web_set_paused(0));
      await context.close();
      site.close();
      rmSync(copy, { recursive: true, force: true });
    }
  });

  it('plays offline after the first load, from the service worker', async () => {
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 30000 });
    await page.setOfflineMode(true);
    try {
      await page.reload();
      await waitFirstFrame(page);
      await until(page, 'the main menu offline', (d) => object(d, 'Canvas/MainMenu')?.activeInHierarchy);
    } finally {
      await page.setOfflineMode(false);
    }
    assert.deepEqual(page.errors, []);
  });

  it('keeps a second tab from overwriting the first one\'s progress', async () => {
    const context = await browser.createBrowserContext();
    try {
      const first = await phonePage(context);
      await first.goto(`${origin}/`);
      await waitFirstFrame(first);
      const second = await phonePage(context);
      await second.goto(`${origin}/`);
      await waitFirstFrame(second);
      assert.match(await second.$eval('#notice', (e) => e.innerText), /open in another tab/);
      assert.equal(await second.evaluate(() => Module.bpStorageOk), false);
      assert.equal(await first.evaluate(() => Module.bpStorageOk), true);
      // Once the first tab is gone, the next one writes again.
      await first.close();
      await second.close();
      const third = await phonePage(context);
      await third.goto(`${origin}/`);
      await waitFirstFrame(third);
      assert.equal(await third.evaluate(() => Module.bpStorageOk), true);
    } finally {
      await context.close();
    }
  });

  it('says so in words when a file is missing or WebAssembly is not there', async () => {
    const context = await browser.createBrowserContext();
    try {
      const missing = await phonePage(context);
      await missing.setRequestInterception(true);
      missing.on('request', (r) => (r.url().endsWith('.data') ? r.respond({ status: 404, body: 'gone' }) : r.continue()));
      await missing.goto(`${origin}/`);
      await missing.waitForFunction(() => window.blockpuzzle.fault, { timeout: 30000 });
      const text = await missing.$eval('#status', (e) => e.innerText);
      assert.match(text, /could not load/i);

      const old = await phonePage(context);
      await old.evaluateOnNewDocument(() => { delete window.WebAssembly; });
      await old.goto(`${origin}/`);
      await old.waitForFunction(() => window.blockpuzzle && window.blockpuzzle.fault, { timeout: 30000 });
      assert.match(await old.$eval('#status', (e) => e.innerText), /needs WebAssembly/);

      // Without storage the game plays, and the page says its progress is not kept.
      const noStorage = await phonePage(context);
      await noStorage.evaluateOnNewDocument(() => {
        Object.defineProperty(window, 'indexedDB', { value: undefined });
      });
      await noStorage.goto(`${origin}/`);
      await waitFirstFrame(noStorage);
      assert.match(await noStorage.$eval('#notice', (e) => e.innerText), /progress will not be kept/);
      assert.deepEqual(noStorage.errors, []);
    } finally {
      await context.close();
    }
  });
});
