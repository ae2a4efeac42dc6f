// node web_bench.js PAGES: the web build's goals in Debian's chromium,
// headless, WebGL 2 on SwiftShader, every page served from 127.0.0.1.
//   first frame: the Lua Lawyer's page (PAGES/lawyer, made by scripts/web)
//     against a bare page that draws the same first frame with WebGL 2 and
//     the browser's decoder alone (bare_first_frame.html), each in a fresh
//     browser, taking turns; ms from navigation to the first frame drawn.
//     Goal: within 1.5 s, and under 2 MB of wasm + JS.
//   pictures: PAGES/sprites, the web-sprites-bench program, which draws
//     10,000 pictures a frame from Lua and from C++ in turns, timed until
//     drawn and until handed to WebGL (goal: Lua within 1.3 x C++, on
//     whole frames).
'use strict';
const fs = require('fs');
const path = require('path');
const {chromium} = require('playwright-core');
const {serve} = require('../../tests/web/page_server.js');

const pages = process.argv[2];
const kRounds = 7;
const kFirstFrameGoalMs = 1500;
const kSizeGoalBytes = 2 * 1000 * 1000;

const launch = () => chromium.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader'],
});

async function firstFrame(folder) {
  const {server, url} = await serve(folder);
  const browser = await launch();
  const page = await browser.newPage();
  await page.goto(url);
  await page.waitForFunction(() => window.Module && Module.framesShown >= 1, null, {timeout: 120000});
  const at = await page.evaluate(() => Module.firstFrameAt);
  await browser.close();
  server.close();
  return at;
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

(async () => {
  // The bare page beside the picture it draws.
  const bare = path.join(pages, 'bare');
  fs.mkdirSync(bare, {recursive: true});
  fs.copyFileSync(path.join(__dirname, 'bare_first_frame.html'), path.join(bare, 'index.html'));
  const listing = JSON.parse(fs.readFileSync(path.join(pages, 'lawyer', 'files.json')));
  const still = listing.find((file) => file.path.endsWith('/Face Down.png'));
  const data = fs.readFileSync(path.join(pages, 'lawyer', 'files.data'));
  fs.writeFileSync(path.join(bare, 'Face Down.png'), data.subarray(still.offset, still.offset + still.size));

  const toolkit = [], bareTimes = [];
  for (let round = 0; round < kRounds; ++round) {
    toolkit.push(await firstFrame(path.join(pages, 'lawyer')));
    bareTimes.push(await firstFrame(bare));
  }
  const size = ['play.wasm', 'play.js'].reduce((sum, f) => sum + fs.statSync(path.join(pages, 'lawyer', f)).size, 0);
  const ours = median(toolkit), theirs = median(bareTimes);
  console.log(`first frame after navigation, median of ${kRounds} fresh browsers: ` +
              `Lua Lawyer ${ours.toFixed(0)} ms, bare WebGL 2 page ${theirs.toFixed(0)} ms (${(ours / theirs).toFixed(2)} x)`);
  console.log(`goal first frame within ${kFirstFrameGoalMs} ms: ${ours <= kFirstFrameGoalMs ? 'holds' : 'missed'}`);
  console.log(`wasm + JS: ${(size / 1e6).toFixed(2)} MB; goal under ${kSizeGoalBytes / 1e6} MB: ` +
              `${size < kSizeGoalBytes ? 'holds' : 'missed'}`);

  // Pictures a frame: the program prints its own table and verdict.
  const {server, url} = await serve(path.join(pages, 'sprites'));
  const browser = await launch();
  const page = await browser.newPage();
  const done = new Promise((resolve) => page.on('console', (message) => {
    console.log(message.text());
    if (message.text().startsWith('goal ')) resolve();
  }));
  await page.goto(url);
  await Promise.race([done, new Promise((resolve) => setTimeout(resolve, 600000))]);
  server.close();
  // The program has ended; the browser may keep its page to the last.
  process.exit(0);
})();
