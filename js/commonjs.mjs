// The package's CommonJS entry, made by the build from its ES modules, so
// that the package has one implementation: index.cjs beside index.js, and a
// lib/NAME.cjs beside each lib/NAME.js that index.js reaches, each the ES
// module's own code with its import and export statements written as
// require and exports, in strict mode as an ES module is. A module whose
// CommonJS form differs in more than that has its own .cjs in js/lib/, which
// is copied: lib/wasm.js waits for zun.wasm with a top-level await, which
// require cannot do, and lib/wasm.cjs compiles it synchronously instead.
//
// Only the forms that the package's modules use are written anew:
//   import { a, b as c } from './x.js';        const { a, b: c } = require('./x.cjs');
//   export { a, b } from './lib/x.js';         const { a, b } = require('./lib/x.cjs');
//   export function f / class C / const x      function f / class C / const x
// and the exports at the end, one `exports.name = name;` each, named as Node
// names the ES module's exports (each module is imported here for them). Any
// other import or export, import.meta or an import() stops the build. Each
// line stays on its line, so that a stack trace names the same line in both.
// Last, require of each module made must give the names that its ES module
// exports.
// Run by CMake (js/CMakeLists.txt), once the package folder holds the ES
// modules and zun.wasm:
//   node commonjs.mjs SOURCE_DIR PACKAGE_DIR
import { existsSync, readFileSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { dirname, join, normalize } from 'node:path';
import { pathToFileURL } from 'node:url';

const [source, output] = process.argv.slice(2);
if (!output) throw new Error('usage: node commonjs.mjs SOURCE_DIR PACKAGE_DIR');

// `a, b as c` of an import or export list, as [name, local] pairs.
function names(list, where) {
  return list.split(',').map((item) => item.trim()).filter(Boolean).map((item) => {
    const match = /^([A-Za-z_$][\w$]*)(?:\s+as\s+([A-Za-z_$][\w$]*))?$/.exec(item);
    if (!match) throw new Error(`${where}: cannot write "${item}" of an import or export list as CommonJS`);
    return [match[1], match[2] ?? match[1]];
  });
}

// The line of an offset of a text, from 1.
const lineAt = (text, offset) => text.slice(0, offset).split('\n').length;

// The CommonJS form of an ES module (`file`, relative to the package folder)
// and the modules that it takes, relative to the package folder.
function commonjs(file, text, exported) {
  const taken = [];
  const required = (specifier, at) => {
    const target = normalize(join(dirname(file), `${specifier}.js`));
    if (target.startsWith('..')) throw new Error(`${file}:${lineAt(text, at)}: ${specifier} lies outside the package`);
    taken.push(target);
    return `require('${specifier}.cjs')`;
  };
  const statement = /^(import|export) \{([^}]*)\} from '(\.\.?\/[\w./-]+)\.js';$/gm;
  let body = text.replace(statement, (_, kind, list, specifier, at) => {
    const pairs = names(list, `${file}:${lineAt(text, at)}`);
    if (kind === 'export' && pairs.some(([name, local]) => name !== local)) {
      throw new Error(`${file}:${lineAt(text, at)}: an export renamed from another module is not written as CommonJS`);
    }
    // The list keeps its line breaks, so every line stays on its line.
    return `const {${list.replace(/\s+as\s+/g, ': ')}} = ${required(specifier, at)};`;
  });
  body = body.replace(/^export (?=(?:async )?function[\s*]|class\s|const\s|let\s)/gm, '');
  // The code without its comments (each replaced by as many line breaks), for
  // what is left to find.
  const code = body.replace(/\/\*[\s\S]*?\*\/|\/\/.*$/gm, (comment) => comment.replace(/[^\n]/g, ''));
  for (const [pattern, what] of [
    [/^\s*(?:import|export)\b/m, 'an import or export of another form'],
    [/\bimport\.meta\b/, 'import.meta'],
    [/\bimport\s*\(/, 'an import()'],
  ]) {
    const match = pattern.exec(code);
    if (match) {
      throw new Error(`${file}:${lineAt(code, match.index)}: ${what}, which CommonJS cannot take as it is: ` +
        `give the module a .cjs of its own in js/${dirname(file) === '.' ? '' : `${dirname(file)}/`}`);
    }
  }
  const exports = exported.map((name) => `exports.${name} = ${name};`).join('\n');
  const end = `\n// Made by the build from ${file} (js/commonjs.mjs): its exports.\n${exports}\n`;
  return { text: `'use strict'; ${body.replace(/\n*$/, '\n')}${end}`, taken };
}

// The relative specifiers of a .cjs module's require calls, relative to the
// package folder.
function requiredBy(file, text) {
  return [...text.matchAll(/\brequire\('(\.\.?\/[\w./-]+)\.cjs'\)/g)]
    .map(([, specifier]) => normalize(join(dirname(file), `${specifier}.js`)));
}

const load = createRequire(import.meta.url);
const exportsOf = async (file) => Object.keys(await import(pathToFileURL(join(output, file)).href)).sort();

const made = new Map(); // ES module -> its .cjs, both relative to the package folder
const queue = ['index.js'];
while (queue.length > 0) {
  const file = queue.shift();
  if (made.has(file)) continue;
  const cjs = file.replace(/\.js$/, '.cjs');
  made.set(file, cjs);
  const own = join(source, cjs);
  let text;
  let taken;
  if (existsSync(own)) {
    text = readFileSync(own, 'utf8');
    taken = requiredBy(file, text);
  } else {
    ({ text, taken } = commonjs(file, readFileSync(join(output, file), 'utf8'), await exportsOf(file)));
  }
  writeFileSync(join(output, cjs), text);
  queue.push(...taken);
}

for (const [file, cjs] of made) {
  const want = await exportsOf(file);
  const got = Object.keys(load(join(output, cjs))).sort();
  if (got.join() !== want.join()) {
    throw new Error(`${cjs} exports ${got.join(', ') || 'nothing'}; ${file} exports ${want.join(', ')}`);
  }
}
