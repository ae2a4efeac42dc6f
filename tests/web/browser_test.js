// The web build in Debian's chromium, headless, with WebGL 2 on SwiftShader:
// node browser_test.js PAGES, where PAGES holds the pages scripts/web made
// (lawyer, sound_example, salvage, one a game under games/, and formats).
// Every wait is for the event itself, with a generous limit; each case
// reports, and the exit status is non-zero when any failed.
'use strict';
const assert = require('assert');
const fs = require('fs');
const path = require('path');
const {chromium} = require('playwright-core');
const {serve} = require('./page_server.js');

const pages = process.argv[2];
const only = process.argv[3] || ''; // runs only the cases whose names hold it
const kLimit = Number(process.env.LIMIT) || 120000; // ms: a loaded machine starts a page slowly, never this slowly

// `beforeStart` runs in the page before any of its own scripts.
async function openPage(browser, name, beforeStart) {
  const {server, url} = await serve(path.join(pages, name));
  const page = await browser.newPage();
  const console = [];
  page.on('console', (message) => console.push(message.text()));
  page.on('pageerror', (error) => console.push('page error: ' + error.message));
  if (beforeStart) await page.addInitScript(beforeStart);
  page.consoleLines = console;
  await page.goto(url);
  page.closeAll = async () => {
    await page.close();
    server.close();
  };
  return page;
}

// Waits until the program has shown `frames` frames since the page opened.
function framesShown(page, frames) {
  return page.waitForFunction((n) => window.Module && Module.framesShown >= n, frames, {timeout: kLimit});
}

// The canvas as {width, height, rgba} (rows top to bottom).
async function canvasPixels(page) {
  return page.evaluate(() => {
    const canvas = document.getElementById('canvas');
    const copy = document.createElement('canvas');
    copy.width = canvas.width;
    copy.height = canvas.height;
    const context = copy.getContext('2d');
    context.drawImage(canvas, 0, 0);
    return {width: copy.width, height: copy.height,
            rgba: Array.from(context.getImageData(0, 0, copy.width, copy.height).data)};
  });
}

// Waits for the console's next line, after the `seen` first, that `wanted`
// (a text, or a test) matches; returns its number. Lines between are returned
// in `skipped` for cases that must not see something.
async function nextLine(page, seen, wanted, skipped = []) {
  const matches = typeof wanted == 'string' ? (line) => line == wanted : wanted;
  for (let i = seen;; ++i) {
    try {
      while (i >= page.consoleLines.length) await page.waitForEvent('console', {timeout: kLimit});
    } catch (error) {
      throw new Error(`no line ${wanted} after the console's ${seen} lines: ${page.consoleLines.join(' | ')}`);
    }
    if (matches(page.consoleLines[i])) return i + 1;
    skipped.push(page.consoleLines[i]);
  }
}

// Runs steps of [what to do in the page, the lines it must bring in that
// order]; a line may be a test. Each step waits for its lines.
async function expectLines(page, steps) {
  let seen = 0;
  for (const [act, lines] of steps) {
    if (act) await act();
    for (const line of lines) seen = await nextLine(page, seen, line);
  }
}

function pixel(shot, x, y) {
  const i = (y * shot.width + x) * 4;
  return shot.rgba.slice(i, i + 3);
}

// The box and centre of the pixels that differ from the colour at (0, 0).
function inkOf(shot, differs = (p, q) => p.some((v, i) => Math.abs(v - q[i]) > 24)) {
  const background = pixel(shot, 0, 0);
  let count = 0, sumX = 0, left = Infinity, right = -1, top = Infinity, bottom = -1;
  for (let y = 0; y < shot.height; ++y) {
    for (let x = 0; x < shot.width; ++x) {
      if (!differs(pixel(shot, x, y), background)) continue;
      ++count;
      sumX += x;
      left = Math.min(left, x);
      right = Math.max(right, x);
      top = Math.min(top, y);
      bottom = Math.max(bottom, y);
    }
  }
  return {count, centreX: count ? sumX / count : NaN, left, right, top, bottom};
}

function near(actual, expected, tolerance, what) {
  assert.ok(actual.every((v, i) => Math.abs(v - expected[i]) <= tolerance),
            `${what}: got ${actual}, expected ${expected} (within ${tolerance})`);
}

// The samples of the sound game's two files (tests/web/games/sound), as
// 16-bit values: every frame non-zero.
const kSoundFrames = 4800;
const soundSamples = {
  effect: (i) => [(i * 37 % 2000 + 1) * 8, -(i * 53 % 1500 + 1) * 8],
  tune: (i) => [-(i * 29 % 1800 + 1) * 9, (i * 41 % 1700 + 1) * 7],
};

// Taps what the page's sound device puts out, once the program has opened
// its sound, and records from the first non-silent frame on. (A node of the
// test's own downstream lost frames on a loaded machine.)
async function tapAudio(page) {
  await page.waitForFunction(() => window.Module && Module.audioNode, null, {timeout: kLimit});
  await page.evaluate(() => {
    window.heard = {left: [], right: [], wanted: 0};
    Module.audioTap = (left, right) => {
      for (let i = 0; i < left.length && heard.left.length < heard.wanted; ++i) {
        if (heard.left.length === 0 && left[i] === 0 && right[i] === 0) continue;
        heard.left.push(left[i]);
        heard.right.push(right[i]);
      }
    };
  });
}

