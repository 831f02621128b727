// Run of one program module: standard input given whole, standard output and
// standard error collected as bytes, files in a folder of their own.
//
// Shared by the page's worker and the node tests. A run instantiates a fresh
// module from the factory (an Emscripten MODULARIZE function), so every
// table starts as at a program start; exit() ends the run with its status.
'use strict';

(function(root) {
const SESSION_DIR = '/session';
const ENOSPC = 51;  // the WebAssembly C library's number for it

// Thrown out of a write when the output passes the limit; it unwinds the
// program (it is not an errno, so no C code sees it).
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

// options:
//   args        command-line arguments (strings)
//   stdin       Uint8Array, the whole standard input
//   stdinFile   true: standard input is a regular file that can be
//               positioned, false: a pipe
//   files       {relative path: Uint8Array}, laid in the run's folder
//   combined    true: standard error goes into the standard output
//   limit       the most bytes of output before the run is stopped
//   wasmModule  a compiled WebAssembly.Module to instantiate (else the
//               factory decodes its embedded one)
//   onOutput    called with (stream, Uint8Array) as output is written
//   programName argv[0]
// Resolves to {status, stdout, stderr, files, stopped, crash}: status is
// the exit status, stopped says the limit was reached, crash holds the
// message of a run that trapped (status then 134, as an abort would).
async function runModule(factory, options) {
  const opt = Object.assign(
      {
        args: [],
        stdin: new Uint8Array(0),
        stdinFile: false,
        files: {},
        combined: false,
        limit: Infinity,
        wasmModule: null,
        onOutput: null,
        programName: 'program'
      },
      options);
  const out = new Sink();
  const err = opt.combined ? out : new Sink();
  let written = 0;
  let status = null;
  let FSref = null;

  function sinkWrite(sink, stream) {
    return (s, buffer, offset, length) => {
      const bytes = new Uint8Array(buffer.buffer, buffer.byteOffset + offset, length);
      if (written + length > opt.limit) {
        const room = Math.max(0, opt.limit - written);
        sink.push(bytes.subarray(0, room));
        if (opt.onOutput) opt.onOutput(stream, bytes.slice(0, room));
        written = opt.limit;
        throw new OutputLimit('output limit reached');
      }
      written += length;
      sink.push(bytes);
      if (opt.onOutput) opt.onOutput(stream, bytes.slice());
      return length;
    };
  }

  const moduleOptions = {
    noInitialRun: true,
    thisProgram: opt.programName,
    quit(code, toThrow) { throw toThrow; },
    onExit(code) { status = code; },
    print() {},
    printErr() {},
    preRun: [
      function(Module) {
        const FS = Module.FS;
        FSref = FS;
        let pos = 0;
        const input = opt.stdin;
        FS.init(() => null, () => {}, () => {});
        // Bulk reads and writes instead of the one byte a call of the
        // default devices; set on the devices, since dup() reopens them.
        const device = (p) => FS.getDevice(FS.lookupPath(p).node.rdev);
        device('/dev/stdin').stream_ops.read = (s, buffer, offset, length) => {
          const n = Math.min(length, input.length - pos);
          buffer.set(input.subarray(pos, pos + n), offset);
          pos += n;
          return n;
        };
        device('/dev/stdout').stream_ops.write = sinkWrite(out, 'stdout');
        device('/dev/stderr').stream_ops.write = sinkWrite(err, opt.combined ? 'stdout' : 'stderr');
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
      },
    ],
  };
  if (opt.wasmModule) {
    moduleOptions.instantiateWasm = (imports, done) => {
      WebAssembly.instantiate(opt.wasmModule, imports).then((instance) => done(instance));
      return {};
    };
  }

  const Module = await factory(moduleOptions);
  let stopped = false;
  let crash = null;
  try {
    const ret = Module.callMain(opt.args.slice());
    if (status === null) status = ret;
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
    files = readTree(FSref, SESSION_DIR, '', {});
  } catch (e) {
    files = {};
  }
  return {
    status,
    stdout: out.take(),
    stderr: opt.combined ? new Uint8Array(0) : err.take(),
    files,
    stopped,
    crash
  };
}

const api = {
  runModule,
  OutputLimit
};
if (typeof module === 'object' && module.exports) {
  module.exports = api;
} else {
  root.clwRunner = api;
}
})(typeof self !== 'undefined' ? self : this);
