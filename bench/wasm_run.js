// Timed runs of one workload through a WebAssembly build, for bench/wasm.
//
//   node --expose-gc bench/wasm_run.js MODULE.js FOLDER RUNS
//
// FOLDER holds the workload's input and the files it reads. The wasm is
// compiled once, as the page does; each run instantiates a fresh module and
// is timed from instantiation to exit. Prints one JSON line: the times in
// seconds, the exit status and the output of the last run (in latin-1).
'use strict';
const fs = require('fs');
const path = require('path');
const {runModule} = require('../web/runner.js');

async function main() {
  const [modulePath, folder, runsText] = process.argv.slice(2);
  const factory = require(path.resolve(modulePath));
  const text = fs.readFileSync(path.resolve(modulePath), 'latin1');
  const b64 = /data:application\/octet-stream;base64,([A-Za-z0-9+/=]+)/.exec(text)[1];
  const wasmModule = await WebAssembly.compile(Buffer.from(b64, 'base64'));
  const files = {};
  for (const name of fs.readdirSync(folder)) {
    const p = path.join(folder, name);
    if (name !== 'input' && !name.startsWith('output') && fs.statSync(p).isFile()) {
      files[name] = new Uint8Array(fs.readFileSync(p));
    }
  }
  const inputPath = path.join(folder, 'input');
  const stdin = new Uint8Array(fs.readFileSync(inputPath));
  const times = [];
  let last = null;
  for (let i = 0; i < Number(runsText); i++) {
    // The last run's memory is collected outside the timed part, as a
    // native process's is returned at its end.
    if (global.gc) global.gc();
    const t0 = process.hrtime.bigint();
    last = await runModule(factory, {stdin, stdinFile: true, files, wasmModule});
    times.push(Number(process.hrtime.bigint() - t0) / 1e9);
  }
  process.stdout.write(JSON.stringify({
    times,
    status: last.status,
    crash: last.crash,
    output: Buffer.from(last.stdout).toString('latin1'),
  }) + '\n');
}

main();
