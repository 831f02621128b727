// The playground in headless Chromium, driven through its own controls.
//
// Usage: node tests/web/browser.js PLAYGROUND_DIR
//
// Opens PLAYGROUND_DIR/index.html from its file (as a reader would, no
// server) and works the page as a reader does: every bundled example runs
// to its expected output; a saved list is replayed in a second run; a link
// brings a session back in a fresh tab as a copy of its own, and a broken
// link says so; Stop and Escape end a run and keep what it wrote; the page
// answers while a run writes its 20 MB; the work comes back after a reload
// and is not replaced without asking; files are bytes; a run cannot write
// outside its folder; an SVG output is a picture; the page fits 400 px,
// follows a dark system theme, and keeps the keyboard's focus; nothing is
// fetched from the network. Each group of checks runs on its own, so that
// one failure does not hide the others. CHROMIUM names the browser.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const {pathToFileURL} = require('url');
const {Browser, findChromium} = require('../../web/cdp.js');

const TOP = path.resolve(__dirname, '..', '..');
const NUL_SIGN = '\u2400';

let failures = 0;
let passes = 0;
function check(what, ok, detail) {
  if (ok) {
    passes++;
    console.log('ok   ' + what);
  } else {
    failures++;
    console.log('FAIL ' + what + (detail ? '\n  ' + String(detail).slice(0, 1500) : ''));
  }
}

function firstDifference(expected, actual) {
  const e = expected.split('\n');
  const a = actual.split('\n');
  let i = 0;
  while (i < e.length && i < a.length && e[i] === a[i]) i++;
  return `line ${i + 1}: expected ${JSON.stringify(e[i])}\n           actual   ${
      JSON.stringify(a[i])}`;
}

function same(what, expected, actual) {
  check(what, expected === actual, expected === actual ? '' : firstDifference(expected, actual));
}

// An expected text as the output panel shows it (the NUL mark kept).
const expectedText = (file) => fs.readFileSync(path.join(TOP, file), 'utf8');

// The sessions the checks use.
const LOOP = 'd 1 A = S S\nd 2 A = I I\n';  // then r ---SII--SII never ends soon
const KEEP = LOOP + 's keep.thm\n';

const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'clw-web-'));

// A file of the page's folder chosen through its file input.
async function upload(page, files) {
  const {root} = await page.send('DOM.getDocument', {});
  const {nodeId} = await page.send('DOM.querySelector', {nodeId: root.nodeId, selector: '#upload'});
  await page.send('DOM.setFileInputFiles', {nodeId, files});
}

// What a click on a download link saves, as bytes.
async function downloaded(page, clickExpr) {
  const dir = fs.mkdtempSync(path.join(scratch, 'dl-'));
  await page.browser.send(
      'Browser.setDownloadBehavior',
      {behavior: 'allowAndName', downloadPath: dir, eventsEnabled: true});
  const done = new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error('no download')), 15000);
    page.browser.listeners.push((m) => {
      if (m.method === 'Browser.downloadProgress' && m.params.state === 'completed') {
        clearTimeout(timer);
        resolve(m.params.guid);
      }
    });
  });
  await page.eval(clickExpr);
  const guid = await done;
  return fs.readFileSync(path.join(dir, guid));
}

// The longest time the page took to answer while `during` went on.
async function answerTimes(page, during) {
  let worst = 0;
  let going = true;
  const poll = (async () => {
    while (going) {
      const t = Date.now();
      await page.eval('1');
      worst = Math.max(worst, Date.now() - t);
      await new Promise((r) => setTimeout(r, 10));
    }
  })();
  try {
    await during();
  } finally {
    going = false;
    await poll;
  }
  return worst;
}

const groups = [];
const group = (name, fn) => groups.push({name, fn});

// ---- examples, files between runs, the NUL mark ----