// The sound game's named sound as [left, right] frames of floats.
function gameSound(name) {
  return Array.from({length: kSoundFrames}, (_, i) => soundSamples[name](i).map((v) => v / 32768));
}

// Presses key and checks that what the page's output then carries is
// `frames` ([left, right] each; from its first non-silent one), within
// `tolerance`, and (unless it plays on) silence after them.
async function hearSound(page, key, what, frames, tolerance = 0, playsOn = false) {
  const start = frames.findIndex(([left, right]) => left !== 0 || right !== 0);
  const expected = [...frames.slice(start), ...Array(playsOn ? 0 : 2048).fill([0, 0])];
  await page.evaluate((n) => {
    heard.left = [];
    heard.right = [];
    heard.wanted = n;
  }, expected.length);
  await page.keyboard.press(key);
  await page.waitForFunction((n) => heard.left.length >= n, expected.length, {timeout: kLimit});
  const got = await page.evaluate(() => ({left: heard.left, right: heard.right}));
  expected.forEach((frame, i) => {
    const actual = [got.left[i], got.right[i]];
    assert.ok(actual.every((v, c) => Math.abs(v - frame[c]) <= tolerance),
              `${what}, frame ${i}: heard ${actual}, expected ${frame} (within ${tolerance})`);
  });
}

// What the desktop decodes of a file of the formats' page (or mixes of it).
function desktopSound(name) {
  const bytes = fs.readFileSync(path.join(pages, 'formats-expected', name + '.f32'));
  const samples = new Float32Array(bytes.buffer, bytes.byteOffset, bytes.length / 4);
  return Array.from({length: samples.length / 2}, (_, i) => [samples[2 * i], samples[2 * i + 1]]);
}

