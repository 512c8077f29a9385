// The tarball that npm pack made, as a user gets it: installed offline into a
// default project of `npm init -y` ("type": "commonjs"), which requires the
// package by name, and into an ES module project, which imports it; the
// examples of the package's README, of the project's (ZUN_README) and of
// docs/javascript.md (ZUN_DOCS_JS) run there as shown, each in the project of
// its kind. Also reads the import and export sections of the installed
// zun.wasm, and checks that npm pack refuses the source folder, which lacks
// zun.wasm.
// Run by CTest (js_tarball) with ZUN_JS_TARBALL, ZUN_JS_SCRATCH, ZUN_NPM,
// ZUN_JS_WASM (the module that the wasm sub-build linked), ZUN_README and
// ZUN_DOCS_JS.
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import { copyFileSync, mkdirSync, readdirSync, readFileSync } from 'node:fs';
import { basename, dirname, join } from 'node:path';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { installTarball, npmEnv } from './install.js';

for (const name of ['ZUN_JS_TARBALL', 'ZUN_JS_SCRATCH', 'ZUN_NPM', 'ZUN_JS_WASM', 'ZUN_README', 'ZUN_DOCS_JS']) {
  if (!process.env[name]) throw new Error(`${name} is not set; run this test through ctest`);
}
const install = (type) => installTarball({
  tarball: process.env.ZUN_JS_TARBALL, scratch: join(process.env.ZUN_JS_SCRATCH, `${type}-project`),
  npm: process.env.ZUN_NPM, type,
});
// The project of each kind, by the input type of node that runs its code.
const projects = { commonjs: install('commonjs'), module: install('module') };
const scratch = projects.module;
const installed = join(scratch, 'node_modules', 'zun');

test('the tarball installs offline with the ES module, the CommonJS entry, the types of each and zun.wasm', () => {
  assert.deepEqual(readdirSync(installed).sort(),
    ['LICENSE', 'README.md', 'index.cjs', 'index.d.cts', 'index.d.ts', 'index.js', 'lib', 'package.json', 'zun.wasm']);
  // lib/ holds the modules that index.js imports and index.cjs requires, and
  // the modules that they take, and nothing else.
  const reached = new Set();
  const visit = (file) => {
    const text = readFileSync(file, 'utf8');
    const taken = [...text.matchAll(/^(?:import|export) [^;]*? from '\.\/(?:lib\/)?([\w.]+)';$/gms),
      ...text.matchAll(/\brequire\('\.\/(?:lib\/)?([\w.]+\.cjs)'\)/g)];
    for (const [, name] of taken) {
      if (reached.has(name)) continue;
      reached.add(name);
      visit(join(installed, 'lib', name));
    }
  };
  visit(join(installed, 'index.js'));
  visit(join(installed, 'index.cjs'));
  assert.deepEqual(readdirSync(join(installed, 'lib')).sort(), [...reached].sort());
  assert.ok(reached.has('wasm.cjs') && reached.has('dates.cjs'), [...reached].join(' '));
  const manifest = JSON.parse(readFileSync(join(installed, 'package.json'), 'utf8'));
  assert.equal(manifest.name, 'zun');
  assert.equal(manifest.type, 'module');
  assert.deepEqual(manifest.exports['.'], {
    import: { types: './index.d.ts', default: './index.js' },
    require: { types: './index.d.cts', default: './index.cjs' },
  });
  const types = (name) => readFileSync(join(installed, name), 'utf8');
  assert.equal(types('index.d.cts'), types('index.d.ts'));
  assert.equal(manifest.dependencies, undefined, 'the package needs nothing else at run time');
  assert.deepEqual(readFileSync(join(installed, 'zun.wasm')), readFileSync(process.env.ZUN_JS_WASM));
  assert.equal(manifest.license, 'MIT');
  assert.match(readFileSync(join(installed, 'LICENSE'), 'utf8'), /^MIT License/);
});

