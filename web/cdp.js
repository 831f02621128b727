// Headless Chromium spoken to over the DevTools protocol on a pipe, for the
// browser checks, the page benchmark and the guide's screenshot (no package
// needed).
//
//   const {Browser} = require('./cdp.js');
//   const b = new Browser(exe, {width, height, downloads});
//   const page = await b.newPage(url);   // waits for body[data-state=ready]
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const {spawn} = require('child_process');

const STEP_MS = 30000;

// The browser's path: CHROMIUM, else chromium or chromium-browser on PATH.
function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || '').split(':')) {
    for (const name of ['chromium', 'chromium-browser']) {
      const p = path.join(dir, name);
      try {
        fs.accessSync(p, fs.constants.X_OK);
        return p;
      } catch (e) {
        // not here
      }
    }
  }
  return null;
}

class Browser {
  constructor(exe, options = {}) {
    this.profile = fs.mkdtempSync(path.join(os.tmpdir(), 'clw-chromium-'));
    const flags = [
      '--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync',
      '--disable-extensions', '--remote-debugging-pipe', '--user-data-dir=' + this.profile,
      '--window-size=' + (options.width || 1280) + ',' + (options.height || 900)
    ];
    // Chromium refuses to start as root with its sandbox on.
    if (process.geteuid && process.geteuid() === 0) flags.push('--no-sandbox');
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
    this.pages = [];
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

  // A new tab, with the checks every page gets: what it fetches from
  // outside its folder, and the errors it throws.
  async newPage(url, options = {}) {
    const {targetId} = await this.send('Target.createTarget', {url: 'about:blank'});
    const {sessionId} = await this.send('Target.attachToTarget', {targetId, flatten: true});
    const page = new Page(this, sessionId, targetId);
    this.pages.push(page);
    await page.send('Page.enable');
    await page.send('Runtime.enable');
    await page.send('Network.enable');
    this.listeners.push((m) => {
      if (m.sessionId !== sessionId) return;
      if (m.method === 'Network.requestWillBeSent' &&
          !/^(file|data|blob|about):/.test(m.params.request.url)) {
        this.fetched.push(m.params.request.url);
      } else if (m.method === 'Runtime.exceptionThrown') {
        page.errors.push(
            m.params.exceptionDetails.exception ? m.params.exceptionDetails.exception.description :
                                                  m.params.exceptionDetails.text);
      }
      for (const l of page.listeners) l(m);
    });
    if (options.width) {
      await page.send('Emulation.setDeviceMetricsOverride', {
        width: options.width,
        height: options.height || 800,
        deviceScaleFactor: 1,
        mobile: false
      });
    }
    if (options.dark) {
      await page.send(
          'Emulation.setEmulatedMedia',
          {features: [{name: 'prefers-color-scheme', value: 'dark'}]});
    }
    if (url) await page.goto(url);
    return page;
  }

  // Closes every tab opened so far.
  async closePages() {
    for (const p of this.pages.splice(0)) {
      await this.send('Target.closeTarget', {targetId: p.targetId}).catch(() => {});
    }
  }

  async close() {
    try {
      await Promise.race([this.send('Browser.close'), new Promise((r) => setTimeout(r, 3000))]);
    } catch (e) {
      // already gone
    }
    this.proc.kill();
    await this.exited;
    try {
      fs.rmSync(this.profile, {recursive: true, force: true, maxRetries: 10, retryDelay: 100});
    } catch (e) {
      // a child of the browser still writing there: left for the system
    }
  }
}

class Page {
  constructor(browser, sessionId, targetId) {
    this.browser = browser;
    this.sessionId = sessionId;
    this.targetId = targetId;
    this.errors = [];
    this.listeners = [];
  }

  send(method, params) { return this.browser.send(method, params, this.sessionId); }

  async goto(url) {
    await this.send('Page.navigate', {url});
    await this.waitFor('document.body && document.body.dataset.state === \'ready\'');
  }

  async reload() {
    await this.eval('document.body.dataset.state = \'reloading\'');
    await this.send('Page.reload', {});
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

  async waitFor(expr, ms = STEP_MS) {
    const end = Date.now() + ms;
    while (Date.now() < end) {
      if (await this.eval('!!(' + expr + ')')) return;
      await new Promise((r) => setTimeout(r, 20));
    }
    throw new Error(
        'no ' + expr + ' after ' + ms / 1000 + ' s; page errors: ' + this.errors.join('; '));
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
  // A click of the mouse, as the browser sees a reader's (it moves the
  // focus and lets the page use the clipboard).
  async mouseClick(id) {
    const r = await this.eval(`(() => { const e = document.getElementById(${JSON.stringify(id)});
      e.scrollIntoView({block: 'center'}); const b = e.getBoundingClientRect();
      return {x: b.left + b.width / 2, y: b.top + b.height / 2}; })()`);
    for (const type of ['mousePressed', 'mouseReleased']) {
      await this.send(
          'Input.dispatchMouseEvent',
          {type, x: r.x, y: r.y, button: 'left', buttons: 1, clickCount: 1});
    }
  }
  async key(key, code, keyCode, modifiers = 0) {
    const k = {key, code, windowsVirtualKeyCode: keyCode, modifiers};
    await this.send('Input.dispatchKeyEvent', Object.assign({type: 'rawKeyDown'}, k));
    await this.send('Input.dispatchKeyEvent', Object.assign({type: 'keyUp'}, k));
  }
  ctrlEnter() { return this.key('Enter', 'Enter', 13, 2); }
  escape() { return this.key('Escape', 'Escape', 27); }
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
  text(id) { return this.eval(`document.getElementById(${JSON.stringify(id)}).textContent`); }
}

module.exports = {
  Browser,
  Page,
  findChromium
};