const cases = {
  async 'the Lua Lawyer demo shows its first frame'(browser) {
    const page = await openPage(browser, 'lawyer');
    await framesShown(page, 2);
    const ink = inkOf(await canvasPixels(page));
    // The Lawyer stands in the middle of the 640 x 512 scene.
    assert.ok(ink.count > 200, `the Lawyer covers ${ink.count} pixels`);
    assert.ok(ink.left > 200 && ink.right < 440, `the Lawyer lies between x ${ink.left} and ${ink.right}`);
    await page.closeAll();
  },

  async 'a lost WebGL context gives way to a message, and the game runs on'(browser) {
    const page = await openPage(browser, 'lawyer');
    await framesShown(page, 2);
    await page.evaluate(() => document.getElementById('canvas').getContext('webgl2')
                                  .getExtension('WEBGL_lose_context').loseContext());
    const message = await page.waitForSelector('#message', {timeout: kLimit});
    assert.match(await message.textContent(), /WebGL context lost\). Reload the page/);
    const shown = await page.evaluate(() => Module.framesShown);
    await framesShown(page, shown + 3);
    const errors = page.consoleLines.filter((line) => line.startsWith('page error'));
    assert.deepStrictEqual(errors, [], 'no page errors after the loss');
    await page.closeAll();
  },

  async 'the Lawyer runs right while the right arrow key is held'(browser) {
    const page = await openPage(browser, 'lawyer');
    await framesShown(page, 2);
    const start = inkOf(await canvasPixels(page)).centreX;
    await page.keyboard.down('ArrowRight');
    // Frame by frame until he has run 40 pixels (he may be off the scene's
    // right edge by the time a frame is read; he got there running right).
    let moved = 0;
    for (const deadline = Date.now() + kLimit; moved < 40 && Date.now() < deadline;) {
      const shown = await page.evaluate(() => Module.framesShown);
      await framesShown(page, shown + 1);
      const ink = inkOf(await canvasPixels(page));
      moved = ink.count > 0 ? ink.centreX - start : moved > 0 ? Infinity : moved;
    }
    await page.keyboard.up('ArrowRight');
    assert.ok(moved >= 40, `he moved ${moved} pixels`);
    await page.closeAll();
  },

  async 'salvage: the camera scrolls the tiles as the ship flies up'(browser) {
    const page = await openPage(browser, 'salvage');
    await framesShown(page, 2);
    // The tile sheet's stars, its one pixels of (255, 255, 230), in the field above the panel.
    const stars = (shot) => {
      const found = [];
      for (let y = 0; y < 448; ++y) {
        for (let x = 0; x < shot.width; ++x) {
          const i = 4 * (y * shot.width + x);
          if (shot.rgba[i] == 255 && shot.rgba[i + 1] == 255 && shot.rgba[i + 2] == 230) found.push([x, y]);
        }
      }
      return found;
    };
    // The step that takes the most stars of `from` onto stars of `to`, with how many it takes.
    const scroll = (from, to) => {
      const votes = new Map();
      for (const [x, y] of from) for (const [u, v] of to) votes.set(`${u - x} ${v - y}`, (votes.get(`${u - x} ${v - y}`) || 0) + 1);
      let best = ['0 0', 0];
      for (const entry of votes) if (entry[1] > best[1]) best = entry;
      return {step: best[0].split(' ').map(Number), count: best[1]};
    };
    const before = stars(await canvasPixels(page));
    assert.ok(before.length >= 20, `${before.length} stars in the field`);
    // The ship, nose up, thrusts up; the camera follows, and the tiles move down together.
    await page.keyboard.down('ArrowUp');
    let moved = {step: [0, 0], count: 0};
    for (const deadline = Date.now() + kLimit; moved.step[1] <= 0 && Date.now() < deadline;) {
      const shown = await page.evaluate(() => Module.framesShown);
      await framesShown(page, shown + 1);
      moved = scroll(before, stars(await canvasPixels(page)));
      if (moved.count < before.length / 2) moved = {step: [0, 0], count: 0};
    }
    await page.keyboard.up('ArrowUp');
    assert.ok(moved.step[1] > 0 && Math.abs(moved.step[0]) <= 1, `the stars moved by ${moved.step}`);
    // The panel below the field, where the error screen would be another colour.
    near(pixel(await canvasPixels(page), 540, 505), [30, 30, 50], 0, 'the panel');
    await page.closeAll();
  },

  async 'a broken game shows the error screen'(browser) {
    const page = await openPage(browser, 'broken');
    await framesShown(page, 2);
    const shot = await canvasPixels(page);
    // The error screen's background, and its text over it.
    near(pixel(shot, 1, 1), [44, 14, 24], 1, 'the background');
    assert.ok(inkOf(shot).count > 100, 'the error screen shows text');
    assert.ok(page.consoleLines.some((line) => line.includes('main.lua:6')),
              `the failure names its line: ${page.consoleLines.join(' | ')}`);
    await page.closeAll();
  },

  async 'the blend modes draw the desktop\'s pixels'(browser) {
    const page = await openPage(browser, 'blend_modes');
    await framesShown(page, 2);
    const shot = await canvasPixels(page);
    // The desktop's values for (200, 50, 0) at alpha 0.5 over (100, 100, 100).
    const expected = [
      [1, [200, 50, 0]], [2, [200, 50, 0]], [3, [150, 75, 50]], [4, [200, 125, 100]], [5, [78, 20, 0]],
      [0, [200, 50, 0]], [6, [200, 50, 0]],
    ];
    expected.forEach(([mode, colour], i) => near(pixel(shot, i * 20 + 10, 10), colour, 2, `mode ${mode}`));
    near(pixel(shot, 10, 30), [100, 100, 100], 0, 'below the squares');
    await page.closeAll();
  },

  async 'shapes and the transform draw the desktop\'s pixels'(browser) {
    const page = await openPage(browser, 'shapes');
    await framesShown(page, 2);
    const shot = await canvasPixels(page);
    const red = [255, 0, 0], grey = [100, 100, 100];
    // Pixels clear of every edge, red or not as the desktop draws them.
    const expected = [
      ['the turned square\'s centre', 20, 24, red], ['its left corner', 8, 24, red],
      ['where the square unturned would be', 35, 15, grey],
      ['the oval\'s centre', 80, 20, red], ['its left end', 63, 20, red], ['its box\'s corner', 62, 11, grey],
      ['the outline\'s corner', 110, 5, red], ['its right side', 139, 20, red], ['inside it', 125, 20, grey],
      ['the point', 150, 20, red], ['beside the point', 151, 20, grey],
      ['outside the viewport', 145, 35, grey], ['inside the viewport', 155, 35, red],
      ['the oval outline\'s left end', 11, 50, red], ['its top', 30, 43, red], ['inside it', 30, 50, grey],
      ['the triangle outline\'s top', 85, 44, red], ['its left side', 77, 51, red], ['inside it', 85, 49, grey],
      ['the line\'s start', 110, 45, red], ['before it', 108, 45, grey], ['its corner', 150, 44, red],
      ['below its first run', 130, 48, grey], ['its end', 150, 56, red], ['past its end', 150, 58, grey],
      ['beside its second run', 153, 52, grey],
    ];
    for (const [what, x, y, colour] of expected) near(pixel(shot, x, y), colour, 1, `${what} (${x}, ${y})`);
    await page.closeAll();
  },

  async 'sheet frames and picture parts draw the pixels of their cells'(browser) {
    const page = await openPage(browser, 'sheet');
    await framesShown(page, 2);
    const shot = await canvasPixels(page);
    // Unfiltered at whole pixels, each pixel drawn shows its texel, as on the
    // desktop: a frame or a part is the block of the whole picture it names.
    const block = (x, y, width, height) => {
      const rows = [];
      for (let row = 0; row < height; ++row) {
        const i = ((y + row) * shot.width + x) * 4;
        rows.push(shot.rgba.slice(i, i + width * 4).join());
      }
      return rows.join('|');
    };
    const blocks = [];
    for (let k = 0; k < 6; ++k) {
      const cell = block((k % 2) * 32, Math.floor(k / 2) * 32, 32, 32);
      assert.strictEqual(block(80 + 36 * k, 0, 32, 32), cell, `frame ${k} shows cell ${k}`);
      blocks.push(cell);
    }
    assert.ok(new Set(blocks).size > 1, 'the cells differ from each other');
    assert.strictEqual(block(80, 40, 40, 50), block(10, 20, 40, 50), 'the part shows its block');
    near(pixel(shot, 120, 40), [100, 100, 100], 0, 'right of the part');
    near(pixel(shot, 80, 90), [100, 100, 100], 0, 'below the part');
    await page.closeAll();
  },

  async 'a picture\'s own turn and scale draw what the same set ones draw'(browser) {
    const page = await openPage(browser, 'turned');
    await framesShown(page, 2);
    const shot = await canvasPixels(page);
    const block = (x, y) => {
      const rows = [];
      for (let row = 0; row < 40; ++row) {
        const i = ((y + row) * shot.width + x) * 4;
        rows.push(shot.rgba.slice(i, i + 40 * 4).join());
      }
      return rows.join('|');
    };
    for (let k = 0; k < 4; ++k) {
      const own = block(40 * k, 0);
      assert.strictEqual(own, block(40 * k, 40), `case ${k + 1}: its own turn and the set one`);
      assert.ok(new Set(own.split(',')).size > 20, `case ${k + 1} shows the picture`);
    }
    await page.closeAll();
  },

  async 'a canvas drawn into and a grab of the page show what was drawn'(browser) {
    const page = await openPage(browser, 'canvas');
    await framesShown(page, 2);
    const shot = await canvasPixels(page);
    // Each pixel of a block near the one at (x, y) of the picture drawn straight.
    const sameAs = (x, y, fromX, fromY, width, height, tolerance, what) => {
      for (let row = 0; row < height; ++row)
        for (let column = 0; column < width; ++column)
          near(pixel(shot, x + column, y + row), pixel(shot, fromX + column, fromY + row), tolerance,
               `${what} at (${column}, ${row})`);
    };
    sameAs(70, 0, 0, 0, 64, 96, 2, 'the canvas');
    sameAs(140, 0, 0, 0, 64, 96, 0, 'the grab');
    sameAs(210, 0, 10, 20, 20, 30, 2, 'the canvas\'s part');
    sameAs(210, 40, 240, 40, 20, 20, 2, 'the faded square through a canvas');
    near(pixel(shot, 250, 50), [178, 50, 50], 2, 'the faded square');
    near(pixel(shot, 220, 80), [100, 100, 100], 0, 'the cleared canvas');
    await page.closeAll();
  },

  async 'a game\'s own frame loop presents each frame and ends on a key'(browser) {
    const page = await openPage(browser, 'own_loop');
    const red = (p) => p[0] > 200 && p[1] < 50;
    const squareAt = async () => inkOf(await canvasPixels(page), red).left;
    await framesShown(page, 2);
    const first = await squareAt();
    assert.ok(first < 140, `the game's loop drew its square (at x ${first})`);
    // Its locals survive each wait for the next frame: the square moves on.
    let now = first;
    for (const deadline = Date.now() + kLimit; now === first && Date.now() < deadline;) {
      const shown = await page.evaluate(() => Module.framesShown);
      await framesShown(page, shown + 1);
      now = await squareAt();
    }
    assert.ok(now !== first && now < 140, `the square moved from x ${first} to ${now}`);
    const ended = page.waitForEvent('console', {predicate: (m) => m.text().startsWith('own loop ended'), timeout: kLimit});
    await page.keyboard.press('Space');
    assert.match((await ended).text(), /^own loop ended: true after \d+ frames$/);
    // Then the runner's loop draws the game's draw().
    const shown = await page.evaluate(() => Module.framesShown);
    await framesShown(page, shown + 2);
    const shot = await canvasPixels(page);
    near(pixel(shot, 154, 14), [0, 255, 0], 1, 'draw()\'s square');
    assert.strictEqual(inkOf(shot, red).count, 0, 'the loop\'s square is gone');
    await page.closeAll();
  },

  async 'a picture too wide for a page draws in tiles the pixels it has on pages'(browser) {
    const page = await openPage(browser, 'tiles');
    await framesShown(page, 2);
    const shot = await canvasPixels(page);
    const rows = (y) => shot.rgba.slice(y * shot.width * 4, (y + 8) * shot.width * 4);
    assert.strictEqual(rows(0).join(), rows(10).join(), 'across the seam between its tiles it shows cell 1');
    const colours = new Set();
    for (let x = 0; x < shot.width; ++x) colours.add(pixel(shot, x, 4).join());
    assert.ok(colours.size > 8, `the part has ${colours.size} colours`);
    await page.closeAll();
  },

  async 'the demo and the runner ask the quit question in a page dialog and go on or end as answered'(browser) {
    for (const name of ['demo', 'lawyer']) {
      const page = await openPage(browser, name);
      const asked = [];
      // The first question declined, the second accepted.
      page.on('dialog', (dialog) => {
        asked.push(dialog.message());
        return asked.length === 1 ? dialog.dismiss() : dialog.accept();
      });
      await framesShown(page, 2);
      assert.ok(inkOf(await canvasPixels(page)).count > 200, `${name}: the Lawyer is drawn`);
      const answered = async (n) => {
        for (const deadline = Date.now() + kLimit; asked.length < n && Date.now() < deadline;)
          await new Promise((resolve) => setTimeout(resolve, 20));
      };
      await page.keyboard.press('Escape');
      await answered(1);
      assert.deepStrictEqual(asked, ['Are you sure you want to quit now?'], `${name}: the question`);
      const shown = await page.evaluate(() => Module.framesShown);
      await framesShown(page, shown + 2);
      await page.keyboard.press('Escape');
      await answered(2);
      assert.strictEqual(asked.length, 2, `${name}: asked twice`);
      const ended = await page.waitForSelector('#message', {timeout: kLimit});
      assert.match(await ended.textContent(), /^The game has ended\./, `${name}: the page says so`);
      // The program has ended: over ten of the browser's frames it shows none.
      const frames = await page.evaluate(async () => {
        const before = Module.framesShown;
        for (let i = 0; i < 10; ++i) await new Promise((resolve) => requestAnimationFrame(resolve));
        return Module.framesShown - before;
      });
      assert.ok(frames <= 1, `${name}: ${frames} frames shown after the answer to quit`);
      await page.closeAll();
    }
  },

  async 'a text line lies where the desktop lays it out'(browser) {
    const page = await openPage(browser, 'text_line');
    await framesShown(page, 2);
    const width = Number((page.consoleLines.find((line) => line.startsWith('text width ')) || '').slice(11));
    const ink = inkOf(await canvasPixels(page));
    assert.ok(width > 80, `the line is ${width} pixels wide`);
    // Baseline at y 30: capitals rise about 15 pixels above it, the comma dips below.
    assert.ok(Math.abs(ink.left - 11) <= 2, `the ink starts at x ${ink.left}`);
    assert.ok(Math.abs(ink.right - (10 + width)) <= 3, `the ink ends at x ${ink.right}, the pen at ${10 + width}`);
    assert.ok(ink.top >= 12 && ink.top <= 18 && ink.bottom >= 30 && ink.bottom <= 36,
              `the ink spans rows ${ink.top} to ${ink.bottom}`);
    await page.closeAll();
  },

  async 'gamepads come and go with the desktop\'s numbers, buttons and axes'(browser) {
    // A fake Gamepad API: the test sets window.pads, as the browser would
    // sample them; the rumble actuator notes what it was asked.
    const page = await openPage(browser, 'input', () => {
      window.pads = [];
      window.rumbles = [];
      navigator.getGamepads = () => window.pads;
      window.makePad = (id, index, mapping, shakes) => ({
        id, index, mapping, connected: true, timestamp: 0, axes: [0, 0, 0, 0],
        buttons: Array.from({length: 17}, () => ({pressed: false, touched: false, value: 0})),
        vibrationActuator: shakes ? {effects: ['dual-rumble'],
                                     playEffect: (type, effect) => { rumbles.push([type, effect]); return Promise.resolve('complete'); }}
                                  : null,
      });
      window.press = (index, button, down) => {
        pads[index].buttons[button] = {pressed: down, touched: down, value: down ? 1 : 0};
      };
    });
    await framesShown(page, 2);
    const act = (f, ...args) => () => page.evaluate(f, args);
    await expectLines(page, [
      // One pad of the standard layout and one of another, which is left out.
      [act(() => { pads[0] = makePad('Pad A', 0, 'standard', false); pads[2] = makePad('Odd', 2, '', true); }),
       ['added 1 Pad A, count 1', 'axes 1 0.00 0.00 0.00 0.00 0.00', 'hits 1 a 0']],
      // The standard layout's A, the pad's up and its guide button.
      [act(() => { press(0, 0, true); press(0, 12, true); press(0, 16, true); }),
       ['pressed 1 a, down true', 'pressed 1 guide, down true', 'pressed 1 dpup, down true', 'hits 1 a 1', 'hits 1 a 0']],
      [act(() => press(0, 0, false)), ['released 1 a']],
      // Within the dead zone (0.2) 0; beyond it, the rest over the whole range.
      [act(() => { pads[0].axes = [0.1, -0.6, 1, -1]; pads[0].buttons[7] = {pressed: true, touched: true, value: 0.6}; }),
       ['axes 1 0.00 -0.50 1.00 -1.00 0.50']],
      // A second pad takes number 2; when the first goes, the next takes 1.
      [act(() => { pads[1] = makePad('Pad B', 1, 'standard', true); }), ['added 2 Pad B, count 2']],
      [act(() => { pads[0] = null; }), ['removed 1, count 1']],
      [act(() => { pads[3] = makePad('Pad C', 3, 'standard', false); }), ['added 1 Pad C, count 2']],
      // The y button shakes a pad that can, and says so; not one that cannot.
      [act(() => press(1, 3, true)), ['pressed 2 y, down true', 'rumble 2 true']],
      [act(() => press(3, 3, true)), ['pressed 1 y, down true', 'rumble 1 false']],
    ]);
    const rumbles = await page.evaluate(() => rumbles);
    assert.deepStrictEqual(rumbles, [['dual-rumble', {startDelay: 0, duration: 100, strongMagnitude: 0.25,
                                                      weakMagnitude: 0.75}]]);
    await page.closeAll();
  },

  async 'the pointer\'s moves reach mousemoved, where to and by how much'(browser) {
    const page = await openPage(browser, 'input');
    await framesShown(page, 2);
    const box = await page.evaluate(() => {
      const r = document.getElementById('canvas').getBoundingClientRect();
      return {left: r.left, top: r.top};
    });
    await page.mouse.move(box.left + 10.5, box.top + 20.5);
    let seen = await nextLine(page, 0, (line) => line.startsWith('moved 10 20 by '));
    const from = seen;
    await page.mouse.move(box.left + 40.5, box.top + 5.5, {steps: 3});
    seen = await nextLine(page, seen, (line) => line.startsWith('moved 40 5 by '));
    // The steps between add up to the whole move.
    let dx = 0, dy = 0;
    for (const line of page.consoleLines.slice(from, seen)) {
      const m = /^moved -?\d+ -?\d+ by (-?\d+) (-?\d+)$/.exec(line);
      if (m) { dx += Number(m[1]); dy += Number(m[2]); }
    }
    assert.deepStrictEqual([dx, dy], [30, -15]);
    await page.closeAll();
  },

  async 'a hidden pointer is none over the canvas'(browser) {
    const page = await openPage(browser, 'input');
    await framesShown(page, 2);
    const cursor = () => page.evaluate(() => getComputedStyle(document.getElementById('canvas')).cursor);
    assert.strictEqual(await cursor(), 'auto');
    let seen = 0;
    await page.keyboard.press('F4');
    seen = await nextLine(page, seen, 'pointer false');
    assert.strictEqual(await cursor(), 'none');
    await page.keyboard.press('F4');
    seen = await nextLine(page, seen, 'pointer true');
    assert.strictEqual(await cursor(), 'auto');
    await page.closeAll();
  },

  async 'typed text comes only while text input is on, and the focus follows the page'(browser) {
    const page = await openPage(browser, 'input');
    await framesShown(page, 2);
    const session = await page.context().newCDPSession(page);
    await expectLines(page, [
      [null, ['HasFocus true']],
      // Typed while off: nothing.
      [async () => { await page.keyboard.type('no'); await page.keyboard.press('F2'); }, ['text on']],
      // Each key's character; Enter none; a click on the canvas keeps the
      // keyboard where the text goes; an input method's text once composed.
      [async () => {
        await page.keyboard.type('h! ');
        await page.keyboard.press('Enter');
        await page.click('#canvas');
        await page.keyboard.insertText('é');
        await session.send('Input.imeSetComposition', {text: 'にほ', selectionStart: 2, selectionEnd: 2});
        await session.send('Input.insertText', {text: '日本'});
      }, ['textinput h', 'textinput !', 'textinput  ', 'textinput é', 'textinput 日本']],
      [() => page.keyboard.press('F3'), ['text off']],
      [async () => { await page.keyboard.type('x'); await page.keyboard.press('F2'); }, ['text on']],
      [() => page.keyboard.type('y'), ['textinput y']],
      [() => page.evaluate(() => window.dispatchEvent(new Event('blur'))), ['focus false', 'HasFocus false']],
      [() => page.evaluate(() => window.dispatchEvent(new Event('focus'))), ['focus true', 'HasFocus true']],
    ]);
    const lines = page.consoleLines;
    const text = lines.filter((line) => line.startsWith('typed ')).map((line) => line.slice(6)).join('');
    assert.strictEqual(text, 'h! é日本y', `TypedText gave ${text}`);
    assert.ok(!lines.some((line) => /^textinput ([nox]|にほ|\n)$/.test(line)), `text came that was not typed: ${lines.join(' | ')}`);
    await page.closeAll();
  },

  async 'a sound and music played in the page come out of its sound device sample for sample'(browser) {
    const page = await openPage(browser, 'sound');
    await tapAudio(page);
    for (const [key, name] of [['Space', 'effect'], ['m', 'tune'], ['Space', 'effect']]) {
      await hearSound(page, key, name, gameSound(name));
    }
    assert.ok(page.consoleLines.includes('sound available: true'), page.consoleLines.join(' | '));
    await page.closeAll();
  },

  async 'WAV, FLAC, Ogg Vorbis, Opus and AIFF files play in the page as the desktop decodes and mixes them'(browser) {
    const page = await openPage(browser, 'formats');
    await tapAudio(page);
    // Lossless files exactly; the lossy ones within rounding of the
    // desktop's decoders, built with other compilers and instructions.
    for (const [key, name, tolerance] of [['1', 'tone.wav', 0], ['2', 'tone.flac', 0], ['3', 'tone.ogg', 1e-6],
                                          ['4', 'tone.opus', 1e-6], ['5', 'tone.aiff', 0]]) {
      assert.ok(page.consoleLines.includes(`${name} loaded`), page.consoleLines.join(' | '));
      await hearSound(page, key, name, desktopSound(name), tolerance);
    }
    // Volume, pan, pitch and looping as the desktop's mixer renders them.
    await hearSound(page, '0', 'the WAV turned down, panned, pitched, looping', desktopSound('mixed'), 0, true);
    // A sound file the page does not read is refused with its reason.
    for (const [name, why] of [['tone.au', 'not a sound file this toolkit reads'],
                               ['tone-gsm.wav', 'the sound\'s encoding is not one this toolkit reads']]) {
      assert.ok(page.consoleLines.some((line) => line.startsWith(`${name} failed: `) && line.includes(why)),
                page.consoleLines.join(' | '));
    }
    await page.closeAll();
  },

  async 'the sound example plays its music, pauses it at M and jumps at Space'(browser) {
    const page = await openPage(browser, 'sound_example');
    await page.waitForFunction(() => window.Module && Module.audioNode, null, {timeout: kLimit});
    // Counts the buffers the page puts out, loud (any sample not zero) or silent.
    await page.evaluate(() => {
      window.buffers = {loud: 0, silent: 0};
      Module.audioTap = (left, right) => {
        const loud = left.some((v) => v !== 0) || right.some((v) => v !== 0);
        loud ? ++buffers.loud : ++buffers.silent;
      };
    });
    const after = async (key, kind) => {
      const before = await page.evaluate(() => ({...buffers}));
      if (key) await page.keyboard.press(key);
      await page.waitForFunction(([k, n]) => buffers[k] >= n, [kind, before[kind] + 4], {timeout: kLimit});
    };
    await after(null, 'loud'); // the music, from its FLAC file streamed in the page
    await after('m', 'silent');
    await after('Space', 'loud');
    assert.ok(!page.consoleLines.some((line) => line.startsWith('page error')), page.consoleLines.join(' | '));
    // Quitting stops the music with the game.
    page.on('dialog', (dialog) => dialog.accept());
    await page.keyboard.press('Escape');
    await page.waitForSelector('#message', {timeout: kLimit});
    assert.ok(await page.evaluate(() => Module.audioNode === undefined), 'the page\'s audio is closed');
    await page.closeAll();
  },

  async 'sound held suspended, as before a gesture, starts at the next key'(browser) {
    const page = await openPage(browser, 'sound');
    await tapAudio(page);
    // Headless chromium plays without a gesture whatever the policy; a
    // suspended context is what the page gets where a gesture is wanted.
    await page.evaluate(() => Module.audioContext.suspend());
    assert.strictEqual(await page.evaluate(() => Module.audioContext.state), 'suspended');
    await hearSound(page, 'Space', 'effect', gameSound('effect'));
    assert.strictEqual(await page.evaluate(() => Module.audioContext.state), 'running');
    await page.closeAll();
  },

  async 'F5 and clicks beside the canvas are the page\'s, the keys it would scroll with the game\'s'(browser) {
    const page = await openPage(browser, 'input');
    await framesShown(page, 2);
    // Whether the page's own handling of each key was held back.
    const held = await page.evaluate(() => [['F5', 116], ['ArrowDown', 40], [' ', 32], ['a', 65]].map(([key, keyCode]) => {
      const event = new KeyboardEvent('keydown', {key, keyCode, cancelable: true});
      window.dispatchEvent(event);
      return [key, event.defaultPrevented];
    }));
    assert.deepStrictEqual(held, [['F5', false], ['ArrowDown', true], [' ', true], ['a', false]]);
    // A click beside a canvas that keeps its size is the page's; one on it the game's.
    await page.mouse.click(5, 5);
    const rect = await page.evaluate(() => document.getElementById('canvas').getBoundingClientRect().toJSON());
    await page.mouse.click(rect.left + 30, rect.top + 20);
    const first = await nextLine(page, 0, (line) => line.startsWith('mouse '));
    assert.strictEqual(page.consoleLines[first - 1], 'mouse 30 20 1');
    await page.closeAll();
  },

  async 'a resizable canvas follows the page, scaled as the window options say'(browser) {
    const page = await openPage(browser, 'window');
    await framesShown(page, 2);
    // The canvas's pixels, its size in the page and its scaling.
    const box = `(() => {
      const canvas = document.getElementById('canvas');
      const rect = canvas.getBoundingClientRect();
      return JSON.stringify([canvas.width, canvas.height, rect.width, rect.height, canvas.style.imageRendering]);
    })()`;
    // The page's pixel (x, y) of the canvas: a click there is at that frame pixel.
    const click = async (x, y) => {
      const rect = await page.evaluate(() => document.getElementById('canvas').getBoundingClientRect().toJSON());
      await page.mouse.click(rect.left + x, rect.top + y);
    };
    // For each: the page's size or a key, the sizes it makes the game say
    // (none where they stay), the canvas's box, and where a click at the
    // canvas's page pixel (101, 41) lands in the frame.
    const steps = [
      [{width: 500, height: 400}, 'frame 160 120 window 500 400 drawable 500 400 full false',
       [160, 120, 480, 360, 'pixelated'], [33, 13]],
      [{width: 700, height: 300}, 'frame 160 120 window 700 300 drawable 700 300 full false',
       [160, 120, 320, 240, 'pixelated'], [50, 20]],
      ['Digit1', null, [160, 120, 400, 300, ''], [40, 16]],
      ['Digit2', 'frame 700 300 window 700 300 drawable 700 300 full false', [700, 300, 700, 300, ''], [101, 41]],
      ['Digit3', 'frame 160 120 window 700 300 drawable 700 300 full false', [160, 120, 320, 240, 'pixelated'],
       [50, 20]],
    ];
    let seen = 0;
    for (const [change, sizes, expected, [x, y]] of steps) {
      if (typeof change == 'string') {
        await page.keyboard.press(change);
      } else {
        await page.setViewportSize(change);
        seen = await nextLine(page, seen, `resize ${change.width} ${change.height}`);
      }
      if (sizes) seen = await nextLine(page, seen, sizes);
      const wanted = JSON.stringify(JSON.stringify(expected));
      try {
        await page.waitForFunction(`${box} == ${wanted}`, undefined, {timeout: kLimit});
      } catch (error) {
        throw new Error(`after ${JSON.stringify(change)} the canvas is ${await page.evaluate(box)}, not ${wanted}`);
      }
      await click(101, 41);
      seen = await nextLine(page, seen, `mouse ${x} ${y} 1 at ${x} ${y}`);
    }
    // A press on the bars beside the frame is outside it, as on the desktop:
    // (-100, 100) from the canvas is (-50, 50) in the frame at twice its size.
    await click(-100, 100);
    seen = await nextLine(page, seen, 'mouse -50 50 1 at -50 50');
    // The bars beside the frame are the game's clear colour.
    assert.strictEqual(await page.evaluate(() => getComputedStyle(document.body).backgroundColor), 'rgb(0, 0, 80)');
    // Full screen on a key press, and back.
    await page.keyboard.press('KeyF');
    seen = await nextLine(page, seen, (line) => line.startsWith('frame ') && line.endsWith('full true'));
    assert.ok(await page.evaluate(() => document.fullscreenElement !== null), 'the page is in full screen');
    await page.keyboard.press('KeyF');
    seen = await nextLine(page, seen, (line) => line.startsWith('frame ') && line.endsWith('full false'));
    await page.closeAll();
  },

  async 'full screen asked for at the start comes with the player\'s first key'(browser) {
    // The page refuses full screen, as a browser does when no key or button
    // was pressed just before, until the test lets it.
    const page = await openPage(browser, 'full_screen', () => {
      const grant = Element.prototype.requestFullscreen;
      window.refusing = true;
      Element.prototype.requestFullscreen = function() {
        if (!window.refusing) return grant.call(this);
        return Promise.reject(new TypeError('not after a gesture'));
      };
    });
    await framesShown(page, 2);
    // Whether the page asks at the start at all depends on the browser's
    // own idea of a recent gesture (navigator.userActivation), which differs
    // between chromium's builds and set-ups; what holds is that the page is
    // not in full screen until the player's first key.
    let seen = await nextLine(page, 0, 'full false');
    await page.evaluate(() => { window.refusing = false; });
    await page.keyboard.press('Space');
    seen = await nextLine(page, seen, 'full true');
    assert.ok(await page.evaluate(() => document.fullscreenElement !== null && !Module.stopWaitingForGesture),
              'in full screen, and no longer waiting for a key');
    await page.closeAll();
  },
};