group('examples', async ({browser, url, dir}) => {
  const t0 = Date.now();
  const page = await browser.newPage(url);
  check(
      'a newcomer sees a placeholder session',
      (await page.eval('document.getElementById("input").placeholder')).includes('r ---SKKx'));
  const guides = await page.eval(
      '[...document.querySelectorAll("#guides a")].map((a) => a.getAttribute("href"))');
  check(
      'the page links to the guides, which are beside it',
      guides.length >= 3 && guides.every((g) => fs.existsSync(path.join(dir, g))),
      JSON.stringify(guides));
  const examples = await page.eval('clwExamples');
  for (const name of ['eqprover', 'demcheck', 'demcheck0', 'eqtree', 'eqcheck', 'ordtype']) {
    check(`there is an example for ${name}`, examples.some((e) => e.name === name));
  }
  let first = true;
  for (const ex of examples) {
    if (!ex.output) continue;
    await page.select('example', ex.name);
    const r = await page.runAndWait(() => page.click('run'));
    if (first) {
      console.log(`page load to the first result: ${Date.now() - t0} ms`);
      first = false;
    }
    console.log(`  example ${ex.name}: the run took ${r.ms} ms in the page`);
    same(`the example ${ex.name} prints its expected output`, ex.output, r.stdout);
    check(
        `the example ${ex.name} ends with status ${ex.status}`, r.status === String(ex.status),
        r.statusLine);
    if (ex.name === 'eqprover') {
      const names = await page.eval('clwPlayground.fileNames()');
      check(
          'the prover example leaves its saved list and map in the files panel',
          names.includes('session.save') && names.includes('eqp.map'), JSON.stringify(names));
    }
  }
  // Reruns of a small example: the worker is kept warm.
  await page.select('example', 'eqprover-guide');
  const times = [];
  for (let i = 0; i < 7; i++) times.push((await page.runAndWait(() => page.click('run'))).ms);
  times.sort((a, b) => a - b);
  console.log(`  the eqprover-guide example run again: median ${times[3]} ms in the page`);

  // The NUL mark: an element the page draws, and the bytes when it is off.
  await page.select('example', 'eqprover');
  const r = await page.runAndWait(() => page.click('run'));
  const mark = await page.eval(`(() => { const m = document.querySelector('#stdout .nul');
    return m && {text: m.textContent, background: getComputedStyle(m).backgroundColor,
                 pane: getComputedStyle(m.parentNode).backgroundColor,
                 width: m.getBoundingClientRect().width}; })()`);
  check(
      'a NUL byte is drawn as a mark of the page, with a width and a background of its own',
      mark && mark.text === 'NUL' && mark.width > 4 && mark.background !== mark.pane,
      JSON.stringify(mark));
  await page.click('show-nul');
  const raw = await page.eval('clwPlayground.stdoutText()');
  check(
      'without the mark the output holds the NUL bytes themselves',
      raw.includes('\0') && !raw.includes(NUL_SIGN) && raw === r.stdout.split(NUL_SIGN).join('\0'));
  await page.click('show-nul');

  // A saved list replayed in a second run, from the files panel.
  const sl = 'tests/eqprover/transcripts/save-load';
  await page.eval(
      'document.querySelectorAll("#files .file button.remove").forEach((b) => b.click())');
  await page.type('args', '');
  await page.type('input', expectedText(sl + '/1.input'));
  const s1 = await page.runAndWait(() => page.click('run'));
  same('a session that saves a list', expectedText(sl + '/1.output'), s1.stdout);
  await page.type('input', expectedText(sl + '/2.input'));
  const s2 = await page.runAndWait(() => page.click('run'));
  same(
      'the second run loads the saved list from the panel', expectedText(sl + '/2.output'),
      s2.stdout);

  // The wait for a key after an invalid premiss ends at once: the whole
  // session is given to the run, as to a piped one.
  const kw = 'tests/eqprover/transcripts/rules';
  await page.type('input', expectedText(kw + '/input'));
  const k = await page.runAndWait(() => page.click('run'));
  same('the run goes on after an invalid premiss', expectedText(kw + '/output'), k.stdout);
  check(
      'the run after an invalid premiss ends with its status',
      k.status === expectedText(kw + '/status').trim(), k.statusLine);
  check('the page shows no error', page.errors.length === 0, page.errors.join('\n'));
});

// ---- the two streams in order ----

