// Packs what the page loads with plain script tags, since a page opened from
// a file:// address can fetch nothing: each program module as a string (the
// page starts a worker from it) and the bundled examples.
//
//   node web/pack.js module NAME MODULE.js OUT.js
//   node web/pack.js examples EXAMPLES_DIR OUT.js
'use strict';
const fs = require('fs');
const path = require('path');

function packModule(name, src, dst) {
  const text = fs.readFileSync(src, 'utf8');
  const body = 'var clwModules = self.clwModules || (self.clwModules = {});\n' +
      'clwModules[' + JSON.stringify(name) + '] = ' + JSON.stringify(text) + ';\n';
  fs.writeFileSync(dst, body);
}

function readFiles(dir, prefix, into) {
  for (const name of fs.readdirSync(dir).sort()) {
    const p = path.join(dir, name);
    if (fs.statSync(p).isDirectory())
      readFiles(p, prefix + name + '/', into);
    else
      into[prefix + name] = fs.readFileSync(p, 'utf8');
  }
  return into;
}

// An example is a folder with an input and its expected output; it runs on
// the program its name starts with (eqprover-guide: eqprover).
function packExamples(dir, dst) {
  const list = [];
  for (const name of fs.readdirSync(dir).sort()) {
    const d = path.join(dir, name);
    if (!fs.statSync(d).isDirectory() || !fs.existsSync(path.join(d, 'input'))) continue;
    const read = (f) =>
        (fs.existsSync(path.join(d, f)) ? fs.readFileSync(path.join(d, f), 'utf8') : '');
    const args = read('args').split('\n');
    if (args[args.length - 1] === '') args.pop();
    list.push({
      name,
      program: name.split('-')[0],
      input: read('input'),
      args,
      readme: read('README.md'),
      output: read('output'),
      files: fs.existsSync(path.join(d, 'files')) ? readFiles(path.join(d, 'files'), '', {}) : {},
    });
  }
  fs.writeFileSync(dst, 'var clwExamples = ' + JSON.stringify(list, null, 1) + ';\n');
}

const [mode, a, b, c] = process.argv.slice(2);
if (mode === 'module')
  packModule(a, b, c);
else if (mode === 'examples')
  packExamples(a, b);
else {
  console.error('usage: pack.js module NAME MODULE.js OUT.js | examples DIR OUT.js');
  process.exit(2);
}