// A browser of its own, without WebGL 2.
async function withoutWebGl2() {
  const browser = await chromium.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    args: ['--disable-webgl2', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'],
    timeout: kLimit,
  });
  try {
    const page = await openPage(browser, 'lawyer');
    const message = await page.waitForSelector('#message', {timeout: kLimit});
    assert.match(await message.textContent(), /needs WebGL 2/);
    assert.strictEqual(await page.$('#canvas'), null, 'the canvas gave way to the message');
    await page.closeAll();
  } finally {
    await browser.close();
  }
}

async function report(name, run) {
  try {
    await run();
    console.log(`passed: ${name}`);
    return true;
  } catch (error) {
    console.log(`FAILED: ${name}\n  ${error.message}`);
    return false;
  }
}

(async () => {
  const browser = await chromium.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--autoplay-policy=no-user-gesture-required'],
    timeout: kLimit,
  });
  let passed = 0, failed = 0;
  for (const [name, run] of Object.entries(cases)) {
    if (name.includes(only)) (await report(name, () => run(browser))) ? ++passed : ++failed;
  }
  await browser.close();
  const name = 'a browser without WebGL 2 shows a message in the page';
  if (name.includes(only)) (await report(name, withoutWebGl2)) ? ++passed : ++failed;
  console.log(`${passed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
})();
