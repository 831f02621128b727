// The transcript cases run through the WebAssembly builds in node, compared
// byte for byte with the same expected files as the native suite.
//
// Usage: node tests/web/transcripts.js MODULES_DIR CASES.json [FILTER]
//
// CASES.json is `ctest --show-only=json-v1` of a configured native build: its
// transcript.* tests name the program and the case folder, so both suites
// run the same cases. tests/web/skip lists the cases that need a file system
// the browser's in-memory one cannot be (one line: case folder relative to
// the top of the tree, a blank, the reason). FILTER keeps the test names
// that contain it.
//
// Each case runs in a worker thread, four at a time, and is ended after a
// minute, as the native runner ends a hung program.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const {Worker, isMainThread, parentPort, workerData} = require('worker_threads');

const TOP = path.resolve(__dirname, '..', '..');
const TIMEOUT_MS = 60000;
const NUL_SIGN = Buffer.from('\u2400');
const RUN_INPUTS = ['input', 'args', 'status'];
const RUN_STREAMS = ['output', 'stderr', 'combined'];

// The masks of the native runner, applied to what the program writes.
const TRACE_RE = /tr [^ \t\n\r\f\v()]+\(\d+\) /g;
const MAP_RE = /^ *[0-9A-F]+(?= [^ \t\n\r\f\v]+(?=\n|(?![\s\S])))/gm;

function mask(buf, isMap) {
  let s = buf.toString('latin1').replace(TRACE_RE, 'tr @(@) ');
  if (isMap) s = s.replace(MAP_RE, '####');
  return Buffer.from(s, 'latin1');
}

function find(dir, base) {
  for (const name of [base, base + '.bin']) {
    const p = path.join(dir, name);
    if (fs.existsSync(p)) return p;
  }
  return null;
}

function loadExpected(p) {
  const data = fs.readFileSync(p);
  if (p.endsWith('.bin')) return data;
  const parts = [];
  let start = 0;
  for (let i = data.indexOf(NUL_SIGN); i >= 0; i = data.indexOf(NUL_SIGN, start)) {
    parts.push(data.subarray(start, i), Buffer.from([0]));
    start = i + NUL_SIGN.length;
  }
  parts.push(data.subarray(start));
  return Buffer.concat(parts);
}

function hasRun(dir, prefix) {
  return RUN_INPUTS.some((b) => fs.existsSync(path.join(dir, prefix + b))) ||
      RUN_STREAMS.some((b) => find(dir, prefix + b));
}

function runsOf(dir) {
  if (hasRun(dir, '')) return [''];
  const runs = [];
  for (let n = 1; hasRun(dir, n + '.'); n++) runs.push(n + '.');
  return runs;
}

function readArgs(p) {
  if (!fs.existsSync(p)) return [];
  const lines = fs.readFileSync(p, 'utf8').split('\n');
  if (lines[lines.length - 1] === '') lines.pop();
  return lines;
}

function readTree(dir, prefix, into) {
  for (const name of fs.readdirSync(dir).sort()) {
    const p = path.join(dir, name);
    const st = fs.lstatSync(p);
    if (st.isDirectory())
      readTree(p, prefix + name + '/', into);
    else
      into[prefix + name] = new Uint8Array(fs.readFileSync(p));
  }
  return into;
}

function visible(buf) { return buf.toString('utf8').split('\0').join('\u2400'); }

// A short report of the first differing line.
function difference(what, expected, actual) {
  const e = visible(expected).split('\n');
  const a = visible(actual).split('\n');
  let i = 0;
  while (i < e.length && i < a.length && e[i] === a[i]) i++;
  return `${what} differs at line ${i + 1}:\n  expected: ${JSON.stringify(e[i])}\n` +
      `  actual:   ${JSON.stringify(a[i])}\n`;
}

// Runs one case in this thread; returns the list of failures.
async function runCase(modulesDir, program, dir) {
  const {runModule} = require(path.join(TOP, 'web', 'runner.js'));
  const factory = require(path.resolve(modulesDir, program + '.js'));
  const runs = runsOf(dir);
  if (runs.length === 0) return ['no runs in the case'];
  const stdinFile = fs.existsSync(path.join(dir, 'stdin-file'));
  const failures = [];
  let files =
      fs.existsSync(path.join(dir, 'files')) ? readTree(path.join(dir, 'files'), '', {}) : {};
  for (const prefix of runs) {
    const combined = find(dir, prefix + 'combined') !== null;
    const inp = path.join(dir, prefix + 'input');
    const r = await runModule(factory, {
      args: readArgs(path.join(dir, prefix + 'args')),
      stdin: fs.existsSync(inp) ? new Uint8Array(fs.readFileSync(inp)) : new Uint8Array(0),
      stdinFile,
      files,
      combined,
      programName: program,
    });
    files = r.files;
    const run = prefix || '1.';
    if (r.crash) failures.push(`run ${run} crashed: ${r.crash}\n`);
    const check = (base, actual) => {
      const p = find(dir, prefix + base);
      const expected = p ? loadExpected(p) : Buffer.alloc(0);
      if (!expected.equals(actual)) failures.push(difference(prefix + base, expected, actual));
    };
    if (combined) {
      check('combined', mask(Buffer.from(r.stdout)));
    } else {
      check('output', mask(Buffer.from(r.stdout)));
      check('stderr', Buffer.from(r.stderr));
    }
    const sp = path.join(dir, prefix + 'status');
    const want = fs.existsSync(sp) ? parseInt(fs.readFileSync(sp, 'utf8').trim(), 10) : 0;
    if (r.status !== want) failures.push(`run ${run} exit status ${r.status}, expected ${want}\n`);
  }
  const expectDir = path.join(dir, 'expect');
  if (fs.existsSync(expectDir) && failures.length === 0) {
    for (const name of fs.readdirSync(expectDir).sort()) {
      const rel = name.endsWith('.bin') ? name.slice(0, -4) : name;
      if (!(rel in files)) {
        failures.push(`file ${rel} was not written\n`);
        continue;
      }
      const actual = mask(Buffer.from(files[rel]), rel === 'eqp.map');
      const expected = loadExpected(path.join(expectDir, name));
      if (!expected.equals(actual)) failures.push(difference('expect/' + rel, expected, actual));
    }
  }
  return failures;
}