group('standard error in order', async ({browser, url}) => {
  const page = await browser.newPage(url);
  const inc = 'tests/demcheck/transcripts/include';
  await page.select('program', 'demcheck');
  for (const name of fs.readdirSync(path.join(TOP, inc, 'files'))) {
    fs.copyFileSync(path.join(TOP, inc, 'files', name), path.join(scratch, name));
    await upload(page, [path.join(scratch, name)]);
  }
  await page.type('input', expectedText(inc + '/input'));
  const r = await page.runAndWait(() => page.click('run'));
  same('the standard output alone', expectedText(inc + '/output'), r.stdout);
  same('the standard error alone', expectedText(inc + '/stderr'), r.stderr);
  await page.click('in-order');
  same(
      'both in the order they were written, as one place receives them',
      expectedText('tests/demcheck/stdin-file/include/2.combined'),
      await page.eval('clwPlayground.stdoutText()'));
  check(
      'the standard error is marked in the joint view',
      (await page.eval('document.querySelector("#stdout .e").textContent')) ===
          expectedText(inc + '/stderr'));
  await page.click('in-order');
});

// ---- links ----

group('share links', async ({browser, url, dir}) => {
  const page = await browser.newPage(url);
  await page.select('example', 'eqprover-routines');
  await page.click('share');
  await page.waitFor('document.getElementById("link").value');
  const link = await page.value('link');
  check(
      'the link is shown with a Copy button and no warning',
      !(await page.eval('document.getElementById("share-box").hidden')) &&
          (await page.text('link-note')) === '');
  await browser.send(
      'Browser.grantPermissions', {permissions: ['clipboardReadWrite', 'clipboardSanitizedWrite']});
  await page.mouseClick('copy');
  await page.waitFor(
      'document.getElementById("copy").textContent !== "Copy" || ' +
      'document.getElementById("status").classList.contains("failed")');
  check(
      'Copy puts the link on the clipboard',
      (await page.text('copy')) === 'Copied' &&
          (await page.eval('navigator.clipboard.readText()')) === link,
      await page.text('status'));

  const ex = (await page.eval('clwExamples')).find((e) => e.name === 'eqprover-routines');
  const tab = await browser.newPage(link);
  await tab.waitFor('document.body.dataset.link === "read"');
  check('the link brings the program back', (await tab.value('program')) === 'eqprover');
  check('the link brings the session back', (await tab.value('input')) === ex.input);
  const tabFiles = {};
  for (const n of await tab.eval('clwPlayground.fileNames()')) {
    tabFiles[n] = Buffer.from(await tab.eval(`clwPlayground.fileBytes(${JSON.stringify(n)})`))
                      .toString('base64');
  }
  same('the link brings the files back', JSON.stringify(ex.files), JSON.stringify(tabFiles));
  check(
      'the tab takes the session out of its address',
      !(await tab.eval('location.href')).includes('#s='));
  const t = await tab.runAndWait(() => tab.click('run'));
  same('the shared session runs to the example output', ex.output, t.stdout);
  // The copy is the tab's own: an edit outlives a reload.
  await tab.type('input', ex.input + 'q\n');
  await tab.reload();
  check(
      'an edit of the shared session outlives a reload',
      (await tab.value('input')) === ex.input + 'q\n');
  // A link opened over edited work asks first.
  await tab.eval(`location.hash = ${JSON.stringify(link.slice(link.indexOf('#')))}`);
  await tab.waitFor('document.getElementById("confirm").open');
  await tab.click('confirm-no');
  await tab.waitFor('!location.hash');
  check(
      'a link opened over edited work asks, and keeping the work keeps it',
      (await tab.value('input')) === ex.input + 'q\n');

  // A link that is not one, and a real one cut in half.
  const bad = await browser.newPage(url + '#s=zAAAAbbbb');
  await bad.waitFor('document.body.dataset.link === "read"');
  const badStatus = await bad.text('status');
  check(
      'a broken link says it cannot be read',
      /link cannot be read/.test(badStatus) &&
          (await bad.eval('document.getElementById("status").classList.contains("failed")')),
      badStatus);
  const half =
      link.slice(0, link.indexOf('#s=') + Math.floor((link.length - link.indexOf('#s=')) / 2));
  const cut = await browser.newPage(half);
  await cut.waitFor('document.body.dataset.link === "read"');
  const cutStatus = await cut.text('status');
  check('a link cut in half says so', /link cannot be read.*cut short/.test(cutStatus), cutStatus);
  const cutInput = await cut.value('input');
  check(
      'a link cut in half keeps what could be read (the program, the start of the session)',
      (await cut.value('program')) === 'eqprover' && cutInput.length > 10 &&
          ex.input.startsWith(cutInput),
      JSON.stringify(cutInput));

  // A link too long for a browser to open is flagged.
  const big = path.join(scratch, 'noise.bin');
  fs.writeFileSync(big, require('crypto').randomBytes(3 << 20));
  await upload(page, [big]);
  await page.waitFor('clwPlayground.fileNames().includes("noise.bin")');
  await page.click('share');
  await page.waitFor('document.getElementById("link").value.length > 3000000');
  check(
      'a link past 2 MB carries a warning', /2 MB/.test(await page.text('link-note')),
      await page.text('link-note'));
});

