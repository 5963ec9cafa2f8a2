// The browser's edition in headless Chromium (Debian's), as a player meets it: the start
// screen, then, after a key press, the first preview's keys flashing red in the sequence's
// order. The site folder (build-web/site) is served on 127.0.0.1 by this script. Ends with the
// line "N passed, N failed"; exits non-zero when a test failed.
// Usage: node browser_test.mjs SITE_FOLDER
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

const site = path.resolve(process.argv[2] ?? '');
const TYPES = {
  '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
};
const START_TEXT = 'Click, tap or press a key to start';
// A point of key k's plain block, below its label, on the 500 x 400 canvas (keypad at x 5, keys
// 100 x 100; 10 is the point key).
const KEY_POINTS = { 0: [15, 390], 10: [215, 390] };
for (let k = 1; k <= 9; ++k) {
  const column = (k - 1) % 3;
  const row = 2 - Math.floor((k - 1) / 3);
  KEY_POINTS[k] = [5 + 100 * column + 10, 100 * row + 90];
}

function serve(folder) {
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    const file = path.join(folder, name === '/' ? 'index.html' : name);
    if (!file.startsWith(folder + path.sep)) {
      response.writeHead(403).end();
      return;
    }
    fs.readFile(file, (error, bytes) => {
      if (error) {
        response.writeHead(404).end();
        return;
      }
      response.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] ?? 'application/octet-stream' });
      response.end(bytes);
    });
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// Runs in the page: right after each of the game's animation frames, while what it drew is still
// in the drawing buffer, notes which keys are red. A frame the game left undrawn (unchanged)
// reads as transparent and is passed over.
function watchRedKeys(points) {
  const canvas = document.getElementById('canvas');
  const gl = canvas.getContext('webgl2');
  const pixel = new Uint8Array(4);
  window.redKeys = [];
  let last = '';
  function sample() {
    const red = [];
    let drawn = false;
    for (const [key, [x, y]] of Object.entries(points)) {
      gl.readPixels(x, canvas.height - 1 - y, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, pixel);
      if (pixel[3] !== 255) continue;
      drawn = true;
      if (pixel[0] === 255 && pixel[1] === 0 && pixel[2] === 0) red.push(Number(key));
    }
    const now = red.join('+');
    if (drawn && now !== last) {
      window.redKeys.push({ keys: now, time: performance.now() });
      last = now;
    }
  }
  const request = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (frame) => request((time) => {
    frame(time);
    sample();
  });
}

const results = [];
async function test(name, body) {
  try {
    await body();
    results.push(true);
    console.log(`ok - ${name}`);
  } catch (error) {
    results.push(false);
    console.log(`not ok - ${name}: ${error.message}`);
  }
}
function check(condition, message) {
  if (!condition) throw new Error(message);
}

const server = await serve(site);
const browser = await puppeteer.launch({
  executablePath: '/usr/bin/chromium',
  headless: true,
  args: [
    '--headless=new', '--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--no-first-run',
  ],
});
try {
  const page = await browser.newPage();
  const consoleErrors = [];
  page.on('console', (message) => {
    if (message.type() === 'error') consoleErrors.push(message.text());
  });
  page.on('pageerror', (error) => consoleErrors.push(error.message));
  const url = `http://127.0.0.1:${server.address().port}/`;

  await test('the page shows its start screen over the canvas once the program is loaded', async () => {
    await page.goto(url);
    await page.waitForFunction(
      (text) => document.getElementById('start').textContent === text, { timeout: 30000 },
      START_TEXT);
    const hidden = await page.$eval('#start', (start) => start.hidden);
    check(!hidden, 'the start screen is hidden');
  });

  await test('a key press starts the game; its first preview flashes 3, the point, 1 red in turn', async () => {
    await page.evaluate(watchRedKeys, KEY_POINTS);
    await page.keyboard.press('Enter');
    // Each key that turns red, in order, with when it did.
    const onsets = () => {
      const found = [];
      let before = [];
      for (const sample of window.redKeys) {
        const now = sample.keys === '' ? [] : sample.keys.split('+');
        for (const key of now) if (!before.includes(key)) found.push({ key, time: sample.time });
        before = now;
      }
      return found;
    };
    await page.waitForFunction(`(${onsets})().length >= 3`, { timeout: 15000 }).catch(() => {});
    // Long enough for a fourth key, were there one (the preview's keys are 181 and 247 ms apart).
    await new Promise((resolve) => setTimeout(resolve, 1500));
    const found = await page.evaluate(onsets);
    check(await page.$eval('#start', (start) => start.hidden), 'the start screen stayed');
    const keys = found.map((onset) => onset.key).join(' ');
    const gaps = found.slice(1).map((onset, i) => Math.round(onset.time - found[i].time));
    console.log(`# keys turned red: ${keys}, ms apart: ${gaps.join(', ')}`);
    check(keys === '3 10 1', `the keys turned red in the order ${keys}`);
  });

  await test('nothing was written to the console as an error', async () => {
    check(consoleErrors.length === 0, consoleErrors.join(' | '));
  });
} finally {
  await browser.close();
  server.close();
}
const passed = results.filter(Boolean).length;
console.log(`${passed} passed, ${results.length - passed} failed`);
process.exit(passed === results.length ? 0 : 1);
