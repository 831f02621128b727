// Timed runs of the page's examples in headless Chromium, for bench/wasm.
//
//   node bench/wasm_page.js PLAYGROUND_DIR RUNS
//
// Opens the page from its file, and for each example with an expected
// output chooses it and presses Run RUNS times. Each run is timed by the
// page from the press of Run to its result on screen (data-ms). Prints one
// JSON line: {example: {program, args, times: [ms...], same}}, same saying
// whether the last run printed the expected output. Ends with 77 when
// there is no Chromium.
'use strict';
const path = require('path');
const {pathToFileURL} = require('url');
const {Browser, findChromium} = require('../web/cdp.js');

async function main() {
  const [dir, runsText] = process.argv.slice(2);
  const exe = findChromium();
  if (!exe) {
    console.log('{}');
    process.exit(77);
  }
  const browser = new Browser(exe);
  const result = {};
  try {
    const page = await browser.newPage(pathToFileURL(path.resolve(dir, 'index.html')).href);
    // Every program's worker is made ready when the page is idle.
    await new Promise((r) => setTimeout(r, 1500));
    for (const ex of await page.eval('clwExamples')) {
      if (!ex.output) continue;
      await page.select('example', ex.name);
      const times = [];
      let r;
      for (let i = 0; i < Number(runsText); i++) {
        r = await page.runAndWait(() => page.click('run'));
        times.push(r.ms);
      }
      result[ex.name] = {program: ex.program, args: ex.args, times, same: r.stdout === ex.output};
    }
  } finally {
    await browser.close();
  }
  process.stdout.write(JSON.stringify(result) + '\n');
}

main().catch((e) => {
  console.error('bench/wasm_page.js: ' + (e && e.stack ? e.stack : e));
  process.exit(1);
});