// ---- stopping ----

group('stop and the output limit', async ({browser, url}) => {
  // A complete run says what the saved list holds.
  const page = await browser.newPage(url + '?limit=1000000000');
  await page.type('input', KEEP + 'q\n');
  await page.runAndWait(() => page.click('run'));
  const saved = await page.eval('clwPlayground.fileBytes("keep.thm")');
  await page.eval(
      'document.querySelectorAll("#files .file button.remove").forEach((b) => b.click())');

  // The same session going on into a reduction that does not end soon.
  for (const how of ['Stop', 'Escape']) {
    await page.type('input', KEEP + 'r ---SII--SII\n');
    await page.eval('document.body.dataset.status = ""');
    await page.click('run');
    await page.waitFor(
        'document.body.dataset.state === "running" && ' +
        'clwPlayground.stdoutText().length > 1000');
    if (how === 'Stop')
      await page.click('stop');
    else
      await page.escape();
    await page.waitFor('document.body.dataset.state === "done"');
    check(
        `${how} ends the run, saying so`,
        (await page.eval('document.body.dataset.status')) === 'stopped' &&
            /Stopped by you/.test(await page.text('status')),
        await page.text('status'));
    const out = await page.eval('clwPlayground.stdoutText()');
    check(
        `after ${how} the output written so far is there, marked cut short`,
        out.startsWith('Demonstration de theoremes de logique combinatoire\n') &&
            out.length > 1000 &&
            /cut short/.test(
                await page.eval('document.querySelector("#stdout .cut:last-child").textContent')));
    check(
        `after ${how} the list saved before is in the files panel`,
        JSON.stringify(await page.eval('clwPlayground.fileBytes("keep.thm")')) ===
            JSON.stringify(saved));
    await page.eval(
        'document.querySelectorAll("#files .file button.remove").forEach((b) => b.click())');
  }
  await page.type('input', 'd 1 A = I I\nq\n');
  const again = await page.runAndWait(() => page.ctrlEnter());
  check(
      'the page runs again after a stop',
      again.status === '0' &&
          again.stdout ===
              'Demonstration de theoremes de logique combinatoire\nd 1: A = I I -> I\u2400 = I\u2400.\n',
      JSON.stringify(again.stdout));

  // A small limit: the output up to it. What the run writes into files
  // counts too: the example saves its list.
  const small = await browser.newPage(url + '?limit=5000');
  await small.select('example', 'eqprover');
  const st = await small.runAndWait(() => small.click('run'));
  check(
      'a run past the limit is stopped with a message',
      st.status === 'stopped' && /Stopped/.test(st.statusLine), st.statusLine);
  const outBytes = Buffer.byteLength(st.stdout.split(NUL_SIGN).join('\0'));
  const fileBytes =
      (await small.eval('clwPlayground.fileNames()'))
          .map(
              async (n) =>
                  (await small.eval(`clwPlayground.fileBytes(${JSON.stringify(n)})`)).length);
  const written = outBytes + (await Promise.all(fileBytes)).reduce((a, b) => a + b, 0);
  check(
      'the stopped run shows the output up to the limit, files counted',
      written > 4000 && written <= 5000 && outBytes > 500 &&
          expectedText('examples/eqprover/output').startsWith(st.stdout),
      `${outBytes} bytes of output, ${written} written: ${JSON.stringify(st.stdout.slice(-80))}`);
});

