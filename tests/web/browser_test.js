// The web build in Debian's chromium, headless, with WebGL 2 on SwiftShader:
// node browser_test.js PAGES, where PAGES holds the pages scripts/web made
// (lawyer, blend_modes, text_line, broken, shapes). Every wait is for the event
// itself, with a generous limit; each case reports, and the exit status is
// non-zero when any failed.
'use strict';
const assert = require('assert');
const path = require('path');
const {chromium} = require('playwright-core');
const {serve} = require('./page_server.js');

const pages = process.argv[2];
const kLimit = 120000; // ms: a loaded machine starts a page slowly, never this slowly

async function openPage(browser, name) {
  const {server, url} = await serve(path.join(pages, name));
  const page = await browser.newPage();
  const console = [];
  page.on('console', (message) => console.push(message.text()));
  page.on('pageerror', (error) => console.push('page error: ' + error.message));
  await page.goto(url);
  page.consoleLines = console;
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
    ];
    for (const [what, x, y, colour] of expected) near(pixel(shot, x, y), colour, 1, `${what} (${x}, ${y})`);
    await page.closeAll();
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

(async () => {
  const browser = await chromium.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader'],
    timeout: kLimit,
  });
  let failed = 0;
  for (const [name, run] of Object.entries(cases)) {
    try {
      await run(browser);
      console.log(`passed: ${name}`);
    } catch (error) {
      ++failed;
      console.log(`FAILED: ${name}\n  ${error.message}`);
    }
  }
  await browser.close();
  const name = 'a browser without WebGL 2 shows a message in the page';
  try {
    await withoutWebGl2();
    console.log(`passed: ${name}`);
  } catch (error) {
    ++failed;
    console.log(`FAILED: ${name}\n  ${error.message}`);
  }
  console.log(`${Object.keys(cases).length + 1 - failed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
})();
