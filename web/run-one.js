// A WebAssembly build run from the shell, as the native program would be:
//
//   node web/run-one.js build-web/modules/eqprover.js [ARG...] < input
//
// The standard input is read whole; the files of the current folder (not its
// subfolders) are laid in the run's folder, and the files the run writes or
// changes there are written back; the exit status is the program's.
'use strict';
const fs = require('fs');
const path = require('path');
const {runModule} = require('./runner.js');

// The regular files of a folder (not its subfolders).
function readFolder(dir) {
  const files = {};
  for (const name of fs.readdirSync(dir)) {
    const p = path.join(dir, name);
    try {
      if (fs.statSync(p).isFile()) files[name] = new Uint8Array(fs.readFileSync(p));
    } catch (e) {
      // a file that cannot be read is left out, as if it were not there
    }
  }
  return files;
}

async function main() {
  const [modulePath, ...args] = process.argv.slice(2);
  if (!modulePath) {
    console.error('usage: run-one.js MODULE.js [ARG...] < input');
    process.exit(2);
  }
  const factory = require(path.resolve(modulePath));
  const before = readFolder('.');
  const r = await runModule(factory, {
    args,
    stdin: new Uint8Array(fs.readFileSync(0)),
    stdinFile: fs.fstatSync(0).isFile(),
    files: before,
    programName: path.basename(modulePath, '.js'),
  });
  fs.writeSync(1, r.stdout);
  fs.writeSync(2, r.stderr);
  for (const [rel, bytes] of Object.entries(r.files)) {
    const old = before[rel];
    if (old && Buffer.from(old).equals(Buffer.from(bytes))) continue;
    fs.mkdirSync(path.dirname(rel), {recursive: true});
    fs.writeFileSync(rel, bytes);
  }
  if (r.crash) console.error(path.basename(modulePath, '.js') + ': ' + r.crash);
  process.exitCode = r.status;
}

main();