group('a 20 MB run', async ({browser, url}) => {
  const page = await browser.newPage(url);
  await page.type('input', LOOP + 'r ---SII--SII\n');
  await page.eval(`window.statusChanges = [];
    new MutationObserver(() => statusChanges.push(document.getElementById('status').textContent))
        .observe(document.getElementById('status'), {childList: true, characterData: true, subtree: true});`);
  let r;
  const worst = await answerTimes(page, async () => {
    r = await page.runAndWait(() => page.click('run'));
  });
  check('the run is stopped at the 20 MB limit', r.status === 'stopped', r.statusLine);
  console.log(`  the page answered within ${worst} ms at worst while the run wrote 20 MB`);
  check('the page does not freeze while a run writes 20 MB', worst < 1000, worst + ' ms');
  let t = Date.now();
  await page.eval('document.body.offsetHeight');
  check(
      `after the 20 MB run the page answers within 100 ms (${Date.now() - t} ms)`,
      Date.now() - t < 100);
  const changes = await page.eval('statusChanges');
  check(
      'the status line, which is announced, changed only with the state of the run',
      (await page.eval('document.getElementById("status").getAttribute("aria-live")')) ===
              'polite' &&
          changes.length === 2,
      JSON.stringify(changes));
  check(
      'the output shows its start and its end with the cut between them marked',
      r.stdout.startsWith('Demonstration de theoremes') &&
          (await page.eval('document.querySelectorAll("#stdout .cut").length')) === 2 &&
          (await page.eval('document.getElementById("stdout").textContent.length')) < 400000);
  check(
      'the whole output is offered as a download of 20 MB',
      /20 MB/.test(await page.text('stdout-download')), await page.text('stdout-download'));
  t = Date.now();
  await page.eval('document.getElementById("show-nul").click(); document.body.offsetHeight');
  const toggle = Date.now() - t;
  t = Date.now();
  await page.eval('document.getElementById("show-nul").click(); document.body.offsetHeight');
  check(
      `the NUL toggle is instant after a 20 MB run (${toggle} and ${Date.now() - t} ms)`,
      toggle < 100 && Date.now() - t < 100);

  // Files count too: a short session that saves a doubling list.
  await page.type('input', expectedText('tests/eqtree/lists/doubling.cmd') + 's big.thm\nq\n');
  let d;
  const worstFiles = await answerTimes(page, async () => {
    d = await page.runAndWait(() => page.click('run'));
  });
  check('a run whose saved file passes 20 MB is stopped', d.status === 'stopped', d.statusLine);
  const panel = await page.eval(`[...document.querySelectorAll('#files .file')].map((f) => ({
    name: f.dataset.name, size: f.querySelector('.size').textContent,
    edited: !!f.querySelector('textarea'), shown: f.querySelector('pre') ? f.querySelector('pre').textContent.length : 0,
    download: !!f.querySelector('a.download')}))`);
  const large = panel.filter((f) => / MB$/.test(f.size));
  console.log(`  the page answered within ${worstFiles} ms at worst while the run saved 20 MB`);
  check(
      'a large file is shown by its size, its first lines and a download, not in a text area',
      large.length === 1 && !large[0].edited && large[0].shown > 0 && large[0].shown < 8000 &&
          large[0].download && worstFiles < 1000,
      JSON.stringify(panel));
});

// ---- keeping the work ----

