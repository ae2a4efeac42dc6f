// node screenshot.js PAGE FILE.png: the page that scripts/web made, in
// headless chromium, once the game has shown a few frames (the Lawyer's
// page with the down-right keys held a moment, as the desktop screenshot).
'use strict';
const {chromium} = require('playwright-core');
const {serve} = require('./page_server.js');

(async () => {
  const [folder, file] = process.argv.slice(2);
  const {server, url} = await serve(folder);
  const browser = await chromium.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader'],
  });
  const page = await browser.newPage({viewport: {width: 800, height: 600}});
  await page.goto(url);
  const frames = (n) => page.waitForFunction((k) => window.Module && Module.framesShown >= k, n, {timeout: 120000});
  await frames(2);
  await page.keyboard.down('ArrowDown');
  await page.keyboard.down('ArrowRight');
  const shown = await page.evaluate(() => Module.framesShown);
  await frames(shown + 15);
  await page.keyboard.up('ArrowRight');
  await page.keyboard.up('ArrowDown');
  await page.screenshot({path: file});
  await browser.close();
  server.close();
})();