function loadSkips() {
  const skips = new Map();
  const p = path.join(__dirname, 'skip');
  if (!fs.existsSync(p)) return skips;
  for (const line of fs.readFileSync(p, 'utf8').split('\n')) {
    if (line.trim() === '' || line.startsWith('#')) continue;
    const sp = line.indexOf(' ');
    skips.set(sp < 0 ? line : line.slice(0, sp), sp < 0 ? '' : line.slice(sp + 1).trim());
  }
  return skips;
}

function listCases(casesJson, filter) {
  const tests = JSON.parse(fs.readFileSync(casesJson, 'utf8')).tests;
  const cases = [];
  for (const t of tests) {
    if (!t.name.startsWith('transcript.') || !t.command) continue;
    const i = t.command.findIndex((a) => a.endsWith('/transcript.py'));
    if (i < 0 || t.command.length < i + 3) continue;
    if (filter && !t.name.includes(filter)) continue;
    cases.push({name: t.name, program: path.basename(t.command[i + 1]), dir: t.command[i + 2]});
  }
  return cases;
}

async function main() {
  const [modulesDir, casesJson, filter] = process.argv.slice(2);
  if (!casesJson) {
    console.error('usage: transcripts.js MODULES_DIR CASES.json [FILTER]');
    process.exit(2);
  }
  const skips = loadSkips();
  const cases = listCases(casesJson, filter);
  let passed = 0, failed = 0, skipped = 0;
  const queue = [];
  for (const c of cases) {
    const rel = path.relative(TOP, c.dir);
    if (skips.has(rel)) {
      console.log(`skipped ${c.name}: ${skips.get(rel)}`);
      skipped++;
    } else if (!fs.existsSync(path.join(modulesDir, c.program + '.js'))) {
      // web/build makes every program the suite runs: one missing is a fault.
      console.log(`FAIL ${c.name}: no WebAssembly build of ${c.program}`);
      failed++;
    } else {
      queue.push(c);
    }
  }
  const start = Date.now();
  const slots = Math.max(1, Math.min(4, os.cpus().length));
  async function worker() {
    while (queue.length) {
      const c = queue.shift();
      const failures = await inThread(modulesDir, c);
      if (failures.length === 0) {
        passed++;
      } else {
        failed++;
        process.stdout.write(`FAIL ${c.name} (${path.relative(TOP, c.dir)})\n` + failures.join(''));
      }
    }
  }
  await Promise.all(Array.from({length: slots}, worker));
  const secs = ((Date.now() - start) / 1000).toFixed(1);
  console.log(`the web transcripts took ${secs} s`);
  console.log(`web: ${passed} passed, ${failed} failed, ${skipped} skipped`);
  process.exit(failed ? 1 : 0);
}

// One case in a thread of its own, with a deep stack as a native program has
// (the programs bound their recursion for an 8 MB stack).
function inThread(modulesDir, c) {
  return new Promise((resolve) => {
    const w = new Worker(__filename, {
      workerData: {modulesDir, program: c.program, dir: c.dir},
      resourceLimits: {stackSizeMb: 256, maxOldGenerationSizeMb: 4096},
    });
    let done = false;
    const finish = (f) => {
      if (done) return;
      done = true;
      clearTimeout(timer);
      w.terminate();
      resolve(f);
    };
    const timer = setTimeout(() => finish([`no end after ${TIMEOUT_MS / 1000} s\n`]), TIMEOUT_MS);
    w.on('message', finish);
    w.on('error', (e) => finish([`error: ${e && e.stack ? e.stack : e}\n`]));
    w.on('exit', (code) => finish([`thread ended with ${code} before the case did\n`]));
  });
}

if (isMainThread) {
  main();
} else {
  runCase(workerData.modulesDir, workerData.program, workerData.dir)
      .then((f) => parentPort.postMessage(f))
      .catch((e) => parentPort.postMessage([`error: ${e && e.stack ? e.stack : e}\n`]));
}