group('the work is kept', async ({browser, url}) => {
  const page = await browser.newPage(url);
  await page.select('program', 'eqtree');
  await page.type('args', 'session.save 3');
  await page.select('program', 'eqprover');
  await page.type('args', '--version');
  await page.type('input', 'd 1 A = I I\n');
  await page.type('new-file', 'notes.thm');
  await page.click('add-file');
  await page.eval(
      `(() => { const t = document.querySelector('#files .file[data-name="notes.thm"] textarea');
    t.value = 'd 2 A = K K\\n'; t.dispatchEvent(new Event('input')); })()`);
  await page.select('program', 'eqtree');
  check('each program keeps its own arguments', (await page.value('args')) === 'session.save 3');
  await page.select('program', 'eqprover');
  check('each program keeps its own arguments (back)', (await page.value('args')) === '--version');
  await page.reload();
  check(
      'a reload brings back the session, the program and its arguments',
      (await page.value('input')) === 'd 1 A = I I\n' &&
          (await page.value('program')) === 'eqprover' &&
          (await page.value('args')) === '--version');
  check(
      'a reload brings back the files',
      (await page.eval('clwPlayground.fileText("notes.thm")')) === 'd 2 A = K K\n');
  await page.select('program', 'eqtree');
  check(
      'a reload brings back the arguments of each program',
      (await page.value('args')) === 'session.save 3');

  // An example does not replace the work without asking.
  await page.select('example', 'demcheck');
  check(
      'an example asks before it replaces unsaved work',
      await page.eval('document.getElementById("confirm").open'));
  await page.click('confirm-no');
  check(
      'keeping the work keeps it',
      (await page.value('input')) === 'd 1 A = I I\n' &&
          (await page.value('program')) === 'eqtree');
  await page.select('example', 'demcheck');
  await page.click('confirm-yes');
  check(
      'agreeing opens the example',
      (await page.value('program')) === 'demcheck' &&
          (await page.value('input')).startsWith('-\\0 a'));
  await page.select('example', 'eqprover');
  check(
      'an example replaces an unedited example without asking',
      !(await page.eval('document.getElementById("confirm").open')) &&
          (await page.value('program')) === 'eqprover');
});

// ---- files are bytes ----

group('files are bytes', async ({browser, url}) => {
  const page = await browser.newPage(url);
  const bytes = Buffer.from([0x63, 0x61, 0x66, 0xe9, 0x0a, 0x00, 0xff, 0x0d, 0x0a, 0xc3, 0xa9]);
  const file = path.join(scratch, 'caf.bin');
  fs.writeFileSync(file, bytes);
  await upload(page, [file]);
  await page.waitFor('clwPlayground.fileNames().includes("caf.bin")');
  const view = await page.eval(
      `(() => { const f = document.querySelector('#files .file[data-name="caf.bin"]');
    return {edited: !!f.querySelector('textarea'), text: f.querySelector('pre').textContent}; })()`);
  check(
      'a file that is not UTF-8 is shown as bytes, not edited as text',
      !view.edited && view.text.startsWith('caf\\xE9\nNUL\\xFF\\r\n\u00e9'), JSON.stringify(view));
  const got = await downloaded(
      page, 'document.querySelector(\'#files .file[data-name="caf.bin"] a.download\').click()');
  check('it downloads byte for byte', got.equals(bytes), got.toString('hex'));
  await page.reload();
  const again = await downloaded(
      page, 'document.querySelector(\'#files .file[data-name="caf.bin"] a.download\').click()');
  check(
      'after a reload it still downloads byte for byte', again.equals(bytes),
      again.toString('hex'));

  for (const name of ['../up.thm', 'a/b', '..']) {
    await page.type('new-file', name);
    await page.click('add-file');
    check(
        `the name ${name} is refused with a message`,
        !(await page.eval('clwPlayground.fileNames()')).includes(name) &&
            /refused/.test(await page.text('file-note')),
        await page.text('file-note'));
  }

  // Writes outside the folder fail as into a folder that does not exist.
  await page.select('program', 'eqprover');
  await page.type('args', '');
  await page.type('input', 'd 1 A = I I\ns /tmp/out.thm\ns ../up.thm\ns nodir/x.thm\nq\n');
  const r = await page.runAndWait(() => page.click('run'));
  const lines = r.stdout.split('\n');
  check(
      'a save outside the folder fails in the program, as into a missing folder',
      lines.includes('Erreur fopen /tmp/out.thm') && lines.includes('Erreur fopen ../up.thm') &&
          lines.includes('Erreur fopen nodir/x.thm') &&
          r.stderr === 'fopen: No such file or directory\n'.repeat(3),
      JSON.stringify(r.stdout + r.stderr));
  const names = await page.eval('clwPlayground.fileNames()');
  check(
      'and nothing is written', !names.some((n) => /out|up|x\.thm/.test(n)), JSON.stringify(names));
});

// ---- pictures ----

