// The browser's edition in headless Chromium (Debian's), as players meet it: the start screen,
// the first preview's keys flashing red in the sequence's order and its words reaching the
// sound output, answers typed, clicked, tapped and penned (a level won, a fail counted), a
// phone's screen played by touch with a slider dragged, a large page and a resized one, the
// settings form and the settings in the address, full screen, a browser without WebGL 2, offline
// play after the first visit, and an installable web app. The site folder (build-web/site) is
// served on 127.0.0.1 by this script. Ends with the line "N passed, N failed"; exits non-zero
// when a test failed.
// Usage: node browser_test.mjs SITE_FOLDER
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import puppeteer from 'puppeteer-core';
import { watchGameDrawing } from './game_drawing.mjs';

const site = path.resolve(process.argv[2] ?? '');
const TYPES = {
  '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
};
const START_TEXT = 'Click, tap or press a key to start';
const POINT = 10; // the point key's number here
// The first characters of pi as keys.
const PI_KEYS = [3, POINT, 1, 4, 1, 5];
const piPreview = (length) => PI_KEYS.slice(0, length).join(' ');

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

// Runs in the page before its own scripts. Where key k's plain block is (below its label), in
// canvas pixels, for the canvas's size now: the keypad is 0.6 of the width at the X setting's
// offset (5), four rows of three keys over the whole height. Right after each of the game's
// animation frames, while what it drew is still in the drawing buffer, it notes which keys are
// red; a frame the game left undrawn (unchanged) is passed over (watchGameDrawing tells them
// apart). And an analyser on every node that feeds the sound output notes when sound starts
// after silence.
function installProbes() {
  window.keyPoint = (key, canvas) => {
    const keyWidth = Math.trunc(canvas.width * 0.6) / 3;
    const keyHeight = canvas.height / 4;
    const [column, row] = key === 0 ? [0, 3] : key === 10 ? [2, 3]
      : [(key - 1) % 3, 2 - Math.floor((key - 1) / 3)];
    return [Math.round(5 + keyWidth * (column + 0.1)), Math.round(keyHeight * (row + 0.9))];
  };
  window.redKeys = [];
  let last = '';
  window.lastInput = 0;
  for (const type of ['keydown', 'mousedown', 'touchstart'])
    window.addEventListener(type, () => { window.lastInput = performance.now(); }, true);
  const pixel = new Uint8Array(4);
  function sample() {
    const drawing = window.gameDrawing;
    const gl = drawing.context;
    if (!gl || !drawing.drew) return;
    drawing.drew = false;
    const canvas = gl.canvas;
    const red = [];
    for (let key = 0; key <= 10; ++key) {
      const [x, y] = window.keyPoint(key, canvas);
      gl.readPixels(x, canvas.height - 1 - y, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, pixel);
      if (pixel[0] === 255 && pixel[1] === 0 && pixel[2] === 0) red.push(key);
    }
    window.drawnFrames = (window.drawnFrames ?? 0) + 1;
    if (window.watchVolumeSlider) {
      // The volume slider's column, right of the keypad by a fifth of its width, as drawn.
      const x = Math.trunc(Math.trunc(canvas.width * 0.6) * 1.2 + 2.5) + 4;
      const column = new Uint8Array(4 * canvas.height);
      gl.readPixels(x, 0, 1, canvas.height, gl.RGBA, gl.UNSIGNED_BYTE, column);
      window.volumeSliderShown = { x, height: canvas.height, pixels: [...column] };
    }
    const now = red.join('+');
    if (now !== last) {
      window.redKeys.push({ keys: now, time: performance.now() });
      last = now;
    }
  }
  const request = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (frame) => request((time) => {
    frame(time);
    sample();
  });

  window.soundStarts = [];
  const analysers = [];
  const connect = AudioNode.prototype.connect;
  AudioNode.prototype.connect = function (target, ...rest) {
    if (target instanceof AudioDestinationNode) {
      const analyser = this.context.createAnalyser();
      analyser.fftSize = 2048;
      connect.call(this, analyser);
      analysers.push(analyser);
    }
    return connect.call(this, target, ...rest);
  };
  window.sounding = false;
  const samples = new Float32Array(2048);
  setInterval(() => {
    for (const analyser of analysers) {
      analyser.getFloatTimeDomainData(samples);
      const first = samples.findIndex((value) => Math.abs(value) > 1e-3);
      if (first >= 0 && !window.sounding) {
        // When the first loud sample left for the output, from its place in the window.
        const ago = ((samples.length - first) / analyser.context.sampleRate) * 1000;
        window.soundStarts.push(performance.now() - ago);
      }
      window.sounding = first >= 0;
    }
  }, 2);
}