test('npm pack refuses the source folder, which has no zun.wasm, and says to build with CMake', () => {
  // The package's files as the source tree holds them, without zun.wasm.
  const source = join(scratch, 'source');
  mkdirSync(source);
  const js = join(dirname(fileURLToPath(import.meta.url)), '..');
  for (const name of ['package.json', 'index.js', 'README.md']) copyFileSync(join(js, name), join(source, name));
  const pack = spawnSync(process.env.ZUN_NPM, ['pack', '--offline', '--pack-destination', source],
    { cwd: source, env: npmEnv(scratch), encoding: 'utf8' });
  assert.notEqual(pack.status, 0, 'npm pack succeeded without zun.wasm');
  assert.match(pack.stderr, /zun\.wasm is missing beside index\.js.*Build with CMake.*build\/js\/package\//);
  assert.deepEqual(readdirSync(source).filter((name) => name.endsWith('.tgz')), []);
});

// Node as a user runs it in a project: `node -e` takes CommonJS, as in a
// default project; an ES module project's code needs --input-type=module.
function node(type, program) {
  const args = type === 'module' ? ['--input-type=module', '-e', program] : ['-e', program];
  return execFileSync(process.execPath, args, { cwd: projects[type], encoding: 'utf8' });
}

test('the default project of npm init -y is CommonJS, the other an ES module project', () => {
  const typeOf = (type) => JSON.parse(readFileSync(join(projects[type], 'package.json'), 'utf8')).type;
  assert.ok([undefined, 'commonjs'].includes(typeOf('commonjs')), typeOf('commonjs'));
  assert.equal(typeOf('module'), 'module');
});

// The same calls, by require and by import; the dates print as their text.
const uses = `
    const date = parse('5-565-12-17');
    let refused;
    try { parse('5-540-1-31'); } catch (error) { refused = error instanceof ZunError && error.code; }
    console.log(JSON.stringify({ jdn: toJdn(date), gregorian: toGregorian(date), refused, date, text: String(date) }));`;
const taking = {
  commonjs: `const { parse, toJdn, toGregorian, ZunError } = require('zun');${uses}`,
  module: `import { parse, toJdn, toGregorian, ZunError } from 'zun';${uses}`,
};
for (const type of ['commonjs', 'module']) {
  const how = type === 'module' ? 'an ES module imports' : 'a CommonJS module requires';
  test(`${how} the package by name and calls it synchronously`, () => {
    assert.deepEqual(JSON.parse(node(type, taking[type])), {
      jdn: 2461400, gregorian: { year: 2026, month: 12, day: 25 }, refused: 'ERR_DAY_RANGE', date: '5-565-12-17',
      text: '5-565-12-17',
    });
  });
}

test('require and import give the same names, and a CommonJS module imports the ES module too', () => {
  const names = (type, program) => JSON.parse(node(type, program));
  const print = 'console.log(JSON.stringify(Object.keys(zun).sort()))';
  const required = names('commonjs', `const zun = require('zun'); ${print}`);
  assert.ok(required.includes('parse') && required.includes('ZunError'), required.join(' '));
  assert.deepEqual(names('module', `import * as zun from 'zun'; ${print}`), required);
  assert.deepEqual(names('commonjs', `import('zun').then((zun) => ${print})`), required);
  // In a CommonJS module the package is the CommonJS entry, compiled from
  // the file; an import() takes the ES module: two instances of the package,
  // each with its own ZunError.
  const program = `const zun = require('zun');
    import('zun').then((es) => console.log(JSON.stringify(
      [require.resolve('zun'), String(es.parse('540-1-1')), es.ZunError === zun.ZunError])));`;
  const [resolved, text, same] = names('commonjs', program);
  assert.equal(basename(resolved), 'index.cjs');
  assert.equal(text, '5-540-1-1');
  assert.equal(same, false);
});

// Runs a ```js block in the project of its kind: each console.log line prints
// what the comment at its end shows.
function runBlock(page, line, block, type = 'module') {
  const shown = [...block.matchAll(/^\s*console\.log\(.*\); *\/\/ (.*)$/gm)].map(([, comment]) => comment);
  assert.ok(shown.length > 0, `${page}:${line}: the example shows no output`);
  const output = node(type, block);
  assert.deepEqual(output.split('\n').slice(0, -1), shown, `${page}:${line}: the example prints another output`);
  return shown;
}

// The blocks of a page marked <!-- node --> (an ES module) or
// <!-- node: commonjs --> (CommonJS) on the line before the fence, with the
// line of each fence; there must be one at least, and each a ```js block.
function markedBlocks(page) {
  const text = readFileSync(page, 'utf8');
  const blocks = [...text.matchAll(/^<!-- node(?:: (\w+))? -->\n```(\w*)\n(.*?)^```$/gms)].map((match) => ({
    line: text.slice(0, match.index).split('\n').length + 1,
    type: match[1] ?? 'module',
    language: match[2],
    block: match[3],
  }));
  assert.ok(blocks.length > 0, `${page}: no block marked <!-- node -->`);
  for (const { line, language, type } of blocks) {
    assert.equal(language, 'js', `${page}:${line}: a node block is a js block`);
    assert.ok(type in projects, `${page}:${line}: no project of type ${type}`);
  }
  return blocks;
}

test("the package's README example prints what it shows", () => {
  const readme = join(installed, 'README.md');
  const block = /^```js\n(.*?)^```$/ms.exec(readFileSync(readme, 'utf8'))?.[1];
  assert.ok(block, `${readme}: no js block`);
  const shown = runBlock(readme, 'its js block', block);
  assert.ok(shown.some((line) => /Astarte/.test(line)), `${readme}: the example writes a date with its month's name`);
});

for (const name of ['ZUN_README', 'ZUN_DOCS_JS']) {
  test(`every JavaScript example of ${name} prints what it shows`, () => {
    const page = process.env[name];
    for (const { line, block, type } of markedBlocks(page)) runBlock(page, line, block, type);
  });

  test(`${name} names the tarball that the build makes`, () => {
    const page = process.env[name];
    const built = basename(process.env.ZUN_JS_TARBALL);
    const named = [...readFileSync(page, 'utf8').matchAll(/\bzun-[\w.]*\.tgz\b/g)].map(([tarball]) => tarball);
    assert.ok(named.length > 0, `${page}: no tarball named`);
    assert.deepEqual([...new Set(named)], [built], page);
  });
}

// The import and export sections of a WebAssembly binary.
function wasmInterface(bytes) {
  let at = 8;
  const u32 = () => {
    let value = 0;
    for (let shift = 0; ; shift += 7) {
      const byte = bytes[at++];
      value += (byte & 0x7f) * 2 ** shift;
      if (byte < 0x80) return value;
    }
  };
  const name = () => {
    const length = u32();
    const text = new TextDecoder().decode(bytes.subarray(at, at + length));
    at += length;
    return text;
  };
  assert.deepEqual([...bytes.subarray(0, 8)], [0x00, 0x61, 0x73, 0x6d, 0x01, 0x00, 0x00, 0x00], 'a WebAssembly 1 binary');
  const kinds = ['function', 'table', 'memory', 'global'];
  const imports = [];
  const exports = [];
  while (at < bytes.length) {
    const id = bytes[at++];
    const size = u32();
    const end = at + size;
    if (id === 2) {
      // Any import at all is a fault: the first one's name is enough to tell.
      const count = u32();
      if (count > 0) imports.push(`${name()}.${name()}`);
      if (count > 1) imports.push(`and ${count - 1} more`);
    } else if (id === 7) {
      for (let n = u32(); n > 0; --n) {
        const exported = name();
        exports.push(`${kinds[bytes[at++]]} ${exported}`);
        u32();
      }
    }
    at = end;
  }
  return { imports, exports };
}

test("zun.wasm imports nothing and exports the library's functions, the wrappers of the headers' helpers, its memory and where its free memory begins", () => {
  const bytes = readFileSync(join(installed, 'zun.wasm'));
  const { imports, exports } = wasmInterface(bytes);
  assert.deepEqual(imports, []);
  const expected = [
    // The six functions, and the five of calendar arithmetic after them.
    'function is_long_zun_year', 'function jdn_to_zdate', 'function zdate_str_to_zdate',
    'function zdate_to_ce_date', 'function zdate_to_jdn', 'function zmonth_length',
    'function zdate_add_days', 'function zdate_add_months', 'function zdate_add_years',
    'function zdate_months_between', 'function zdate_years_between',
    // The library's words of a refused date (zun_describe of zun_text.h).
    'function zdate_describe',
    // zun_format.h's formatter and its words for a bad pattern, zun.h's inline
    // helpers, zun_gregorian.h's JDN and month lengths, zun_text.h's ISO 8601
    // date-time reader, and zun_parse.h's strict reading, pattern reader,
    // words of a refusal and Gregorian hint (js/wasm/*_export.c).
    'function zun_wasm_format', 'function zun_wasm_describe_pattern', 'function zun_wasm_weekday',
    'function zun_wasm_day_of_year', 'function zun_wasm_months_in_year', 'function zun_wasm_gregorian_to_jdn',
    'function zun_wasm_gregorian_month_length', 'function zun_wasm_read_iso_date_time',
    'function zun_wasm_read_date_text', 'function zun_wasm_parse', 'function zun_wasm_parse_describe',
    'function zun_wasm_gregorian_hint',
    // zun_text.h's writer of the date text (js/wasm/text_export.c).
    'function zun_wasm_write_date_text',
    'global __heap_base', 'memory memory',
  ];
  assert.deepEqual(exports.sort(), expected.sort());
  // Node's own reading agrees.
  const module = new WebAssembly.Module(bytes);
  assert.deepEqual(WebAssembly.Module.imports(module), []);
  assert.equal(WebAssembly.Module.exports(module).length, expected.length);
});
