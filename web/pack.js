// Packs what the page loads with plain script tags, since a page opened from
// a file:// address can fetch nothing: each program module as a string (the
// page starts a worker from it) and the bundled examples.
//
//   node web/pack.js module NAME MODULE.js OUT.js
//   node web/pack.js examples OUT.js HELP_DIR EXAMPLES_DIR...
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
      into[prefix + name] = fs.readFileSync(p).toString('base64');
  }
  return into;
}

// An example is a folder with a README.md, its input, arguments, files,
// expected output and exit status (each may be absent); it runs on the program its name
// starts with (eqprover-guide: eqprover). A file "needs" names a word the
// program's --help must hold, else the example is left out (an option that
// this build of the program lacks). Files are kept as base64, byte for
// byte.
function packExamples(dst, helpDir, dirs) {
  const list = [];
  for (const dir of dirs) {
    for (const name of fs.readdirSync(dir).sort()) {
      const d = path.join(dir, name);
      if (!fs.statSync(d).isDirectory() || !fs.existsSync(path.join(d, 'README.md'))) continue;
      const read = (f) =>
          (fs.existsSync(path.join(d, f)) ? fs.readFileSync(path.join(d, f), 'utf8') : '');
      const program = name.split('-')[0];
      const needs = read('needs').trim();
      if (needs) {
        const help = path.join(helpDir, program + '.help');
        if (!fs.existsSync(help) || !fs.readFileSync(help, 'utf8').includes(needs)) {
          console.log('pack.js: example ' + name + ' left out: ' + program + ' has no ' + needs);
          continue;
        }
      }
      const args = read('args').split('\n');
      if (args[args.length - 1] === '') args.pop();
      list.push({
        name,
        program,
        input: read('input'),
        args,
        readme: read('README.md'),
        output: read('output'),
        status: Number(read('status').trim() || '0'),
        files: fs.existsSync(path.join(d, 'files')) ? readFiles(path.join(d, 'files'), '', {}) : {},
      });
    }
  }
  fs.writeFileSync(dst, 'var clwExamples = ' + JSON.stringify(list, null, 1) + ';\n');
}

const [mode, a, b, c, ...more] = process.argv.slice(2);
if (mode === 'module')
  packModule(a, b, c);
else if (mode === 'examples')
  packExamples(a, b, [c, ...more]);
else {
  console.error('usage: pack.js module NAME MODULE.js OUT.js | examples OUT.js HELP_DIR DIR...');
  process.exit(2);
}
