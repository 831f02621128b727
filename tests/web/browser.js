// The playground in headless Chromium, driven through its own controls.
//
// Usage: node tests/web/browser.js PLAYGROUND_DIR [SCREENSHOT.png]
//
// Opens PLAYGROUND_DIR/index.html from its file (as a reader would, no
// server), and checks: the bundled prover example and the evaluator example
// print their expected output in the output panel; a saved list is replayed
// from the files panel in a second run; a shared link brings the session and
// its files back in a fresh tab; a run past the output limit is stopped and
// the page runs again after it; the NUL mark can be switched off; the wait
// for a key after an invalid premiss ends at once; nothing is fetched from
// the network. Chromium is spoken to over the DevTools protocol on a pipe,
// so no package is needed.
// CHROMIUM names the browser (default: chromium on PATH).
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const {spawn} = require('child_process');
const {pathToFileURL} = require('url');

const TOP = path.resolve(__dirname, '..', '..');
const STEP_MS = 30000;

// ---- the DevTools protocol over --remote-debugging-pipe ----

class Browser {
  constructor(exe) {
    this.profile = fs.mkdtempSync(path.join(os.tmpdir(), 'clw-chromium-'));
    const flags = [
      '--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync',
      '--disable-extensions', '--remote-debugging-pipe', '--user-data-dir=' + this.profile,
      '--window-size=1280,900'
    ];
    // Chromium refuses to start as root with its sandbox on.
    if (process.getuid && process.getuid() === 0) flags.push('--no-sandbox');
    this.proc = spawn(
        exe, flags.concat(['about:blank']), {stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe']});
    this.stderr = '';
    this.proc.stderr.on('data', (d) => {
      this.stderr = (this.stderr + d).slice(-4000);
    });
    this.next = 1;
    this.pending = new Map();
    this.listeners = [];
    this.fetched = [];
    let buf = '';
    this.proc.stdio[4].on('data', (d) => {
      buf += d.toString('utf8');
      let i;
      while ((i = buf.indexOf('\0')) >= 0) {
        const msg = JSON.parse(buf.slice(0, i));
        buf = buf.slice(i + 1);
        if (msg.id && this.pending.has(msg.id)) {
          const {resolve, reject} = this.pending.get(msg.id);
          this.pending.delete(msg.id);
          if (msg.error)
            reject(new Error(msg.error.message));
          else
            resolve(msg.result);
        } else if (msg.method) {
          for (const l of this.listeners) l(msg);
        }
      }
    });
    this.exited = new Promise((resolve) => this.proc.on('exit', resolve));
  }

  send(method, params = {}, sessionId) {
    const id = this.next++;
    const msg = {id, method, params};
    if (sessionId) msg.sessionId = sessionId;
    return new Promise((resolve, reject) => {
      this.pending.set(id, {resolve, reject});
      this.proc.stdio[3].write(JSON.stringify(msg) + '\0');
    });
  }

  async newPage(url) {
    const {targetId} = await this.send('Target.createTarget', {url: 'about:blank'});
    const {sessionId} = await this.send('Target.attachToTarget', {targetId, flatten: true});
    const page = new Page(this, sessionId);
    await page.send('Page.enable');
    await page.send('Runtime.enable');
    await page.send('Network.enable');
    this.listeners.push((m) => {
      // Everything the page loads comes from its folder or from itself.
      if (m.sessionId === sessionId && m.method === 'Network.requestWillBeSent' &&
          !/^(file|data|blob|about):/.test(m.params.request.url)) {
        this.fetched.push(m.params.request.url);
      }
    });
    this.listeners.push((m) => {
      if (m.sessionId === sessionId && m.method === 'Runtime.exceptionThrown') {
        page.errors.push(
            m.params.exceptionDetails.exception ? m.params.exceptionDetails.exception.description :
                                                  m.params.exceptionDetails.text);
      }
    });
    await page.goto(url);
    return page;
  }

  async close() {
    try {
      await Promise.race([this.send('Browser.close'), new Promise((r) => setTimeout(r, 3000))]);
    } catch (e) {
      // already gone
    }
    this.proc.kill();
    await this.exited;
    fs.rmSync(this.profile, {recursive: true, force: true});
  }
}

class Page {
  constructor(browser, sessionId) {
    this.browser = browser;
    this.sessionId = sessionId;
    this.errors = [];
  }

  send(method, params) { return this.browser.send(method, params, this.sessionId); }

  async goto(url) {
    await this.send('Page.navigate', {url});
    await this.waitFor('document.body && document.body.dataset.state === \'ready\'');
  }

  async eval(expr) {
    const r = await this.send(
        'Runtime.evaluate', {expression: expr, awaitPromise: true, returnByValue: true});
    if (r.exceptionDetails) {
      throw new Error(
          'in the page: ' +
          (r.exceptionDetails.exception ? r.exceptionDetails.exception.description :
                                          r.exceptionDetails.text));
    }
    return r.result.value;
  }

  async waitFor(expr) {
    const end = Date.now() + STEP_MS;
    while (Date.now() < end) {
      if (await this.eval('!!(' + expr + ')')) return;
      await new Promise((r) => setTimeout(r, 20));
    }
    throw new Error(
        'no ' + expr + ' after ' + STEP_MS / 1000 + ' s; page errors: ' + this.errors.join('; '));
  }

  // The controls, as a reader works them.
  select(id, value) {
    return this.eval(`(() => { const s = document.getElementById(${JSON.stringify(id)});
      s.value = ${JSON.stringify(value)}; s.dispatchEvent(new Event('change'));
      return s.value; })()`);
  }
  type(id, text) {
    return this.eval(`(() => { const t = document.getElementById(${JSON.stringify(id)});
      t.focus(); t.value = ${JSON.stringify(text)}; t.dispatchEvent(new Event('input')); })()`);
  }
  click(id) { return this.eval(`document.getElementById(${JSON.stringify(id)}).click()`); }
  async ctrlEnter() {
    const key = {key: 'Enter', code: 'Enter', windowsVirtualKeyCode: 13, modifiers: 2};
    await this.send('Input.dispatchKeyEvent', Object.assign({type: 'rawKeyDown'}, key));
    await this.send('Input.dispatchKeyEvent', Object.assign({type: 'keyUp'}, key));
  }
  async runAndWait(start) {
    await this.eval('document.body.dataset.status = \'\'');
    await start();
    await this.waitFor('document.body.dataset.state === \'done\' && document.body.dataset.status');
    return {
      stdout: await this.eval('clwPlayground.stdoutText()'),
      stderr: await this.eval('clwPlayground.stderrText()'),
      status: await this.eval('document.body.dataset.status'),
      statusLine: await this.eval('document.getElementById(\'status\').textContent'),
      ms: Number(await this.eval('document.body.dataset.ms')),
    };
  }
  value(id) { return this.eval(`document.getElementById(${JSON.stringify(id)}).value`); }
}

// ---- the checks ----

// An expected text as the output panel shows it (the NUL mark kept).
function expectedText(file) { return fs.readFileSync(file, 'utf8'); }

let failures = 0;
let passes = 0;
function check(what, ok, detail) {
  if (ok) {
    passes++;
    console.log('ok   ' + what);
  } else {
    failures++;
    console.log('FAIL ' + what + (detail ? '\n' + detail : ''));
  }
}

function firstDifference(expected, actual) {
  const e = expected.split('\n');
  const a = actual.split('\n');
  let i = 0;
  while (i < e.length && i < a.length && e[i] === a[i]) i++;
  return `  line ${i + 1}: expected ${JSON.stringify(e[i])}\n           actual   ${
      JSON.stringify(a[i])}`;
}

function same(what, expected, actual) {
  check(what, expected === actual, expected === actual ? '' : firstDifference(expected, actual));
}

async function main() {
  const [dir, shot] = process.argv.slice(2);
  if (!dir) {
    console.error('usage: browser.js PLAYGROUND_DIR [SCREENSHOT.png]');
    process.exit(2);
  }
  const url = pathToFileURL(path.resolve(dir, 'index.html')).href;
  const browser = new Browser(process.env.CHROMIUM || 'chromium');
  try {
    // Page load to the first result, the prover's example run by the Run
    // button: what a reader waits for.
    const t0 = Date.now();
    const page = await browser.newPage(url);
    await page.select('example', 'eqprover');
    const r = await page.runAndWait(() => page.click('run'));
    const firstMs = Date.now() - t0;
    same(
        'the prover example prints its expected output',
        expectedText(path.join(TOP, 'examples/eqprover/output')), r.stdout);
    check('the prover example ends with status 0', r.status === '0', r.statusLine);
    check('the page shows no error', page.errors.length === 0, page.errors.join('\n'));
    console.log(`page load to the first result: ${firstMs} ms (the run itself ${r.ms} ms)`);
    if (shot) {
      const png = await page.send('Page.captureScreenshot', {format: 'png'});
      fs.mkdirSync(path.dirname(path.resolve(shot)), {recursive: true});
      fs.writeFileSync(shot, Buffer.from(png.data, 'base64'));
      console.log('screenshot: ' + shot);
    }
    const names = await page.eval('clwPlayground.fileNames()');
    check(
        'the run left its saved list and map in the files panel',
        names.includes('session.save') && names.includes('eqp.map'), JSON.stringify(names));

    // The NUL mark switched off shows the bytes themselves.
    await page.click('show-nul');
    const raw = await page.eval('clwPlayground.stdoutText()');
    check(
        'without the mark the output holds NUL bytes',
        raw.includes('\0') && !raw.includes('\u2400') &&
            raw === r.stdout.split('\u2400').join('\0'));
    await page.click('show-nul');

    // The evaluator's example, with its file of definitions, run by Ctrl+Enter.
    await page.select('example', 'demcheck');
    const d = await page.runAndWait(() => page.ctrlEnter());
    same(
        'the evaluator example prints its expected output (Ctrl+Enter)',
        expectedText(path.join(TOP, 'examples/demcheck/output')), d.stdout);
    check(
        'the evaluator example ends with status 0 and no error output',
        d.status === '0' && d.stderr === '', d.statusLine + ' ' + d.stderr);

    // A saved list replayed in a second run, from the files panel.
    const sl = path.join(TOP, 'tests/eqprover/transcripts/save-load');
    await page.select('program', 'eqprover');
    await page.eval('document.querySelectorAll(\'#files .file button\').forEach((b) => b.click())');
    await page.type('args', '');
    await page.type('input', fs.readFileSync(path.join(sl, '1.input'), 'utf8'));
    const s1 = await page.runAndWait(() => page.click('run'));
    same('a session that saves a list', expectedText(path.join(sl, '1.output')), s1.stdout);
    await page.type('input', fs.readFileSync(path.join(sl, '2.input'), 'utf8'));
    const s2 = await page.runAndWait(() => page.click('run'));
    same(
        'the second run loads the saved list from the panel',
        expectedText(path.join(sl, '2.output')), s2.stdout);

    // The wait for a key after an invalid premiss ends at once: the whole
    // session is given to the run, as to a piped one.
    const kw = path.join(TOP, 'tests/eqprover/transcripts/rules');
    await page.type('input', fs.readFileSync(path.join(kw, 'input'), 'utf8'));
    const k = await page.runAndWait(() => page.click('run'));
    same(
        'the run goes on after an invalid premiss', expectedText(path.join(kw, 'output')),
        k.stdout);
    check(
        'the run after an invalid premiss ends with its status',
        k.status === fs.readFileSync(path.join(kw, 'status'), 'utf8').trim(), k.statusLine);

    // A shared link: the routines example (its files included) comes back in
    // a fresh tab and runs there to its expected output.
    await page.select('example', 'eqprover-routines');
    await page.click('share');
    await page.waitFor('document.getElementById(\'link\').value');
    const link = await page.value('link');
    const tab = await browser.newPage(link);
    const ex = JSON.parse(fs.readFileSync(path.join(dir, 'examples.js'), 'utf8')
                              .replace(/^var clwExamples = /, '')
                              .replace(/;\s*$/, ''))
                   .find((e) => e.name === 'eqprover-routines');
    check('the link brings the program back', (await tab.value('program')) === 'eqprover');
    check('the link brings the session back', (await tab.value('input')) === ex.input);
    const tabFiles = {};
    for (const n of await tab.eval('clwPlayground.fileNames()')) {
      tabFiles[n] = await tab.eval(`clwPlayground.fileText(${JSON.stringify(n)})`);
    }
    same('the link brings the files back', JSON.stringify(ex.files), JSON.stringify(tabFiles));
    const t = await tab.runAndWait(() => tab.click('run'));
    same(
        'the shared session runs to the example output',
        expectedText(path.join(TOP, 'examples/eqprover-routines/output')), t.stdout);

    // The output limit, made small: the run is stopped, and the next one works.
    const small = await browser.newPage(url + '?limit=5000');
    await small.select('example', 'eqprover');
    const st = await small.runAndWait(() => small.click('run'));
    check(
        'a run past the limit is stopped with a message',
        st.status === 'stopped' && /Stopped/.test(st.statusLine), st.statusLine);
    check(
        'the stopped run shows the output up to the limit',
        Buffer.byteLength(st.stdout.split('\u2400').join('\0')) <= 5000 &&
            expectedText(path.join(TOP, 'examples/eqprover/output'))
                .startsWith(st.stdout.slice(0, 1000)));
    await small.select('example', 'demcheck');
    const again = await small.runAndWait(() => small.click('run'));
    same(
        'the page runs again after a stop',
        expectedText(path.join(TOP, 'examples/demcheck/output')), again.stdout);
    check(
        'nothing was fetched from the network', browser.fetched.length === 0,
        browser.fetched.join('\n'));
  } catch (e) {
    failures++;
    console.log('FAIL ' + (e && e.stack ? e.stack : e));
    console.log('chromium said: ' + browser.stderr.slice(-1500));
  } finally {
    await browser.close();
  }
  console.log(`browser: ${passes} passed, ${failures} failed`);
  process.exit(failures ? 1 : 0);
}

main();