group('an SVG output is a picture', async ({browser, url}) => {
  // The picture example is bundled when eqtree's --help names the format;
  // without it the same run is tried by hand.
  const page = await browser.newPage(url);
  if ((await page.eval('clwExamples')).some((e) => e.name === 'eqtree-picture')) {
    await page.select('example', 'eqtree-picture');
  } else {
    await page.select('example', 'eqtree');
    await page.type('args', '--format=svg session.save 576');
  }
  const r = await page.runAndWait(() => page.click('run'));
  if (r.status === '2' && /format/.test(r.stderr)) {
    console.log('skipped: the SVG picture (this eqtree has no --format=svg)');
    return;
  }
  const pic = await page.eval(`(() => { const i = document.getElementById('picture-img');
    return {shown: !document.getElementById('picture').hidden, width: i.naturalWidth}; })()`);
  check(
      'an SVG document in the output is shown as a picture beside its text',
      r.status === '0' && /<svg/.test(r.stdout) && pic.shown && pic.width > 0, JSON.stringify(pic));
});

// ---- a page for everyone ----

group('layout, theme and keyboard', async ({browser, url}) => {
  const narrow = await browser.newPage(url, {width: 400, height: 800});
  await narrow.select('example', 'eqprover');
  await narrow.runAndWait(() => narrow.click('run'));
  const fit = await narrow.eval(
      `(() => { const o = document.getElementById('output-pane').getBoundingClientRect();
    return {scroll: document.documentElement.scrollWidth, width: innerWidth, left: o.left, right: o.right}; })()`);
  check(
      'at 400 px the page has no horizontal scroll and the output is on screen',
      fit.width === 400 && fit.scroll <= 400 && fit.left >= 0 && fit.right <= 400,
      JSON.stringify(fit));

  const lum = (c) => {
    const m = /rgba?\((\d+), (\d+), (\d+)/.exec(c);
    return m ? (0.2126 * m[1] + 0.7152 * m[2] + 0.0722 * m[3]) / 255 : -1;
  };
  const colours = (p) => p.eval(`[getComputedStyle(document.documentElement).backgroundColor,
    getComputedStyle(document.getElementById('stdout')).backgroundColor,
    getComputedStyle(document.getElementById('input')).backgroundColor,
    getComputedStyle(document.documentElement).color]`);
  const dark = await colours(await browser.newPage(url, {dark: true}));
  const light = await colours(narrow);
  check(
      'a dark system theme gives a dark page',
      lum(dark[0]) < 0.2 && lum(dark[1]) < 0.2 && lum(dark[2]) < 0.2 && lum(dark[3]) > 0.7,
      JSON.stringify(dark));
  check(
      'a light one a light page', lum(light[0]) > 0.8 && lum(light[1]) > 0.8 && lum(light[3]) < 0.3,
      JSON.stringify(light));

  const page = await browser.newPage(url);
  await page.type('input', 'd 1 A = I I\nq\n');
  const r = await page.runAndWait(() => page.ctrlEnter());
  check('Ctrl+Enter runs the session', r.status === '0');
  check(
      'after a keyboard run the focus is still in the session',
      (await page.eval('document.activeElement && document.activeElement.id')) === 'input');
  await page.mouseClick('run');
  await page.waitFor('document.body.dataset.state === "done"');
  check(
      'after a click on Run the focus is back on Run',
      (await page.eval('document.activeElement && document.activeElement.id')) === 'run');
});

async function main() {
  const [dir] = process.argv.slice(2);
  if (!dir) {
    console.error('usage: browser.js PLAYGROUND_DIR');
    process.exit(2);
  }
  const url = pathToFileURL(path.resolve(dir, 'index.html')).href;
  const exe = findChromium();
  const browser = new Browser(exe);
  try {
    for (const g of groups) {
      try {
        await g.fn({browser, url, dir});
      } catch (e) {
        failures++;
        console.log(`FAIL ${g.name}: ${e && e.stack ? e.stack : e}`);
      }
      await browser.closePages();
    }
    check(
        'nothing was fetched from the network', browser.fetched.length === 0,
        browser.fetched.join('\n'));
  } catch (e) {
    failures++;
    console.log('FAIL ' + (e && e.stack ? e.stack : e));
    console.log('chromium said: ' + browser.stderr.slice(-1500));
  } finally {
    await browser.close();
    fs.rmSync(scratch, {recursive: true, force: true});
  }
  console.log(`browser: ${passes} passed, ${failures} failed`);
  process.exit(failures ? 1 : 0);
}

main();
