// The guide's picture of the page: the prover's example run, in headless
// Chromium, saved as a PNG.
//
//   node web/screenshot.js PLAYGROUND_DIR OUT.png
//
// Ends with 77 when there is no Chromium (CHROMIUM, or chromium on PATH).
'use strict';
const fs = require('fs');
const path = require('path');
const {pathToFileURL} = require('url');
const {Browser, findChromium} = require('./cdp.js');

async function main() {
  const [dir, out] = process.argv.slice(2);
  const exe = findChromium();
  if (!exe) {
    console.log('web/screenshot.js: no chromium, so no screenshot');
    process.exit(77);
  }
  const browser = new Browser(exe, {width: 1280, height: 900});
  try {
    const page = await browser.newPage(pathToFileURL(path.resolve(dir, 'index.html')).href);
    await page.select('example', 'eqprover');
    await page.runAndWait(() => page.click('run'));
    const png = await page.send('Page.captureScreenshot', {format: 'png'});
    fs.writeFileSync(out, Buffer.from(png.data, 'base64'));
  } finally {
    await browser.close();
  }
}

main().catch((e) => {
  console.error('web/screenshot.js: ' + (e && e.stack ? e.stack : e));
  process.exit(1);
});
