// Run of one program module: standard input given whole, standard output and
// standard error as bytes, files in a folder of their own.
//
// Shared by the page's worker and the node tests. A run instantiates a fresh
// module from the factory (an Emscripten MODULARIZE function), so every
// table starts as at a program start; exit() ends the run with its status.
'use strict';

(function(root) {
const SESSION_DIR = '/session';
// The WebAssembly C library's numbers for them.
const ENOENT = 44;
const ENOSPC = 51;
// Open flags that write: O_WRONLY, O_RDWR, O_CREAT, O_TRUNC, O_APPEND.
const WRITE_FLAGS = 3 | 0o100 | 0o1000 | 0o2000;
// What the page is told at most this often, or when this much is waiting.
const FLUSH_MS = 20;
const FLUSH_BYTES = 64 * 1024;

// Thrown out of a write when the run has written more than its limit; it
// unwinds the program (it is not an errno, so no C code sees it).
class OutputLimit extends Error {}

// Folder contents as {relative path: Uint8Array}.
function readTree(FS, dir, prefix, into) {
  for (const name of FS.readdir(dir)) {
    if (name === '.' || name === '..') continue;
    const path = dir + '/' + name;
    const stat = FS.stat(path);
    if (FS.isDir(stat.mode)) {
      readTree(FS, path, prefix + name + '/', into);
    } else if (FS.isFile(stat.mode)) {
      into[prefix + name] = FS.readFile(path);
    }
  }
  return into;
}

function writeTree(FS, dir, files) {
  for (const rel of Object.keys(files).sort()) {
    const parts = rel.split('/').filter((p) => p !== '' && p !== '.' && p !== '..');
    if (parts.length === 0) continue;
    let path = dir;
    for (const p of parts.slice(0, -1)) {
      path += '/' + p;
      if (!FS.analyzePath(path).exists) FS.mkdir(path);
    }
    FS.writeFile(path + '/' + parts[parts.length - 1], files[rel]);
  }
}

// An absolute path with "." and ".." taken away, as the file system
// resolves it (no links are ever made in the run's folder).
function absolute(FS, path) {
  const parts = [];
  for (const p of (path.startsWith('/') ? path : FS.cwd() + '/' + path).split('/')) {
    if (p === '' || p === '.') continue;
    if (p === '..')
      parts.pop();
    else
      parts.push(p);
  }
  return '/' + parts.join('/');
}

// The path of a file of the run's folder relative to it, or null when the
// path is elsewhere.
function inSession(abs) {
  return abs.startsWith(SESSION_DIR + '/') ? abs.slice(SESSION_DIR.length + 1) : null;
}

// Growing byte buffer.
class Sink {
  constructor() {
    this.bytes = new Uint8Array(4096);
    this.length = 0;
  }
  push(src) {
    if (this.length + src.length > this.bytes.length) {
      let size = this.bytes.length * 2;
      while (size < this.length + src.length) size *= 2;
      const grown = new Uint8Array(size);
      grown.set(this.bytes.subarray(0, this.length));
      this.bytes = grown;
    }
    this.bytes.set(src, this.length);
    this.length += src.length;
  }
  take() { return this.bytes.slice(0, this.length); }
}

// The file system made to behave as the run's world: the folder of the run
// is the only place that can be written (anything else fails as a write
// into a folder that does not exist would, /dev aside), every byte written
// to a file counts against the limit, and each change to a file of the
// folder is noted for the page.
function confine(FS, count, changed) {
  const outside = (path) => {
    const abs = absolute(FS, path);
    return inSession(abs) === null && !abs.startsWith('/dev/');
  };
  const refuse = () => {
    throw new FS.ErrnoError(ENOENT);
  };
  const wrap = (name, before, after) => {
    const original = FS[name];
    FS[name] = function(...args) {
      if (before) before(...args);
      const r = original.apply(FS, args);
      if (after) after(...args);
      return r;
    };
  };
  wrap('open', (path, flags) => {
    const f = typeof flags === 'string' ? FS.modeStringToFlags(flags) : flags;
    if (typeof path === 'string' && (f & WRITE_FLAGS) && outside(path)) refuse();
  });
  wrap('write', (stream, buffer, offset, length) => {
    if (FS.isFile(stream.node.mode)) count(length);
  });
  wrap('close', (stream) => {
    if (FS.isFile(stream.node.mode) && (stream.flags & 3)) changed(stream.path);
  });
  wrap(
      'rename',
      (from, to) => {
        if (outside(from) || outside(to)) refuse();
      },
      (from, to) => {
        changed(absolute(FS, from));
        changed(absolute(FS, to));
      });
  wrap('unlink', (path) => {
    if (outside(path)) refuse();
  }, (path) => changed(absolute(FS, path)));
  wrap(
      'truncate',
      (path) => {
        if (typeof path === 'string' && outside(path)) refuse();
      },
      (path) => {
        if (typeof path === 'string') changed(absolute(FS, path));
      });
  for (const name of ['mkdir', 'rmdir']) {
    wrap(name, (path) => {
      if (outside(path)) refuse();
    });
  }
  wrap('symlink', (target, path) => {
    if (outside(path)) refuse();
  });
}

// An instance made ready for one run, before the run is known: the module
// instantiated and its runtime started (its static constructors run, as at
// a program start), the standard devices in place. The run it is given
// later fills in ctx.
//   wasmModule  a compiled WebAssembly.Module to instantiate (else the
//               factory decodes its embedded one)
//   programName argv[0]
async function prepareModule(factory, options = {}) {
  const ctx = {
    status: null,
    FS: null,
    read: () => 0,
    stdout: () => 0,
    stderr: () => 0,
    used: false,
  };
  const moduleOptions = {
    noInitialRun: true,
    thisProgram: options.programName || 'program',
    quit(code, toThrow) { throw toThrow; },
    onExit(code) { ctx.status = code; },
    print() {},
    printErr() {},
    preRun: [
      function(Module) {
        const FS = Module.FS;
        ctx.FS = FS;
        FS.init(() => null, () => {}, () => {});
        // Bulk reads and writes instead of the one byte a call of the
        // default devices; set on the devices, since dup() reopens them.
        const device = (p) => FS.getDevice(FS.lookupPath(p).node.rdev);
        device('/dev/stdin').stream_ops.read = (...a) => ctx.read(...a);
        device('/dev/stdout').stream_ops.write = (...a) => ctx.stdout(...a);
        device('/dev/stderr').stream_ops.write = (...a) => ctx.stderr(...a);
        // A device that is always full, for the reports of a failed write.
        const full = FS.makedev(1, 7);
        FS.registerDevice(full, {
          read(s, buffer, offset, length) {
            buffer.fill(0, offset, offset + length);
            return length;
          },
          write() { throw new FS.ErrnoError(ENOSPC); },
        });
        FS.mkdev('/dev/full', 0o666, full);
      },
    ],
  };
  if (options.wasmModule) {
    moduleOptions.instantiateWasm = (imports, done) => {
      WebAssembly.instantiate(options.wasmModule, imports).then((instance) => done(instance));
      return {};
    };
  }
  const Module = await factory(moduleOptions);
  return {Module, ctx};
}

// options:
//   args        command-line arguments (strings)
//   stdin       Uint8Array, the whole standard input
//   stdinFile   true: standard input is a regular file that can be
//               positioned, false: a pipe, read a line at a time as a
//               terminal gives it
//   files       {relative path: Uint8Array}, laid in the run's folder
//   combined    true: standard error goes into the standard output
//   limit       the most bytes the run may write (output and files
//               together) before it is stopped
//   onEvents    called with a list of what happened since the last call,
//               in order: {stream: 'stdout' or 'stderr', bytes} for output,
//               {file: relative path, bytes} for a file of the folder
//               written, renamed or removed (bytes null: it is gone). It is
//               called before each read of the standard input, when output
//               has waited long enough or grown large enough, and at the
//               end, so that whoever stops a run has what was written
//               until then. With onEvents the result holds no output.
// Runs the program once in an instance of prepareModule (each instance
// serves one run) and returns {status, stdout, stderr, files, stopped,
// crash}: status is the exit status, stopped says the limit was reached,
// crash holds the message of a run that trapped (status then 134, as an
// abort would).
function runPrepared(prepared, options) {
  const opt = Object.assign(
      {
        args: [],
        stdin: new Uint8Array(0),
        stdinFile: false,
        files: {},
        combined: false,
        limit: Infinity,
        onEvents: null,
      },
      options);
  const {Module, ctx} = prepared;
  if (ctx.used) throw new Error('an instance serves one run');
  ctx.used = true;
  const FS = ctx.FS;
  const keep = !opt.onEvents;
  const out = new Sink();
  const err = opt.combined ? out : new Sink();
  let written = 0;

  // What the page has not been told yet.
  let events = [];
  let waiting = 0;
  let lastFlush = Date.now();
  const changedFiles = new Set();
  function flush() {
    if (!opt.onEvents) return;
    for (const abs of changedFiles) {
      const rel = inSession(abs);
      if (rel === null) continue;
      const found = FS.analyzePath(abs);
      const isFile = found.exists && FS.isFile(found.object.mode);
      events.push({file: rel, bytes: isFile ? FS.readFile(abs) : null});
    }
    changedFiles.clear();
    for (const e of events) {
      if (e.sink) {
        e.bytes = e.sink.take();
        delete e.sink;
      }
    }
    if (events.length) opt.onEvents(events);
    events = [];
    waiting = 0;
    lastFlush = Date.now();
  }
  function note(stream, bytes) {
    if (!opt.onEvents || bytes.length === 0) return;
    const last = events[events.length - 1];
    if (last && last.stream === stream) {
      last.sink.push(bytes);
    } else {
      const sink = new Sink();
      sink.push(bytes);
      events.push({stream, sink});
    }
    waiting += bytes.length;
    if (waiting >= FLUSH_BYTES || Date.now() - lastFlush >= FLUSH_MS) flush();
  }
  function count(length) {
    if (written + length > opt.limit) {
      written = opt.limit;
      throw new OutputLimit('output limit reached');
    }
    written += length;
  }

  function sinkWrite(sink, stream) {
    return (s, buffer, offset, length) => {
      let bytes = new Uint8Array(buffer.buffer, buffer.byteOffset + offset, length);
      const over = written + length > opt.limit;
      if (over) bytes = bytes.subarray(0, Math.max(0, opt.limit - written));
      if (keep) sink.push(bytes);
      note(stream, bytes);
      if (over) count(length);
      written += length;
      return length;
    };
  }

  // The input comes a line at a time, as from a terminal: the program asks
  // for more after each line, which is when the page hears what the line
  // did.
  let pos = 0;
  const input = opt.stdin;
  ctx.read = (s, buffer, offset, length) => {
    flush();
    let n = Math.min(length, input.length - pos);
    const eol = input.subarray(pos, pos + n).indexOf(10);
    if (eol >= 0) n = eol + 1;
    buffer.set(input.subarray(pos, pos + n), offset);
    pos += n;
    return n;
  };
  ctx.stdout = sinkWrite(out, 'stdout');
  ctx.stderr = sinkWrite(err, opt.combined ? 'stdout' : 'stderr');
  if (opt.stdinFile) {
    // A regular file as descriptor 0, outside the session folder.
    FS.writeFile('/tmp/.stdin', input);
    FS.close(FS.streams[0]);
    const s = FS.open('/tmp/.stdin', 'r');
    if (s.fd !== 0) throw new Error('standard input is not descriptor 0');
  }
  FS.mkdir(SESSION_DIR);
  writeTree(FS, SESSION_DIR, opt.files);
  FS.chdir(SESSION_DIR);
  confine(FS, count, (abs) => changedFiles.add(abs));

  let stopped = false;
  let crash = null;
  let status = null;
  try {
    const ret = Module.callMain(opt.args.slice());
    status = ctx.status === null ? ret : ctx.status;
  } catch (e) {
    if (e instanceof OutputLimit) {
      stopped = true;
    } else if (e && e.name === 'ExitStatus') {
      status = e.status;
    } else {
      crash = String(e && e.message ? e.message : e);
      status = 134;
    }
  }
  let files = {};
  try {
    files = readTree(FS, SESSION_DIR, '', {});
  } catch (e) {
    files = {};
  }
  changedFiles.clear();  // the result has the folder whole
  flush();
  return {
    status,
    stdout: keep ? out.take() : new Uint8Array(0),
    stderr: keep && !opt.combined ? err.take() : new Uint8Array(0),
    files,
    stopped,
    crash
  };
}

// One run in a fresh instance: prepareModule's options and runPrepared's.
async function runModule(factory, options) {
  return runPrepared(await prepareModule(factory, options), options);
}

const api = {
  prepareModule,
  runPrepared,
  runModule,
  OutputLimit
};
if (typeof module === 'object' && module.exports) {
  module.exports = api;
} else {
  root.clwRunner = api;
}
})(typeof self !== 'undefined' ? self : this);