// Runs in the page: each key that turned red after `since`, in order, with when it did. Drawn
// frames with no key red come between lit ones while keys flash, and a flashing key may be
// drawn unlit for a frame or more before it is drawn lit again; so a key counts as newly red
// when the last frame that showed any red key did not show it. (The sequences played here
// never repeat a key within two steps of itself.)
function redOnsets(since) {
  const found = [];
  let lastLit = [];
  let started = false;
  for (const sample of window.redKeys) {
    // What was lit before `since` is the player's, whose flashes are over by then.
    if (!started && sample.time > since) {
      started = true;
      lastLit = [];
    }
    if (sample.keys === '') continue;
    const now = sample.keys.split('+');
    for (const key of now)
      if (!lastLit.includes(key) && sample.time > since) found.push({ key, time: sample.time });
    lastLit = now;
  }
  return found;
}

const results = [];
// While working on a part: only the tests whose names match this pattern run.
const only = new RegExp(process.env.CADEXA_BROWSER_TESTS ?? '');
async function test(name, body) {
  if (!only.test(name)) return;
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
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

const server = await serve(site);
const url = `http://127.0.0.1:${server.address().port}/`;
const browser = await puppeteer.launch({
  executablePath: '/usr/bin/chromium',
  headless: true,
  args: [
    '--headless=new', '--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--no-first-run',
    // As a player's browser: sound starts only after a gesture on the page.
    '--autoplay-policy=user-gesture-required',
  ],
});
// Every page's console errors; the ones a test expects it takes out of here.
const consoleErrors = [];
let pagesOpened = 0;

// A page of its own browser context (storage of its own), its probes in place, at `address`.
// The first is the browser's own context, which is not private: a private one is never
// offered to install a web app.
async function openPage(address = url, viewport = { width: 800, height: 600 }) {
  const context = pagesOpened++ > 0 ? await browser.createBrowserContext()
    : browser.defaultBrowserContext();
  const page = await context.newPage();
  await page.setViewport(viewport);
  page.on('console', (message) => {
    if (message.type() === 'error') consoleErrors.push(message.text());
  });
  page.on('pageerror', (error) => consoleErrors.push(error.message));
  await page.evaluateOnNewDocument(watchGameDrawing);
  await page.evaluateOnNewDocument(installProbes);
  await load(page, address);
  return page;
}
async function load(page, address) {
  if (address) await page.goto(address);
  else await page.reload();
  await page.waitForFunction(
    (text) => document.getElementById('start').textContent === text, { timeout: 60000 },
    START_TEXT);
}

// Waits for the preview that follows `since` to flash `expected` (key numbers, spaced) and for
// the player's turn after it; the keys that flashed.
async function previewAfter(page, since, expected) {
  const count = expected.split(' ').length;
  await page.waitForFunction(`(${redOnsets})(${since}).length >= ${count}`, { timeout: 30000 })
    .catch(() => {});
  // Long enough for one more key, were there one, and for the last flash to end.
  await sleep(1500);
  const keys = (await page.evaluate(redOnsets, since)).map((onset) => onset.key).join(' ');
  if (keys === expected) return;
  const seen = await page.evaluate((from) => window.redKeys.filter((sample) => sample.time > from)
    .map((sample) => `${Math.round(sample.time - from)}:${sample.keys || '-'}`).join(' '), since);
  check(false, `the preview flashed ${keys || 'nothing'}, not ${expected} (ms:red keys ${seen})`);
}
const pageNow = (page) => page.evaluate(() => performance.now());

// Starts the game by a key press and waits for the first preview and the player's turn.
async function startGame(page, expected = piPreview(3)) {
  const since = await pageNow(page);
  await page.keyboard.press('Enter');
  await previewAfter(page, since, expected);
}

// The page's point, in CSS pixels, of key k on the canvas.
async function keyOnPage(page, key) {
  return page.evaluate((k) => {
    const canvas = document.getElementById('canvas');
    const box = canvas.getBoundingClientRect();
    const [x, y] = window.keyPoint(k, canvas);
    return [box.left + (x * box.width) / canvas.width, box.top + (y * box.height) / canvas.height];
  }, key);
}

// Answers with the keys, as `how` says, then checks the preview that follows.
const ANSWER_WAYS = {
  typed: async (page, keys) => {
    for (const key of keys) await page.keyboard.type(key === POINT ? '.' : String(key));
  },
  clicked: async (page, keys) => {
    for (const key of keys) {
      const [x, y] = await keyOnPage(page, key);
      await page.mouse.click(x, y);
    }
  },
  tapped: async (page, keys) => {
    for (const key of keys) {
      const [x, y] = await keyOnPage(page, key);
      await page.touchscreen.tap(x, y);
    }
  },
  // With a pen that hovers to the key, then touches: its pointer events, and the mouse events a
  // browser makes of them.
  penned: async (page, keys) => {
    const session = await page.createCDPSession();
    for (const key of keys) {
      const [x, y] = await keyOnPage(page, key);
      await session.send('Input.dispatchMouseEvent',
        { type: 'mouseMoved', x, y, pointerType: 'pen' });
      for (const type of ['mousePressed', 'mouseReleased']) {
        await session.send('Input.dispatchMouseEvent',
          { type, x, y, button: 'left', clickCount: 1, pointerType: 'pen' });
      }
    }
    await session.detach();
  },
};
async function answer(page, how, keys, expected) {
  await ANSWER_WAYS[how](page, keys);
  // The player's own presses flash too, and may be drawn a frame or two later; the preview's
  // first key comes more than 400 ms after the last of them reached the page.
  await previewAfter(page, (await page.evaluate(() => window.lastInput)) + 350, expected);
}

async function canvasSizes(page) {
  return page.evaluate(() => {
    const canvas = document.getElementById('canvas');
    const gl = canvas.getContext('webgl2');
    return {
      css: [canvas.clientWidth, canvas.clientHeight], ratio: devicePixelRatio,
      drawn: [canvas.width, canvas.height], buffer: [gl.drawingBufferWidth, gl.drawingBufferHeight],
    };
  });
}
function checkDrawnAtPageSize(sizes) {
  const wanted = sizes.css.map((length) => Math.trunc(length * sizes.ratio));
  check(sizes.drawn.join('x') === wanted.join('x') && sizes.buffer.join('x') === wanted.join('x'),
    `drawn at ${sizes.drawn.join('x')} (buffer ${sizes.buffer.join('x')}), not ${wanted.join('x')}`);
}

const settingsFile = (page) =>
  page.evaluate(() => FS.readFile('/storage/settings.ini', { encoding: 'utf8' }));
function settingOf(file, key) {
  return file.match(new RegExp(`^${key}=(.*)\r$`, 'm'))?.[1];
}

try {
  const page = await openPage();

  await test('the page shows its start screen over the canvas once the program is loaded', async () => {
    const hidden = await page.$eval('#start', (start) => start.hidden);
    check(!hidden, 'the start screen is hidden');
  });

  await test('a key press starts the game; its first preview flashes 3, the point, 1 red in turn', async () => {
    const since = await pageNow(page);
    await page.keyboard.press('Enter');
    await previewAfter(page, since, piPreview(3));
    check(await page.$eval('#start', (start) => start.hidden), 'the start screen stayed');
    const found = await page.evaluate(redOnsets, since);
    const gaps = found.slice(1).map((onset, i) => Math.round(onset.time - found[i].time));
    console.log(`# ms between the preview's keys: ${gaps.join(', ')}`);
  });

  await test("the preview's words and a typed key's reach the sound output", async () => {
    // Words cut one another, so the output may not fall silent between them; on a busy
    // machine the output may lag the picture.
    const heard = await page.waitForFunction(() => window.soundStarts.length > 0, { timeout: 10000 })
      .then(() => true, () => false);
    check(heard, 'no sound reached the output in the preview');
    const [keys, sounds] = await page.evaluate(() => [window.redKeys, window.soundStarts]);
    const firstRed = keys.find((sample) => sample.keys !== '').time;
    const previewDelay = sounds.find((time) => time > firstRed - 50) - firstRed;
    // The right answer, its first key timed from the key press to its word at the output,
    // once the preview's last word has ended.
    await page.waitForFunction(() => !window.sounding, { timeout: 10000 });
    await page.keyboard.type('3');
    await page.waitForFunction(() => window.soundStarts.some((time) => time > window.lastInput),
      { timeout: 10000 });
    const typedDelay = await page.evaluate(() => window.soundStarts.at(-1) - window.lastInput);
    console.log(`# to the sound output: first preview key ${Math.round(previewDelay)} ms after ` +
      `it turned red; typed key ${Math.round(typedDelay)} ms after its key press`);
    // A bound for a word lost or stuck, not a timing: the machine running this may be busy.
    check(previewDelay < 5000 && typedDelay < 5000,
      `words came ${Math.round(previewDelay)} and ${Math.round(typedDelay)} ms late`);
    await answer(page, 'typed', [POINT, 1], piPreview(4));
  });

  await test('answers clicked and typed: right ones win a level, a wrong one counts a fail', async () => {
    await answer(page, 'clicked', PI_KEYS.slice(0, 4), piPreview(5));
    // A fail replays the same preview, whether the wrong key is the first or a later one.
    await answer(page, 'clicked', [7], piPreview(5));
    await answer(page, 'typed', [3, POINT, 1, 4, 9], piPreview(5));
  });

  await test("a phone's screen (390 x 844, 3 device pixels a CSS pixel) is drawn in device pixels and played by taps", async () => {
    const phone = await openPage(url, {
      width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true,
    });
    const since = await pageNow(phone);
    const [x, y] = await phone.evaluate(() => [innerWidth / 2, innerHeight / 2]);
    await phone.touchscreen.tap(x, y);
    await previewAfter(phone, since, piPreview(3));
    checkDrawnAtPageSize(await canvasSizes(phone));
    await answer(phone, 'tapped', PI_KEYS.slice(0, 3), piPreview(4));
    await answer(phone, 'tapped', [8], piPreview(4));
    await phone.browserContext().close();
  });

  await test('a slider is dragged by touch, and the page neither scrolls nor zooms', async () => {
    const phone = await openPage(url, {
      width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true,
    });
    const [x, y] = await phone.evaluate(() => [innerWidth / 2, innerHeight / 2]);
    await phone.evaluate(() => { window.watchVolumeSlider = true; });
    await phone.touchscreen.tap(x, y);
    await sleep(3000);
    const before = await phone.evaluate(() => window.volumeSliderShown);
    const box = await phone.$eval('#canvas', (canvas) => {
      const rect = canvas.getBoundingClientRect();
      return { left: rect.left, top: rect.top, scale: rect.width / canvas.width };
    });
    // Grabs the slider at its top end and drags it to its middle (it starts at a third of the
    // height and is 0.4 of it long).
    const sliderX = box.left + before.x * box.scale;
    const top = box.top + (before.height / 2.4) * box.scale + 4;
    const bottom = box.top + (before.height / 2.4 + before.height / 5) * box.scale;
    // At a finger's pace: the slider follows the pointer from frame to frame while pressed.
    const framesBefore = await phone.evaluate(() => window.drawnFrames);
    await phone.touchscreen.touchStart(sliderX, top);
    for (let step = 1; step <= 10; ++step) {
      await sleep(100);
      await phone.touchscreen.touchMove(sliderX, top + ((bottom - top) * step) / 10);
    }
    await sleep(300);
    await phone.touchscreen.touchEnd();
    await sleep(500);
    const after = await phone.evaluate(() => window.volumeSliderShown);
    const changedRows = [];
    for (let row = 0; row < after.height; ++row)
      if (after.pixels.slice(row * 4, row * 4 + 3).join() !== before.pixels.slice(row * 4, row * 4 + 3).join())
        changedRows.push(row);
    // The knob left the top end and stands where the finger let go (rows count from the bottom).
    const changedNear = (y) => changedRows.some((row) => Math.abs(after.height - 1 - row - y) < 30);
    check(changedNear(after.height / 2.4) && changedNear(after.height / 2.4 + after.height / 5),
      `the knob did not move from the top to the middle (rows changed: ${changedRows.length}, ` +
      `frames drawn meanwhile: ${await phone.evaluate(() => window.drawnFrames) - framesBefore})`);
    const scrolled = await phone.evaluate(() => [scrollX, scrollY, visualViewport.scale]);
    check(scrolled.join() === '0,0,1', `the page scrolled or zoomed: ${scrolled.join(', ')}`);
    await phone.browserContext().close();
  });

  await test('a 1920 x 1080 page is drawn at its size, a click lands on a key, a resize or a denser screen lays it out again, and a pen plays it', async () => {
    const large = await openPage(url, { width: 1920, height: 1080 });
    await startGame(large);
    checkDrawnAtPageSize(await canvasSizes(large));
    const sizes = await canvasSizes(large);
    check(sizes.drawn[0] === 1920, `the canvas is ${sizes.drawn[0]} wide`);
    await answer(large, 'clicked', PI_KEYS.slice(0, 3), piPreview(4));
    await large.setViewport({ width: 1000, height: 700 });
    await sleep(500);
    checkDrawnAtPageSize(await canvasSizes(large));
    await answer(large, 'clicked', [7], piPreview(4));
    // Moved to a screen of twice the pixel density (and another size: headless Chromium tells
    // the page of a new density alone by no event).
    await large.setViewport({ width: 900, height: 650, deviceScaleFactor: 2 });
    await sleep(500);
    const dense = await canvasSizes(large);
    checkDrawnAtPageSize(dense);
    check(dense.ratio === 2, `the pixel ratio is ${dense.ratio}`);
    await answer(large, 'clicked', [3, POINT, 1, 4], piPreview(5));
    await answer(large, 'penned', PI_KEYS.slice(0, 5), piPreview(6));
    await large.browserContext().close();
  });

  await test('a screen reader meets a labelled canvas, a start and a form reached by keys alone, and hears "Your turn" after the first preview', async () => {
    const reader = await openPage();
    const nodesOf = (node) => [node, ...(node.children ?? []).flatMap(nodesOf)];
    const tree = async () => nodesOf(await reader.accessibility.snapshot({ interestingOnly: false }));
    const spokenIn = (nodes) => {
      const region = nodes.find((node) => node.role === 'status');
      return region && nodesOf(region).map((node) => node.name ?? '').join(' ');
    };
    let nodes = await tree();
    check(spokenIn(nodes) === '', `the live region, before the start, is ${spokenIn(nodes)}`);
    const canvas = nodes.find((node) => node.role === 'application');
    check(canvas?.name?.includes('keypad'), `the canvas is named ${canvas?.name}`);
    // Tab to the start, on to Settings, open it, to its first field: the game has not started.
    const focused = async () => (await tree()).find((node) => node.focused);
    const path = [];
    for (const key of ['Tab', 'Tab', 'Enter', 'Tab']) {
      await reader.keyboard.press(key);
      const node = await focused();
      path.push(`${node?.role}:${node?.name}`);
    }
    check(path.join() === 'button:Click, tap or press a key to start,DisclosureTriangle:Settings,' +
      'DisclosureTriangle:Settings,textbox:String', `the keys went ${path.join(' > ')}`);
    check(!(await reader.$eval('#start', (start) => start.hidden)), 'a key of the way started the game');
    const fields = (await tree()).filter((node) => node.role === 'textbox' || node.role === 'spinbutton');
    const undescribed = fields.filter((node) => !node.name || !node.description);
    check(fields.length >= 8 && undescribed.length === 0,
      `fields without a label or description: ${undescribed.map((node) => node.name).join(', ')}`);
    // Back to the start, and started by Enter there.
    await reader.keyboard.down('Shift');
    await reader.keyboard.press('Tab');
    await reader.keyboard.press('Tab');
    await reader.keyboard.up('Shift');
    check((await focused())?.role === 'button', 'Shift+Tab did not reach the start');
    const since = await pageNow(reader);
    await reader.keyboard.press('Enter');
    await previewAfter(reader, since, piPreview(3));
    let said = '';
    for (let tries = 0; tries < 50 && !said.includes('Your turn'); ++tries) {
      said = spokenIn(await tree());
      await sleep(100);
    }
    check(said.includes('Your turn') && said.includes('Level: 2'), `the live region said ${said}`);
    await answer(reader, 'typed', [7], piPreview(3));
    said = spokenIn(await tree());
    check(said.includes('Your turn'), `after a fail and its replay the live region said ${said}`);
    await reader.browserContext().close();
  });

  // Colours as the page has them; what the canvas draws is measured apart.
  await test('every text of the page contrasts with its background at 4.5 : 1 or more', async () => {
    const reader = await openPage();
    await reader.click('#settings summary');
    const measured = await reader.evaluate(() => {
      const channels = (colour) => colour.match(/[\d.]+/g).map(Number);
      const luminance = ([r, g, b]) => {
        const linear = (c) => (c / 255 <= 0.04045 ? c / 255 / 12.92 : ((c / 255 + 0.055) / 1.055) ** 2.4);
        return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
      };
      const background = (element) => {
        for (let e = element; e; e = e.parentElement) {
          const c = channels(getComputedStyle(e).backgroundColor);
          if (c.length < 4 || c[3] > 0) return c.slice(0, 3);
        }
        return [255, 255, 255];
      };
      const found = [];
      const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
      for (let text = walker.nextNode(); text; text = walker.nextNode()) {
        const element = text.parentElement;
        if (!text.textContent.trim() || !element.checkVisibility() || element.closest('script')) continue;
        found.push([text.textContent.trim(), channels(getComputedStyle(element).color).slice(0, 3),
          background(element)]);
      }
      for (const input of document.querySelectorAll('input')) {
        if (input.checkVisibility())
          found.push([`the ${input.name} field`, channels(getComputedStyle(input).color).slice(0, 3), background(input)]);
      }
      return found.map(([what, fore, back]) => {
        const [light, dark] = [luminance(fore), luminance(back)].sort((a, b) => b - a);
        return [what, (light + 0.05) / (dark + 0.05)];
      });
    });
    console.log(`# page texts' contrast: ${measured.map(([what, ratio]) => `${what} ${ratio.toFixed(2)}`).join('; ')}`);
    const low = measured.filter(([, ratio]) => ratio < 4.5);
    check(measured.length >= 10 && low.length === 0,
      `below 4.5 : 1: ${low.map(([what, ratio]) => `${what} ${ratio.toFixed(2)}`).join('; ')}`);
    await reader.browserContext().close();
  });

  await test('settings changed through the form apply at the restart and are kept across a reload', async () => {
    const player = await openPage();
    await startGame(player);
    const read = await player.$eval('#settings form', (form) => form.elements.Start.value);
    check(read === '3', `the form shows Start ${read}`);
    await player.click('#settings summary');
    await player.$eval('#settings input[name="Start"]', (input) => { input.value = ''; });
    await player.type('#settings input[name="Start"]', '5');
    await Promise.all([player.waitForNavigation(), player.click('#settings button')]);
    await load(player);
    await startGame(player, piPreview(5));
    check(settingOf(await settingsFile(player), 'Start') === '5', 'the file lost Start=5');
    await load(player, null);
    await startGame(player, piPreview(5));
    const form = await player.$eval('#settings form', (f) => [f.elements.Start.value, f.elements.String.value]);
    check(form.join() === '5,pi', `the form shows ${form.join()}`);
    await player.browserContext().close();
  });

  await test("settings in the address are written to the file, which refuses a value it cannot keep", async () => {
    // The game reads the settings as the page loads.
    const errorsBefore = consoleErrors.length;
    const player = await openPage(`${url}?String=27.18&Start=4&X=5%0A%5BGame%5D`);
    await startGame(player, '2 7 10 1');
    const file = await settingsFile(player);
    check(settingOf(file, 'String') === '27.18' && settingOf(file, 'Start') === '4',
      'the file lacks String=27.18 and Start=4');
    check(settingOf(file, 'X') === '5' && !file.includes('[Game]\r\n[Game]'), 'X corrupted the file');
    const said = consoleErrors.splice(errorsBefore);
    check(said.length === 1 && said[0].includes('"X"') && said[0].includes('settings.ini'),
      `the refusal said: ${said.join(' | ')}`);
    check(await player.evaluate(() => location.search) === '', 'the address kept its settings');
    await player.browserContext().close();
  });

  await test('with Fullscreen=1 the start gesture takes the screen, and the game fills it', async () => {
    const player = await openPage(`${url}?Fullscreen=1`);
    await startGame(player);
    const full = await player.evaluate(() => document.fullscreenElement?.id ?? 'none');
    check(full === 'stage', `the page's full-screen element is ${full}`);
    checkDrawnAtPageSize(await canvasSizes(player));
    await player.browserContext().close();
  });

  await test('where the browser has no WebGL 2 the start screen says why, and stays', async () => {
    const context = await browser.createBrowserContext();
    const visitor = await context.newPage();
    await visitor.evaluateOnNewDocument(() => {
      const getContext = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (type, ...rest) {
        return type === 'webgl2' ? null : getContext.call(this, type, ...rest);
      };
    });
    const said = [];
    visitor.on('console', (message) => {
      if (message.type() === 'error') said.push(message.text());
    });
    await visitor.goto(url);
    await visitor.waitForFunction(
      () => document.getElementById('start').textContent.startsWith('Cadexa'), { timeout: 60000 });
    const shown = await visitor.$eval('#start', (start) => start.textContent);
    check(shown.startsWith('Cadexa cannot open its canvas: no WebGL 2 context') &&
      said.includes(shown), `the start screen shows "${shown}"; the console: ${said.join(' | ')}`);
    await visitor.keyboard.press('Enter');
    check(!(await visitor.$eval('#start', (start) => start.hidden)), 'a key press hid the reason');
    await context.close();
  });

  await test('after the first visit the site starts and plays offline', async () => {
    const visitor = await openPage();
    await visitor.evaluate(async () => {
      await navigator.serviceWorker.ready;
      // The worker is active once its cache is filled.
    });
    await visitor.setOfflineMode(true);
    await load(visitor, null);
    await startGame(visitor);
    await answer(visitor, 'typed', PI_KEYS.slice(0, 3), piPreview(4));
    await visitor.browserContext().close();
  });

  await test('the site is an installable web app with its icons', async () => {
    const session = await page.createCDPSession();
    const { installabilityErrors } = await session.send('Page.getInstallabilityErrors');
    check(installabilityErrors.length === 0,
      installabilityErrors.map((error) => error.errorId).join(', '));
    const { url: manifestUrl, errors } = await session.send('Page.getAppManifest');
    check(manifestUrl.endsWith('manifest.webmanifest') && errors.length === 0,
      `manifest ${manifestUrl}: ${errors.map((error) => error.message).join(', ')}`);
    for (const size of [192, 512]) {
      const icon = await page.evaluate(async (name) => {
        const image = await createImageBitmap(await (await fetch(name)).blob());
        return [image.width, image.height];
      }, `icon-${size}.png`);
      check(icon.join() === `${size},${size}`, `icon-${size}.png is ${icon.join('x')}`);
    }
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
