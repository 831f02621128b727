// The playground page: runs a program on the session and the files panel in
// a worker, shows its output and status as the run goes, keeps the work in
// the tab's storage, and shares a session by a link.
//
// Each program's module comes as a script that hands over its source text
// (modules/NAME.js). Its wasm is compiled once per page; a worker made from
// the module's text is kept ready for each program used, and every run
// instantiates a fresh module in it, so that the program starts afresh each
// time. Stop ends the worker (a run that never ends cannot be asked to) and
// a new one is made ready.
'use strict';

(function() {
const params = new URLSearchParams(location.search);
// The most a run may write, output and files together, before the page
// stops it (?limit=N in the address sets another, in bytes).
const OUTPUT_LIMIT = Number(params.get('limit')) || 20 * 1024 * 1024;
// The output shown: all of it up to twice this, else this much of its
// start and of its end (the whole is a download).
const WINDOW_BYTES = 16 * 1024;
// A file is edited as text up to this size, when it is text.
const EDIT_BYTES = 256 * 1024;
// What a file that is not edited shows of itself.
const PREVIEW_LINES = 20;
const PREVIEW_BYTES = 4096;
// Chromium opens no address longer than this.
const LINK_BYTES = 2 * 1024 * 1024;
// An SVG document up to this size is shown as a picture.
const PICTURE_BYTES = 8 * 1024 * 1024;
const STORE_KEY = 'clw-playground';
// A file larger than this is not put in the tab's storage (it holds a few
// megabytes at most, and the copy would hold the page up).
const STORE_FILE_BYTES = 1 << 20;
const NUL_SIGN = '\u2400';
const $ = (id) => document.getElementById(id);
const encoder = new TextEncoder();
const strict = new TextDecoder('utf-8', {fatal: true, ignoreBOM: true});

const PLACEHOLDERS = {
  eqprover: 'A session, one command a line, for example:\n\nd 1 A = I I\nd 2 A = K K\n' +
      'd 3 A = S S\nd 4 A = x x\nr ---SKKx\nq\n\nor choose an example above. The guides ' +
      '(links at the top) say what each command does.',
  demcheck: 'Demonstrations, one a line, ending with a dot, for example:\n\n-I a\n' +
      '--K a b\n.\n\nor choose an example above; the guides (links at the top) say more.',
  ordtype: 'ordtype reads no input: press Run to see its terms and types.',
  eqtree: 'eqtree reads the saved list named in the Arguments (for example ' +
      '"session.save 576") from the files below: choose the eqtree example, or run ' +
      'the eqprover example first, which saves one.',
  eqcheck: 'eqcheck checks the saved lists named in the Arguments (for example ' +
      '"session.save") from the files below: choose the eqcheck example, or run ' +
      'the eqprover example first, which saves one.',
};
PLACEHOLDERS.eqprover0 = PLACEHOLDERS.eqprover;
PLACEHOLDERS.demcheck0 = PLACEHOLDERS.demcheck;
const ARG_PLACEHOLDERS = {
  eqtree: 'e.g. --format=svg session.save 576',
  eqcheck: 'e.g. session.save',
};

// The work: what the storage keeps and a link carries.
const work = {
  program: 'eqprover',
  args: {},        // program -> the text of its arguments
  files: [],       // {name, bytes, note}, by name
  changed: false,  // edited since the last example or link was opened
};

const run = {
  current: null,  // the run going on: {id, program, worker, started, focus}
  ids: 0,
};

// What the last run wrote, in order.
const output = {
  chunks: [],  // {stream: 'stdout' or 'stderr', bytes}
  size: {stdout: 0, stderr: 0},
  cut: '',  // why it ends early: '', 'stopped' or 'limit'
  program: '',
};

// ---- modules and workers ----

const loaded = {};   // script name -> Promise of its text
const engines = {};  // program -> {module: Promise, spare: Promise of a worker}

// Scripts are added as tags: a page opened from a file cannot fetch.
function loadScript(name) {
  if (!loaded[name]) {
    loaded[name] = new Promise((resolve, reject) => {
      const s = document.createElement('script');
      s.src = 'modules/' + name + '.js';
      s.onload = () => resolve(window.clwModules[name]);
      s.onerror = () => reject(new Error('cannot load modules/' + name + '.js'));
      document.head.appendChild(s);
    });
  }
  return loaded[name];
}

function base64Bytes(b64) {
  const bin = atob(b64);
  const bytes = new Uint8Array(bin.length);
  for (let i = 0; i < bin.length; i++) bytes[i] = bin.charCodeAt(i);
  return bytes;
}

// The worker: the module's factory kept local to its first function, the
// runner, and the handling of the page's messages. It holds the compiled
// wasm it is given and keeps the next run's instance ready (instantiated,
// its runtime started), so that a run only lays in its files and calls
// main; each instance serves one run. What the run writes is told to the
// page as it goes.
function workerSource(moduleText, runnerText) {
  return 'self.clwFactory = (function () {\n' + moduleText + '\nreturn Module;\n})();\n' +
      runnerText + '\n' +
      'let next = null;\n' +
      'let prepare = null;\n' +
      'self.onmessage = async (e) => {\n' +
      '  const m = e.data;\n' +
      '  if (m.type === "init") {\n' +
      '    prepare = () => self.clwRunner.prepareModule(self.clwFactory,\n' +
      '        {wasmModule: m.wasmModule, programName: m.programName});\n' +
      '    next = prepare();\n' +
      '    return;\n' +
      '  }\n' +
      '  const o = Object.assign({}, m.options);\n' +
      '  if (!m.quiet) o.onEvents = (events) => {\n' +
      '    const moved = events.filter((v) => v.bytes).map((v) => v.bytes.buffer);\n' +
      '    self.postMessage({type: "events", id: m.id, events}, moved);\n' +
      '  };\n' +
      '  try {\n' +
      '    const prepared = await next;\n' +
      '    next = null;\n' +
      '    const r = self.clwRunner.runPrepared(prepared, o);\n' +
      '    self.postMessage({type: "done", id: m.id, status: r.status, files: r.files,\n' +
      '                      stopped: r.stopped, crash: r.crash});\n' +
      '  } catch (err) {\n' +
      '    self.postMessage({type: "error", id: m.id, message: String(err && err.message || err)});\n' +
      '  }\n' +
      '  next = prepare();\n' +
      '};\n';
}

function engine(program) {
  if (!engines[program]) {
    const e = {};
    // The module's wasm, compiled once from the copy embedded in its source.
    e.module = loadScript(program).then((text) => {
      const m = /data:application\/octet-stream;base64,([A-Za-z0-9+/=]+)/.exec(text);
      if (!m) throw new Error('no embedded wasm in ' + program);
      return WebAssembly.compile(base64Bytes(m[1]));
    });
    e.source = Promise.all([loadScript(program), loadScript('runner')]).then(([mod, runner]) => {
      return URL.createObjectURL(new Blob([workerSource(mod, runner)], {type: 'text/javascript'}));
    });
    e.spare = null;
    engines[program] = e;
  }
  return engines[program];
}

// A worker ready for a run of the program: made, given the compiled wasm,
// and run once quietly (--version), so that the first real run finds it
// warm.
function spareWorker(program) {
  const e = engine(program);
  if (!e.spare) {
    e.spare = Promise.all([e.module, e.source]).then(([module, url]) => {
      const w = new Worker(url);
      w.postMessage({type: 'init', wasmModule: module, programName: program});
      return new Promise((resolve) => {
        w.onmessage = () => resolve(w);
        w.onerror = () => resolve(w);
        w.postMessage({
          type: 'run',
          id: 0,
          quiet: true,
          options: {args: ['--version'], programName: program}
        });
      });
    });
    e.spare.catch(() => {
      e.spare = null;
    });
  }
  return e.spare;
}

function takeWorker(program) {
  const p = spareWorker(program);
  engines[program].spare = null;
  return p;
}

// A worker whose run ended is kept for the next run of its program.
function giveBack(program, worker) {
  const e = engine(program);
  if (e.spare) {
    worker.terminate();
    return;
  }
  worker.onmessage = null;
  worker.onerror = null;
  e.spare = Promise.resolve(worker);
}

// ---- bytes as the page shows them ----

function sizeText(n) {
  if (n >= 1 << 20) return (n / (1 << 20)).toFixed(1).replace(/\.0$/, '') + ' MB';
  if (n >= 1 << 10) return (n / (1 << 10)).toFixed(1).replace(/\.0$/, '') + ' KB';
  return n + (n === 1 ? ' byte' : ' bytes');
}

// The text of bytes that can be edited as text and give the same bytes
// back: valid UTF-8 without a carriage return (a text area turns it into
// a line feed), not too large; else null. (A NUL byte, which the prover's
// saved lists hold after each atom, is kept by a text area, unseen.)
function editableText(bytes) {
  if (bytes.length > EDIT_BYTES) return null;
  let text;
  try {
    text = strict.decode(bytes);
  } catch (e) {
    return null;
  }
  return text.includes('\r') ? null : text;
}

// Why a file is shown rather than edited.
function notEdited(bytes) {
  try {
    new TextDecoder('utf-8', {
      fatal: true
    }).decode(bytes.subarray(0, Math.min(bytes.length, EDIT_BYTES)), {stream: true});
  } catch (e) {
    return 'Not UTF-8 text: shown as bytes, kept and downloaded byte for byte';
  }
  if (bytes.length > EDIT_BYTES) return 'Too large to edit here: its first lines are below';
  return 'Holds carriage returns, which a text box would change: shown, kept byte for byte';
}

// The length of the valid UTF-8 sequence at bytes[i], or 0.
function sequenceAt(bytes, i) {
  const b = bytes[i];
  if (b < 0x80) return 1;
  const cont = (k, lo = 0x80, hi = 0xbf) => bytes[i + k] >= lo && bytes[i + k] <= hi;
  if (b >= 0xc2 && b <= 0xdf) return cont(1) ? 2 : 0;
  if (b >= 0xe0 && b <= 0xef) {
    const lo = b === 0xe0 ? 0xa0 : 0x80, hi = b === 0xed ? 0x9f : 0xbf;
    return cont(1, lo, hi) && cont(2) ? 3 : 0;
  }
  if (b >= 0xf0 && b <= 0xf4) {
    const lo = b === 0xf0 ? 0x90 : 0x80, hi = b === 0xf4 ? 0x8f : 0xbf;
    return cont(1, lo, hi) && cont(2) && cont(3) ? 4 : 0;
  }
  return 0;
}

// The mark of a NUL byte: an element the page draws (a font may have no
// glyph for the sign U+2400, and a raw NUL looks like nothing).
const NUL_MARK = document.createElement('span');
NUL_MARK.className = 'nul';
NUL_MARK.textContent = 'NUL';
function nulMark() { return NUL_MARK.cloneNode(true); }

// Text into a node, each NUL drawn as its mark when marks are on.
function appendText(parent, text, marks) {
  if (!marks || text.indexOf('\0') < 0) {
    parent.appendChild(document.createTextNode(text));
    return;
  }
  const parts = text.split('\0');
  for (let i = 0; i < parts.length; i++) {
    if (i > 0) parent.appendChild(nulMark());
    if (parts[i]) parent.appendChild(document.createTextNode(parts[i]));
  }
}

// Bytes shown as they are: text where they are UTF-8, \xHH where not, NUL
// and carriage return marked.
function appendBytes(parent, bytes) {
  const decoder = new TextDecoder();
  let start = 0;
  const textUpTo = (i) => {
    if (i > start) appendText(parent, decoder.decode(bytes.subarray(start, i)), true);
  };
  for (let i = 0; i < bytes.length;) {
    const n = sequenceAt(bytes, i);
    if (n > 0 && bytes[i] !== 13) {
      i += n;
      continue;
    }
    textUpTo(i);
    const b = document.createElement('span');
    b.className = 'byte';
    b.textContent =
        bytes[i] === 13 ? '\\r' : '\\x' + bytes[i].toString(16).toUpperCase().padStart(2, '0');
    b.title = 'a byte that is not text';
    parent.appendChild(b);
    i++;
    start = i;
  }
  textUpTo(bytes.length);
}

function download(name, parts, type) {
  const url = URL.createObjectURL(new Blob(parts, {type: type || 'application/octet-stream'}));
  const a = document.createElement('a');
  a.href = url;
  a.download = name;
  document.body.appendChild(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(url), 10000);
}

// ---- files panel ----

// A file name the folder can hold: a name, not a path.
function badName(name) {
  if (name === '') return 'a file needs a name';
  if (name === '.' || name === '..' || name.includes('/'))
    return 'a file name cannot be "." or ".." or hold "/": the run\'s folder has no subfolders';
  if (name.includes('\0')) return 'a file name cannot hold a NUL byte';
  return '';
}

function sortFiles() {
  work.files.sort((a, b) => (a.name < b.name ? -1 : a.name > b.name ? 1 : 0));
}

function fileNote(text) { $('file-note').textContent = text; }

function renderFiles() {
  const box = $('files');
  box.textContent = '';
  const running = !!run.current;
  for (const f of work.files) {
    const div = document.createElement('div');
    div.className = 'file';
    div.dataset.name = f.name;
    const bar = document.createElement('div');
    bar.className = 'bar';
    const name = document.createElement('span');
    name.className = 'name';
    name.textContent = f.name;
    const size = document.createElement('span');
    size.className = 'size';
    size.textContent = sizeText(f.bytes.length);
    const note = document.createElement('span');
    note.className = 'note';
    note.textContent = f.note || '';
    const down = document.createElement('a');
    down.className = 'download';
    down.textContent = 'download';
    down.href = '#';
    down.addEventListener('click', (e) => {
      e.preventDefault();
      download(f.name, [f.bytes]);
    });
    const del = document.createElement('button');
    del.className = 'remove';
    del.textContent = 'remove';
    del.disabled = running;
    del.addEventListener('click', () => {
      work.files = work.files.filter((x) => x !== f);
      edited();
      renderFiles();
    });
    bar.append(name, size, note, down, del);
    div.appendChild(bar);
    const text = editableText(f.bytes);
    if (text !== null) {
      const ta = document.createElement('textarea');
      ta.spellcheck = false;
      ta.value = text;
      ta.readOnly = running;
      ta.setAttribute('aria-label', 'File ' + f.name);
      ta.addEventListener('input', () => {
        f.bytes = encoder.encode(ta.value);
        f.note = '';
        note.textContent = '';
        size.textContent = sizeText(f.bytes.length);
        edited();
      });
      div.appendChild(ta);
    } else {
      // Shown, not edited: a large file, or bytes that are not text.
      const about = document.createElement('div');
      about.className = 'about';
      about.textContent = notEdited(f.bytes) + '; download it to see it whole.';
      const pre = document.createElement('pre');
      pre.className = 'preview';
      let end = Math.min(f.bytes.length, PREVIEW_BYTES);
      for (let i = 0, lines = 0; i < end; i++) {
        if (f.bytes[i] === 10 && ++lines === PREVIEW_LINES) end = i + 1;
      }
      appendBytes(pre, f.bytes.subarray(0, end));
      if (end < f.bytes.length) {
        const more = document.createElement('span');
        more.className = 'cut';
        more.textContent = '… ' + sizeText(f.bytes.length - end) + ' more';
        pre.appendChild(more);
      }
      div.append(about, pre);
    }
    box.appendChild(div);
  }
}

function filesMap() {
  const map = {};
  for (const f of work.files) map[f.name] = f.bytes;
  return map;
}

function sameBytes(a, b) {
  if (a.length !== b.length) return false;
  for (let i = 0; i < a.length; i++)
    if (a[i] !== b[i]) return false;
  return true;
}

// The panel holds the folder as the run has left it so far; a file it
// wrote or changed is marked.
function setRunFiles(after, before, cut) {
  const suffix = cut ? ', which was cut short' : '';
  work.files = Object.keys(after).filter((n) => !badName(n)).map((name) => {
    let note = '';
    if (!(name in before))
      note = 'written by the run' + suffix;
    else if (!sameBytes(before[name], after[name]))
      note = 'changed by the run' + suffix;
    return {name, bytes: after[name], note};
  });
  sortFiles();
  renderFiles();
}

// ---- output ----

// The chunks of the view: standard output alone, or both streams.
function viewChunks(stream) {
  return stream ? output.chunks.filter((c) => c.stream === stream) : output.chunks;
}

// The part of the chunks shown: all of it, or its start and its end.
function windowOf(chunks) {
  let total = 0;
  for (const c of chunks) total += c.bytes.length;
  if (total <= 2 * WINDOW_BYTES) return {head: chunks, tail: [], skipped: 0};
  const head = [], tail = [];
  for (let i = 0, n = 0; n < WINDOW_BYTES; i++) {
    const c = chunks[i];
    const take = Math.min(c.bytes.length, WINDOW_BYTES - n);
    head.push({stream: c.stream, bytes: c.bytes.subarray(0, take)});
    n += take;
  }
  for (let i = chunks.length - 1, n = 0; n < WINDOW_BYTES; i--) {
    const c = chunks[i];
    const take = Math.min(c.bytes.length, WINDOW_BYTES - n);
    tail.unshift({stream: c.stream, bytes: c.bytes.subarray(c.bytes.length - take)});
    n += take;
  }
  return {head, tail, skipped: total - 2 * WINDOW_BYTES};
}

function cutNote(text) {
  const s = document.createElement('span');
  s.className = 'cut';
  s.textContent = text;
  return s;
}

// The chunks as text; in the view of both streams, standard error is
// coloured.
function appendChunks(frag, chunks, marks, both) {
  const decoders = {stdout: new TextDecoder(), stderr: new TextDecoder()};
  for (const c of chunks) {
    const text = decoders[c.stream].decode(c.bytes, {stream: true});
    if (both && c.stream === 'stderr') {
      const span = document.createElement('span');
      span.className = 'e';
      appendText(span, text, marks);
      frag.appendChild(span);
    } else {
      appendText(frag, text, marks);
    }
  }
}

function renderPane(pre, chunks, both) {
  const marks = $('show-nul').checked;
  const w = windowOf(chunks);
  const frag = document.createDocumentFragment();
  appendChunks(frag, w.head, marks, both);
  if (w.skipped) {
    frag.appendChild(cutNote(
        '… ' + sizeText(w.skipped) + ' not shown here: the start and the end are. ' +
        'The download link below has it whole. …'));
    appendChunks(frag, w.tail, marks, both);
  }
  if (output.cut && chunks.length) {
    frag.appendChild(cutNote(
        output.cut === 'limit' ? '— cut short: the run was stopped when it had written ' +
                sizeText(OUTPUT_LIMIT) + ' —' :
                                 '— cut short: the run was stopped here —'));
  }
  pre.textContent = '';
  pre.appendChild(frag);
}

let renderTimer = null;
function renderOutput() {
  if (renderTimer) {
    clearTimeout(renderTimer);
    renderTimer = null;
  }
  const inOrder = $('in-order').checked;
  renderPane($('stdout'), viewChunks(inOrder ? null : 'stdout'), inOrder);
  $('stderr-box').hidden = inOrder;
  if (!inOrder) renderPane($('stderr'), viewChunks('stderr'), false);
  $('stdout-download').hidden =
      (inOrder ? output.size.stdout + output.size.stderr : output.size.stdout) === 0;
  $('stdout-download').textContent = 'download the whole output' +
      (inOrder ? ', both streams in order' : '') + ' (' +
      sizeText(inOrder ? output.size.stdout + output.size.stderr : output.size.stdout) + ')';
  $('stderr-download').hidden = output.size.stderr === 0;
  $('stderr-download').textContent =
      'download the whole standard error (' + sizeText(output.size.stderr) + ')';
}

// While a run goes, the panes are drawn again a few times a second.
function renderSoon() {
  if (!renderTimer) renderTimer = setTimeout(renderOutput, 150);
}

function clearOutput(program) {
  output.chunks = [];
  output.size = {stdout: 0, stderr: 0};
  output.cut = '';
  output.program = program;
  showPicture(null);
  renderOutput();
}

function addOutput(stream, bytes) {
  output.chunks.push({stream, bytes});
  output.size[stream] += bytes.length;
}

// An output that is one SVG document is also shown as a picture.
let pictureUrl = null;
function showPicture(bytes) {
  if (pictureUrl) URL.revokeObjectURL(pictureUrl);
  pictureUrl = null;
  $('picture').hidden = true;
  $('picture-img').removeAttribute('src');
  if (!bytes) return;
  pictureUrl = URL.createObjectURL(new Blob([bytes], {type: 'image/svg+xml'}));
  $('picture-img').src = pictureUrl;
  $('picture').hidden = false;
}

function svgDocument() {
  if (output.cut || output.size.stdout === 0 || output.size.stdout > PICTURE_BYTES) return null;
  const first = viewChunks('stdout')[0].bytes;
  if (!/^\s*</.test(new TextDecoder().decode(first.subarray(0, 256)))) return null;
  const bytes = new Uint8Array(output.size.stdout);
  let n = 0;
  for (const c of viewChunks('stdout')) {
    bytes.set(c.bytes, n);
    n += c.bytes.length;
  }
  const text = new TextDecoder().decode(bytes.subarray(0, 4096));
  const tail = new TextDecoder().decode(bytes.subarray(Math.max(0, bytes.length - 64))).trimEnd();
  const start = /^\s*(<\?xml[^>]*\?>\s*)?(<!--[\s\S]*?-->\s*|<!DOCTYPE[^>]*>\s*)*<svg[\s>]/;
  return start.test(text) && tail.endsWith('</svg>') ? bytes : null;
}

// ---- status ----

// The status line is read out when it changes: it says only what state
// the page is in. How far a run has got goes to the line below it.
function setStatus(text, failed) {
  if ($('status').textContent !== text) $('status').textContent = text;
  $('status').classList.toggle('failed', !!failed);
}

function setProgress(text) { $('progress').textContent = text; }

function setRunning(running) {
  $('run').disabled = running;
  $('stop').disabled = !running;
  document.body.dataset.state = running ? 'running' : 'done';
  for (const el of $('files').querySelectorAll('textarea')) el.readOnly = running;
  for (const el of $('files').querySelectorAll('button.remove')) el.disabled = running;
}

// ---- running ----

function parseArgs(text) { return text.split(/\s+/).filter((a) => a !== ''); }

async function startRun() {
  if (run.current) return;
  const program = $('program').value;
  work.args[program] = $('args').value;
  const cur = {
    id: ++run.ids,
    program,
    started: performance.now(),
    focus: document.activeElement,
    before: filesMap(),
    after: null,
    worker: null,
  };
  cur.after = Object.assign({}, cur.before);
  run.current = cur;
  setRunning(true);
  clearOutput(program);
  setStatus('Running ' + program + '…');
  setProgress('');
  document.body.dataset.status = '';
  let worker;
  try {
    worker = await takeWorker(program);
  } catch (e) {
    finish(cur, () => setStatus('Cannot start ' + program + ': ' + e.message, true), 'error');
    return;
  }
  if (run.current !== cur) {
    giveBack(program, worker);
    return;
  }
  cur.worker = worker;
  let written = 0;
  worker.onmessage = (e) => {
    const m = e.data;
    if (run.current !== cur || m.id !== cur.id) return;
    if (m.type === 'events') {
      let filesChanged = false;
      for (const ev of m.events) {
        if (ev.stream) {
          addOutput(ev.stream, ev.bytes);
          written += ev.bytes.length;
        } else if (ev.bytes) {
          cur.after[ev.file] = ev.bytes;
          filesChanged = true;
        } else if (ev.file in cur.after) {
          delete cur.after[ev.file];
          filesChanged = true;
        }
      }
      if (filesChanged) setRunFiles(cur.after, cur.before, false);
      setProgress(sizeText(written) + ' of output so far');
      renderSoon();
      return;
    }
    if (m.type === 'error') {
      worker.terminate();
      finish(cur, () => setStatus('The run failed: ' + m.message, true), 'error');
      return;
    }
    giveBack(program, worker);
    cur.after = m.files;
    if (m.stopped) output.cut = 'limit';
    finish(
        cur,
        () => {
          const ms = Math.round(performance.now() - cur.started);
          if (m.stopped) {
            setStatus(
                'Stopped: the run wrote more than ' + sizeText(OUTPUT_LIMIT) +
                    ' (output and files); what it wrote until then is kept',
                true);
          } else if (/call stack/i.test(m.crash || '')) {
            // A worker's stack is far smaller than a program's native one.
            setStatus(
                'The browser ran out of stack: this input nests deeper than the page can ' +
                    'follow (the native program takes it)',
                true);
          } else if (m.crash) {
            setStatus('The program crashed: ' + m.crash, true);
          } else {
            setStatus('exit status ' + m.status + ' · ' + ms + ' ms', m.status !== 0);
          }
          document.body.dataset.ms = (performance.now() - cur.started).toFixed(2);
        },
        m.stopped   ? 'stopped' :
            m.crash ? 'crash' :
                      String(m.status));
  };
  worker.onerror = (e) => {
    if (run.current !== cur) return;
    e.preventDefault();
    worker.terminate();
    finish(cur, () => setStatus('The run failed: ' + (e.message || 'worker error'), true), 'error');
  };
  worker.postMessage({
    type: 'run',
    id: cur.id,
    options: {
      args: parseArgs($('args').value),
      stdin: encoder.encode($('input').value),
      files: cur.before,
      limit: OUTPUT_LIMIT,
    },
  });
}

// The end of a run, however it came: the panes, the files and the status
// as the run left them, the focus back where it was.
function finish(cur, say, status) {
  run.current = null;
  setRunFiles(cur.after, cur.before, !!output.cut);
  const svg = svgDocument();
  showPicture(svg);
  renderOutput();
  setRunning(false);
  say();
  setProgress(output.cut ? sizeText(output.size.stdout + output.size.stderr) + ' of output' : '');
  document.body.dataset.status = status;
  saveSoon();
  const f = cur.focus;
  if (f && f !== document.body && document.activeElement !== f && !f.disabled) f.focus();
  spareWorker(cur.program).catch(() => {});
}

function stop() {
  const cur = run.current;
  if (!cur) return;
  if (cur.worker) cur.worker.terminate();
  output.cut = 'stopped';
  finish(
      cur,
      () => setStatus(
          'Stopped by you: the output and the files are as the run had ' +
              'left them, cut short',
          true),
      'stopped');
}

// ---- keeping the work ----

function toBase64(bytes) {
  let bin = '';
  for (let i = 0; i < bytes.length; i += 0x8000) {
    bin += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
  }
  return btoa(bin);
}

function edited() {
  work.changed = true;
  saveSoon();
}

let saveTimer = null;
function saveSoon() {
  if (!saveTimer) saveTimer = setTimeout(save, 300);
}

// The work into the tab's own storage, restored when the tab is reloaded;
// files that do not fit are left out, largest first, and named.
function save() {
  if (saveTimer) {
    clearTimeout(saveTimer);
    saveTimer = null;
  }
  work.program = $('program').value;
  work.args[work.program] = $('args').value;
  const left = [];
  const files = [];
  for (const f of work.files) {
    if (f.bytes.length > STORE_FILE_BYTES) {
      left.push({name: f.name, size: f.bytes.length});
      continue;
    }
    if (f.b64src !== f.bytes) {
      f.b64 = toBase64(f.bytes);
      f.b64src = f.bytes;
    }
    files.push({name: f.name, data: f.b64, note: f.note || '', size: f.bytes.length});
  }
  for (;;) {
    const record = {
      v: 1,
      program: work.program,
      args: work.args,
      input: $('input').value,
      files,
      changed: work.changed,
      left: left.map((f) => f.name),
    };
    try {
      sessionStorage.setItem(STORE_KEY, JSON.stringify(record));
      break;
    } catch (e) {
      if (files.length === 0) {
        $('storage-note').textContent =
            'This tab\'s storage cannot keep the work: a reload loses it.';
        return;
      }
      let big = 0;
      for (let i = 1; i < files.length; i++)
        if (files[i].size > files[big].size) big = i;
      left.push(files.splice(big, 1)[0]);
    }
  }
  $('storage-note').textContent = left.length ?
      'Too large for this tab\'s storage, so not kept if you reload: ' +
          left.map((f) => f.name + ' (' + sizeText(f.size) + ')').join(', ') :
      '';
}

function restore() {
  let record;
  try {
    record = JSON.parse(sessionStorage.getItem(STORE_KEY) || 'null');
  } catch (e) {
    record = null;
  }
  if (!record || record.v !== 1) return false;
  if (hasProgram(record.program)) $('program').value = record.program;
  work.args = record.args || {};
  $('args').value = work.args[$('program').value] || '';
  $('input').value = record.input || '';
  work.files = (record.files || []).map((f) => {
    const bytes = base64Bytes(f.data);
    return {name: f.name, bytes, note: f.note, b64: f.data, b64src: bytes};
  });
  work.changed = !!record.changed;
  sortFiles();
  programChanged();
  renderFiles();
  if (record.left && record.left.length) {
    $('storage-note').textContent =
        'Not kept by the reload (too large for the tab\'s storage): ' + record.left.join(', ');
  }
  return true;
}

function hasProgram(p) { return [...$('program').options].some((o) => o.value === p); }

// Whether there is work of the reader's own that a replacement would lose.
function unsaved() {
  return work.changed &&
      ($('input').value !== '' || work.files.length > 0 || Object.values(work.args).some((a) => a));
}

// Asks in the page before the work is replaced; resolves true to go on.
function confirmReplace(text) {
  if (!unsaved()) return Promise.resolve(true);
  const d = $('confirm');
  $('confirm-text').textContent = text;
  return new Promise((resolve) => {
    const done = (yes) => {
      $('confirm-yes').onclick = $('confirm-no').onclick = d.oncancel = null;
      if (d.open) d.close();
      resolve(yes);
    };
    $('confirm-yes').onclick = () => done(true);
    $('confirm-no').onclick = () => done(false);
    d.oncancel = (e) => {
      e.preventDefault();
      done(false);
    };
    d.showModal();
    $('confirm-no').focus();
  });
}

// ---- examples ----

// Replaces the work with the example's, once the reader agrees.
async function chooseExample(name) {
  const ex = (window.clwExamples || []).find((x) => x.name === name);
  if (!ex) return;
  const ok = await confirmReplace(
      'The example "' + name + '" replaces your session, its ' +
      'arguments and the files. Your own work is then gone.');
  $('example').value = '';
  if (!ok) {
    setStatus('Your work is kept; the example was not opened');
    return;
  }
  if (run.current) stop();
  $('program').value = ex.program;
  work.args[ex.program] = ex.args.join(' ');
  programChanged();
  $('input').value = ex.input;
  work.files = Object.keys(ex.files).sort().map(
      (f) => ({name: f, bytes: base64Bytes(ex.files[f]), note: ''}));
  work.changed = false;
  renderFiles();
  $('readme').textContent = ex.readme;
  $('readme-box').hidden = !ex.readme;
  clearOutput(ex.program);
  fileNote('');
  save();
  setStatus('Example ' + name + ' opened: press Run (Ctrl+Enter)');
}

function programChanged() {
  const p = $('program').value;
  work.program = p;
  $('args').value = work.args[p] || '';
  $('args').placeholder = ARG_PLACEHOLDERS[p] || 'one per blank, e.g. --version';
  $('input').placeholder = PLACEHOLDERS[p] || '';
  spareWorker(p).catch(() => {});
}

// ---- sharing ----
// The fragment is "#s=" and the session as JSON, deflated where the
// browser can, in base64url: "z" before deflated data, "j" before plain.

function toBase64Url(bytes) {
  return toBase64(bytes).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
}

// Base64url as bytes; a text cut short gives the bytes of its whole groups.
function fromBase64Url(text) {
  let b64 = text.replace(/-/g, '+').replace(/_/g, '/');
  if (b64.length % 4 === 1) b64 = b64.slice(0, -1);
  return base64Bytes(b64 + '==='.slice((b64.length + 3) % 4));
}

async function pipeThrough(bytes, stream) {
  const out = new Response(new Blob([bytes]).stream().pipeThrough(stream));
  return new Uint8Array(await out.arrayBuffer());
}

// Inflates what it can: a stream cut short gives what came before the cut.
async function inflate(bytes) {
  const reader =
      new Blob([bytes]).stream().pipeThrough(new DecompressionStream('deflate')).getReader();
  const parts = [];
  let error = null;
  for (;;) {
    let r;
    try {
      r = await reader.read();
    } catch (e) {
      error = e;
      break;
    }
    if (r.done) break;
    parts.push(r.value);
  }
  const all = new Uint8Array(parts.reduce((n, p) => n + p.length, 0));
  let n = 0;
  for (const p of parts) {
    all.set(p, n);
    n += p.length;
  }
  return {bytes: all, error};
}

async function shareLink() {
  const files = {};
  for (const f of work.files) files[f.name] = toBase64Url(f.bytes);
  const session =
      {v: 1, program: $('program').value, args: $('args').value, input: $('input').value, files};
  const json = encoder.encode(JSON.stringify(session));
  let frag;
  if (typeof CompressionStream === 'function') {
    frag = 'z' + toBase64Url(await pipeThrough(json, new CompressionStream('deflate')));
  } else {
    frag = 'j' + toBase64Url(json);
  }
  return location.href.replace(/#.*$/, '') + '#s=' + frag;
}

// The start of a JSON text cut short, read as far as it goes: the members
// of the outer object that are whole, the files that are whole, and the
// start of a session cut within it (s.cut then names it).
function readPartialSession(text) {
  const s = {};
  let i = 0;
  const ws = () => {
    while (i < text.length && /\s/.test(text[i])) i++;
  };
  const str = (key) => {
    if (text[i] !== '"') throw new Error('string');
    let j = i + 1;
    while (j < text.length && text[j] !== '"') j += text[j] === '\\' ? 2 : 1;
    if (j >= text.length && key === 'input') {
      // The escapes that are whole; an escape cut in two is dropped.
      const start = /^(?:[^\\]|\\["\\/bfnrt]|\\u[0-9a-fA-F]{4})*/.exec(text.slice(i + 1))[0];
      s.input = JSON.parse('"' + start + '"');
      s.cut = 'input';
    }
    if (j >= text.length) throw new Error('cut');
    const v = JSON.parse(text.slice(i, j + 1));
    i = j + 1;
    return v;
  };
  const scalar = () => {
    const m = /^(-?\d+(\.\d+)?([eE][-+]?\d+)?|true|false|null)/.exec(text.slice(i, i + 40));
    if (!m || i + m[0].length >= text.length) throw new Error('cut');
    i += m[0].length;
    return JSON.parse(m[0]);
  };
  const expect = (c) => {
    ws();
    if (text[i] !== c) throw new Error('cut');
    i++;
  };
  try {
    expect('{');
    for (;;) {
      ws();
      const key = str();
      expect(':');
      ws();
      if (key === 'files') {
        s.files = {};
        expect('{');
        for (;;) {
          ws();
          if (text[i] === '}') break;
          const name = str();
          expect(':');
          ws();
          s.files[name] = str();
          ws();
          if (text[i] === ',') i++;
        }
      } else {
        s[key] = text[i] === '"' ? str(key) : scalar();
      }
      ws();
      if (text[i] !== ',') break;
      i++;
    }
  } catch (e) {
    // cut here: what came before is kept
  }
  return s;
}

// Opens a shared link as the tab's own copy of its session. Returns what
// happened, for the status line.
async function openLink(hash) {
  const m = /^#s=([zj])([A-Za-z0-9_-]*)/.exec(hash);
  if (!m)
    return {ok: false, message: 'it is not a playground link (it must start with #s=z or #s=j)'};
  let problem = '';
  let bytes;
  try {
    bytes = fromBase64Url(m[2]);
  } catch (e) {
    return {ok: false, message: 'its text is not base64'};
  }
  if (m[2].length !== hash.length - 4) problem = 'it holds characters a link never has';
  if (m[1] === 'z') {
    if (typeof DecompressionStream !== 'function')
      return {ok: false, message: 'this browser cannot inflate it'};
    const r = await inflate(bytes);
    bytes = r.bytes;
    if (r.error) problem = 'it is cut short or damaged';
  }
  const text = new TextDecoder().decode(bytes);
  let s;
  try {
    s = JSON.parse(text);
    if (!s || typeof s !== 'object') throw new Error('not an object');
  } catch (e) {
    problem = problem || 'it is cut short or damaged';
    s = readPartialSession(text);
  }
  const got = [];
  if (typeof s.program === 'string' && hasProgram(s.program)) {
    got.push('the program');
  } else if (s.program !== undefined) {
    problem = problem || 'its program is unknown';
  }
  if (typeof s.args === 'string') got.push('the arguments');
  if (typeof s.input === 'string')
    got.push(s.cut === 'input' ? 'the start of the session' : 'the session');
  const files = [];
  const refused = [];
  for (const name of Object.keys(s.files || {})) {
    if (badName(name) || typeof s.files[name] !== 'string') {
      refused.push(name);
      continue;
    }
    try {
      files.push({name, bytes: fromBase64Url(s.files[name]), note: 'from the link'});
    } catch (e) {
      refused.push(name);
    }
  }
  if (files.length) got.push(files.length + (files.length === 1 ? ' file' : ' files'));
  if (refused.length) problem = problem || 'some of its files cannot be read';
  if (got.length === 0) return {ok: false, message: problem || 'it holds no session'};
  if (!(await confirmReplace(
          'This link brings a shared session, which replaces yours in ' +
          'this tab. Your own work is then gone.'))) {
    return {ok: false, kept: true, message: ''};
  }
  if (run.current) stop();
  if (typeof s.program === 'string' && hasProgram(s.program)) $('program').value = s.program;
  work.args = {};
  work.args[$('program').value] = typeof s.args === 'string' ? s.args : '';
  programChanged();
  $('input').value = typeof s.input === 'string' ? s.input : '';
  work.files = files;
  sortFiles();
  work.changed = false;
  renderFiles();
  $('readme-box').hidden = true;
  clearOutput($('program').value);
  save();
  if (problem) {
    return {
      ok: false,
      message: problem + '; what could be read is here (' + got.join(', ') +
          (refused.length ? '; not ' + refused.join(', ') : '') + ')'
    };
  }
  return {ok: true};
}

// The link is taken into the tab and taken out of the address: a reload
// then brings back the tab's own copy, edits and all.
async function linkArrived(hash) {
  if (!hash.startsWith('#s=')) return false;
  const r = await openLink(hash);
  if (r.ok || !r.message || r.kept)
    history.replaceState(null, '', location.href.replace(/#.*$/, ''));
  if (r.ok) {
    setStatus('The shared session is open as your copy: press Run (Ctrl+Enter)');
  } else if (r.kept) {
    setStatus('Your work is kept; the shared session was not opened');
  } else {
    setStatus('The link cannot be read: ' + r.message, true);
  }
  return true;
}

function shareNote(link) {
  if (link.length > LINK_BYTES) {
    return 'This link is ' + sizeText(link.length) + ' long: Chromium opens no address past ' +
        sizeText(LINK_BYTES) + ', and other browsers take less. Share the files themselves ' +
        '(download them) instead.';
  }
  if (link.length > 64 * 1024) {
    return 'This link is ' + sizeText(link.length) + ' long: some browsers and mail programs ' +
        'cut long addresses.';
  }
  return '';
}

async function copyLink() {
  const box = $('link');
  box.select();
  let ok = false;
  try {
    await navigator.clipboard.writeText(box.value);
    ok = true;
  } catch (e) {
    try {
      ok = document.execCommand('copy');
    } catch (e2) {
      ok = false;
    }
  }
  $('copy').textContent = ok ? 'Copied' : 'Copy';
  setStatus(
      ok ? 'The link is copied' :
           'The browser did not let the page copy: select the link ' +
              'and copy it yourself',
      !ok);
}

// ---- wiring ----

function addFile(name, bytes, note) {
  const bad = badName(name);
  if (bad) {
    fileNote('"' + name + '" is refused: ' + bad + '.');
    return false;
  }
  work.files = work.files.filter((f) => f.name !== name);
  work.files.push({name, bytes, note});
  sortFiles();
  return true;
}

function init() {
  const select = $('example');
  for (const ex of window.clwExamples || []) {
    const o = document.createElement('option');
    o.value = ex.name;
    o.textContent = ex.name + ' (' + ex.program + ')';
    select.appendChild(o);
  }
  select.addEventListener('change', () => chooseExample(select.value));
  $('run').addEventListener('click', startRun);
  $('stop').addEventListener('click', stop);
  $('show-nul').addEventListener('change', renderOutput);
  $('in-order').addEventListener('change', renderOutput);
  $('program').addEventListener('change', () => {
    work.args[work.program] = $('args').value;
    work.program = $('program').value;
    programChanged();
    saveSoon();
  });
  $('args').addEventListener('input', () => {
    work.args[$('program').value] = $('args').value;
    edited();
  });
  $('input').addEventListener('input', edited);
  $('add-file').addEventListener('click', () => {
    const name = $('new-file').value.trim();
    if (work.files.some((f) => f.name === name)) {
      fileNote('"' + name + '" is already in the folder.');
      return;
    }
    if (!addFile(name, new Uint8Array(0), '')) return;
    fileNote('');
    $('new-file').value = '';
    edited();
    renderFiles();
  });
  $('upload').addEventListener('change', async () => {
    fileNote('');
    for (const file of $('upload').files) {
      addFile(file.name, new Uint8Array(await file.arrayBuffer()), 'from your disk');
    }
    $('upload').value = '';
    edited();
    renderFiles();
  });
  $('share').addEventListener('click', async () => {
    const link = await shareLink();
    $('share-box').hidden = false;
    $('link').value = link;
    $('copy').textContent = 'Copy';
    $('link-note').textContent = shareNote(link);
    $('link').select();
    setStatus('The share link is made: copy it from the box above');
  });
  $('copy').addEventListener('click', copyLink);
  const downloadOutput = (stream) => (e) => {
    e.preventDefault();
    const inOrder = $('in-order').checked && stream === 'stdout';
    const chunks = viewChunks(inOrder ? null : stream);
    const name = (output.program || 'program') + (stream === 'stderr' ? '.stderr' : '.output');
    download(name, chunks.map((c) => c.bytes));
  };
  $('stdout-download').addEventListener('click', downloadOutput('stdout'));
  $('stderr-download').addEventListener('click', downloadOutput('stderr'));
  $('picture-download').addEventListener('click', (e) => {
    e.preventDefault();
    const svg = svgDocument();
    if (svg) download((output.program || 'drawing') + '.svg', [svg], 'image/svg+xml');
  });
  document.addEventListener('keydown', (e) => {
    if (e.key === 'Enter' && (e.ctrlKey || e.metaKey)) {
      e.preventDefault();
      startRun();
    } else if (e.key === 'Escape' && run.current && !$('confirm').open) {
      e.preventDefault();
      stop();
    }
  });
  window.addEventListener('pagehide', save);
  window.addEventListener('hashchange', () => linkArrived(location.hash));

  if (!restore()) programChanged();
  // The other programs' workers are made ready once the page is idle, so
  // that the first run of each is as quick as the next.
  const idle = window.requestIdleCallback || ((f) => setTimeout(f, 500));
  idle(() => {
    for (const o of $('program').options) spareWorker(o.value).catch(() => {});
  });
  document.body.dataset.state = 'ready';
  if (location.hash.startsWith('#s=')) {
    setStatus('Reading the link…');
    linkArrived(location.hash).then(() => {
      document.body.dataset.link = 'read';
    });
  } else {
    setStatus('Ready');
    document.body.dataset.link = 'none';
  }
}

// The browser test drives the page through its controls; this only reads.
// A pane's text, each NUL mark read as the sign U+2400, the notes of a cut
// left out.
function paneText(id) {
  let text = '';
  const walk = (node) => {
    for (const n of node.childNodes) {
      if (n.nodeType === Node.TEXT_NODE)
        text += n.data;
      else if (n.classList.contains('nul'))
        text += NUL_SIGN;
      else if (!n.classList.contains('cut'))
        walk(n);
    }
  };
  walk($(id));
  return text;
}
window.clwPlayground = {
  stdoutText: () => paneText('stdout'),
  stderrText: () => paneText('stderr'),
  fileNames: () => work.files.map((f) => f.name),
  fileText: (name) => {
    const f = work.files.find((x) => x.name === name);
    return f ? new TextDecoder().decode(f.bytes) : null;
  },
  fileBytes: (name) => {
    const f = work.files.find((x) => x.name === name);
    return f ? Array.from(f.bytes) : null;
  },
};

init();
})();
