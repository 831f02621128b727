// The playground page: runs a program on the session and the files panel in
// a worker, shows its output and status, and shares a session by a link.
//
// Each program's module comes as a script that hands over its source text
// (modules/NAME.js); a run starts a worker made from that text, so the
// program starts afresh every time and a run that never ends can be stopped
// without the page. The compiled wasm is kept and given to each worker.
'use strict';

(function() {
// The most output a run may print before the page stops it (?limit=N
// in the address sets another, in bytes).
const OUTPUT_LIMIT = Number(new URLSearchParams(location.search).get('limit')) || 20 * 1024 * 1024;
const NUL_SIGN = '\u2400';
const $ = (id) => document.getElementById(id);
const encoder = new TextEncoder();
const decoder = new TextDecoder('utf-8');

const state = {
  files: [],  // {name, bytes, note}
  stdout: new Uint8Array(0),
  stderr: new Uint8Array(0),
  worker: null,
  compiled: {},  // program -> Promise<WebAssembly.Module>
  loaded: {},    // script name -> Promise
  runs: 0,
};

// Scripts are added as tags: a page opened from a file cannot fetch.
function loadScript(name) {
  if (!state.loaded[name]) {
    state.loaded[name] = new Promise((resolve, reject) => {
      const s = document.createElement('script');
      s.src = 'modules/' + name + '.js';
      s.onload = () => resolve(window.clwModules[name]);
      s.onerror = () => reject(new Error('cannot load modules/' + name + '.js'));
      document.head.appendChild(s);
    });
  }
  return state.loaded[name];
}

function base64Bytes(b64) {
  const bin = atob(b64);
  const bytes = new Uint8Array(bin.length);
  for (let i = 0; i < bin.length; i++) bytes[i] = bin.charCodeAt(i);
  return bytes;
}

// The module's wasm, compiled once from the copy embedded in its source.
function compiled(program) {
  if (!state.compiled[program]) {
    state.compiled[program] = loadScript(program).then((text) => {
      const m = /data:application\/octet-stream;base64,([A-Za-z0-9+/=]+)/.exec(text);
      if (!m) throw new Error('no embedded wasm in ' + program);
      return WebAssembly.compile(base64Bytes(m[1]));
    });
  }
  return state.compiled[program];
}

// The module's factory is kept local to the worker's first function.
function workerSource(moduleText, runnerText) {
  return 'self.clwFactory = (function () {\n' + moduleText + '\nreturn Module;\n})();\n' +
      runnerText + '\n' +
      'self.onmessage = async (e) => {\n' +
      '  const o = e.data;\n' +
      '  let pending = 0;\n' +
      '  o.onOutput = (stream, bytes) => {\n' +
      '    pending += bytes.length;\n' +
      '    if (pending >= 1 << 20) { self.postMessage({type: "progress", bytes: pending}); pending = 0; }\n' +
      '  };\n' +
      '  try {\n' +
      '    const r = await self.clwRunner.runModule(self.clwFactory, o);\n' +
      '    self.postMessage(Object.assign({type: "done"}, r));\n' +
      '  } catch (err) {\n' +
      '    self.postMessage({type: "error", message: String(err && err.message || err)});\n' +
      '  }\n' +
      '};\n';
}

// ---- files panel ----

function renderFiles() {
  const box = $('files');
  box.textContent = '';
  for (const f of state.files) {
    const div = document.createElement('div');
    div.className = 'file';
    div.dataset.name = f.name;
    const bar = document.createElement('div');
    bar.className = 'bar';
    const name = document.createElement('span');
    name.className = 'name';
    name.textContent = f.name;
    const note = document.createElement('span');
    note.className = 'note';
    note.textContent = f.note || '';
    const down = document.createElement('a');
    down.textContent = 'download';
    down.href = '#';
    down.addEventListener('click', (e) => {
      e.preventDefault();
      const url = URL.createObjectURL(new Blob([f.bytes]));
      const a = document.createElement('a');
      a.href = url;
      a.download = f.name.split('/').pop();
      document.body.appendChild(a);
      a.click();
      a.remove();
      setTimeout(() => URL.revokeObjectURL(url), 1000);
    });
    const del = document.createElement('button');
    del.textContent = 'remove';
    del.addEventListener('click', () => {
      state.files = state.files.filter((x) => x !== f);
      renderFiles();
    });
    bar.append(name, note, down, del);
    const ta = document.createElement('textarea');
    ta.spellcheck = false;
    ta.value = decoder.decode(f.bytes);
    ta.addEventListener('input', () => {
      f.bytes = encoder.encode(ta.value);
      f.note = '';
      note.textContent = '';
    });
    div.append(bar, ta);
    box.appendChild(div);
  }
}

function setFiles(map) {
  state.files = Object.keys(map).sort().map(
      (name) => ({
        name,
        bytes: typeof map[name] === 'string' ? encoder.encode(map[name]) : map[name],
        note: '',
      }));
  renderFiles();
}

function filesMap() {
  const map = {};
  for (const f of state.files) map[f.name] = f.bytes;
  return map;
}

// After a run the panel holds the folder as the program left it.
function takeFiles(after) {
  const before = filesMap();
  state.files = Object.keys(after).sort().map((name) => {
    let note = '';
    if (!(name in before))
      note = 'written by the run';
    else if (!sameBytes(before[name], after[name]))
      note = 'changed by the run';
    return {name, bytes: after[name], note};
  });
  renderFiles();
}

function sameBytes(a, b) {
  if (a.length !== b.length) return false;
  for (let i = 0; i < a.length; i++)
    if (a[i] !== b[i]) return false;
  return true;
}

// ---- output ----

function shown(bytes) {
  const text = decoder.decode(bytes);
  return $('show-nul').checked ? text.split('\0').join(NUL_SIGN) : text;
}

function renderOutput() {
  $('stdout').textContent = shown(state.stdout);
  $('stderr').textContent = shown(state.stderr);
}

function setStatus(text, failed) {
  $('status').textContent = text;
  $('status').classList.toggle('failed', !!failed);
}

function sizeText(n) { return n >= 1 << 20 ? (n / (1 << 20)).toFixed(0) + ' MB' : n + ' bytes'; }

// ---- running ----

function parseArgs(text) { return text.split(/\s+/).filter((a) => a !== ''); }

function setRunning(running) {
  $('run').disabled = running;
  $('stop').disabled = !running;
  document.body.dataset.state = running ? 'running' : 'done';
}

function stop(message) {
  if (state.worker) {
    state.worker.terminate();
    state.worker = null;
  }
  setRunning(false);
  if (message) setStatus(message, true);
}

async function run() {
  if (state.worker) return;
  const program = $('program').value;
  const started = performance.now();
  const runId = ++state.runs;
  setRunning(true);
  setStatus('Running ' + program + '…');
  let wasmModule, moduleText, runnerText;
  try {
    [wasmModule, moduleText, runnerText] =
        await Promise.all([compiled(program), loadScript(program), loadScript('runner')]);
  } catch (e) {
    stop('Cannot start ' + program + ': ' + e.message);
    return;
  }
  const url = URL.createObjectURL(
      new Blob([workerSource(moduleText, runnerText)], {type: 'text/javascript'}));
  const worker = new Worker(url);
  URL.revokeObjectURL(url);
  state.worker = worker;
  let printed = 0;
  worker.onmessage = (e) => {
    const m = e.data;
    if (runId !== state.runs || state.worker !== worker) return;
    if (m.type === 'progress') {
      printed += m.bytes;
      setStatus('Running ' + program + '… ' + (printed >> 20) + ' MB of output');
      return;
    }
    state.worker = null;
    worker.terminate();
    setRunning(false);
    if (m.type === 'error') {
      setStatus('The run failed: ' + m.message, true);
      return;
    }
    state.stdout = m.stdout;
    state.stderr = m.stderr;
    renderOutput();
    takeFiles(m.files);
    const ms = Math.round(performance.now() - started);
    if (m.stopped) {
      setStatus(
          'Stopped: the output passed ' + sizeText(OUTPUT_LIMIT) + ' (shown up to there)', true);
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
    document.body.dataset.status = m.stopped ? 'stopped' : String(m.status);
    document.body.dataset.ms = String(ms);
  };
  worker.onerror = (e) => {
    if (state.worker === worker) stop('The run failed: ' + (e.message || 'worker error'));
  };
  worker.postMessage({
    args: parseArgs($('args').value),
    stdin: encoder.encode($('input').value),
    files: filesMap(),
    limit: OUTPUT_LIMIT,
    wasmModule,
    programName: program,
  });
}

// ---- examples ----

function loadExample(name) {
  const ex = (window.clwExamples || []).find((x) => x.name === name);
  if (!ex) return;
  $('program').value = ex.program;
  $('input').value = ex.input;
  $('args').value = ex.args.join(' ');
  setFiles(ex.files);
  $('readme').textContent = ex.readme;
  $('readme-box').hidden = !ex.readme;
  state.stdout = new Uint8Array(0);
  state.stderr = new Uint8Array(0);
  renderOutput();
  setStatus('Example ' + name + ' loaded: press Run (Ctrl+Enter)');
}

// ---- sharing ----
// The fragment is "#s=" and the session as JSON, deflated where the
// browser can, in base64url: "z" before deflated data, "j" before plain.

function toBase64Url(bytes) {
  let bin = '';
  for (let i = 0; i < bytes.length; i += 0x8000) {
    bin += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
  }
  return btoa(bin).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
}

function fromBase64Url(text) {
  const b64 = text.replace(/-/g, '+').replace(/_/g, '/');
  return base64Bytes(b64 + '==='.slice((b64.length + 3) % 4));
}

async function pipeThrough(bytes, stream) {
  const out = new Response(new Blob([bytes]).stream().pipeThrough(stream));
  return new Uint8Array(await out.arrayBuffer());
}

async function shareLink() {
  const files = {};
  for (const f of state.files) files[f.name] = toBase64Url(f.bytes);
  const session =
      {v: 1, program: $('program').value, args: $('args').value, input: $('input').value, files};
  const json = encoder.encode(JSON.stringify(session));
  let frag;
  if (typeof CompressionStream === 'function') {
    frag = 'z' + toBase64Url(await pipeThrough(json, new CompressionStream('deflate')));
  } else {
    frag = 'j' + toBase64Url(json);
  }
  const base = location.href.replace(/#.*$/, '');
  return base + '#s=' + frag;
}

async function loadLink(hash) {
  const m = /^#s=([zj])([A-Za-z0-9_-]*)$/.exec(hash);
  if (!m) return false;
  let bytes = fromBase64Url(m[2]);
  if (m[1] === 'z') bytes = await pipeThrough(bytes, new DecompressionStream('deflate'));
  const s = JSON.parse(decoder.decode(bytes));
  if ([...$('program').options].some((o) => o.value === s.program)) $('program').value = s.program;
  $('args').value = s.args || '';
  $('input').value = s.input || '';
  const files = {};
  for (const name of Object.keys(s.files || {})) files[name] = fromBase64Url(s.files[name]);
  setFiles(files);
  setStatus('Shared session loaded: press Run (Ctrl+Enter)');
  return true;
}

// ---- wiring ----

function init() {
  const select = $('example');
  for (const ex of window.clwExamples || []) {
    const o = document.createElement('option');
    o.value = ex.name;
    o.textContent = ex.name + ' (' + ex.program + ')';
    select.appendChild(o);
  }
  select.addEventListener('change', () => loadExample(select.value));
  $('run').addEventListener('click', run);
  $('stop').addEventListener('click', () => stop('Stopped'));
  $('show-nul').addEventListener('change', renderOutput);
  $('program').addEventListener('change', () => compiled($('program').value).catch(() => {}));
  $('add-file').addEventListener('click', () => {
    const name = $('new-file').value.trim();
    if (!name || state.files.some((f) => f.name === name)) return;
    state.files.push({name, bytes: new Uint8Array(0), note: ''});
    state.files.sort((a, b) => (a.name < b.name ? -1 : a.name > b.name ? 1 : 0));
    $('new-file').value = '';
    renderFiles();
  });
  $('upload').addEventListener('change', async () => {
    for (const file of $('upload').files) {
      const bytes = new Uint8Array(await file.arrayBuffer());
      state.files = state.files.filter((f) => f.name !== file.name);
      state.files.push({name: file.name, bytes, note: 'from your disk'});
    }
    state.files.sort((a, b) => (a.name < b.name ? -1 : a.name > b.name ? 1 : 0));
    $('upload').value = '';
    renderFiles();
  });
  $('share').addEventListener('click', async () => {
    const link = await shareLink();
    const box = $('link');
    box.hidden = false;
    box.value = link;
    box.select();
    history.replaceState(null, '', link);
    setStatus('The address now carries this session and its files: copy it to share');
  });
  document.addEventListener('keydown', (e) => {
    if (e.key === 'Enter' && (e.ctrlKey || e.metaKey)) {
      e.preventDefault();
      run();
    }
  });
  window.addEventListener('hashchange', () => loadLink(location.hash));
  loadLink(location.hash)
      .catch((e) => setStatus('The link cannot be read: ' + e.message, true))
      .then((fromLink) => {
        if (!fromLink && !document.body.dataset.status) setStatus('Ready');
        document.body.dataset.state = 'ready';
      });
  compiled($('program').value).catch((e) => setStatus(e.message, true));
}

// The browser test drives the page through its controls; this only reads.
window.clwPlayground = {
  stdoutText: () => $('stdout').textContent,
  stderrText: () => $('stderr').textContent,
  fileNames: () => state.files.map((f) => f.name),
  fileText: (name) => {
    const f = state.files.find((x) => x.name === name);
    return f ? decoder.decode(f.bytes) : null;
  },
};

init();
})();
