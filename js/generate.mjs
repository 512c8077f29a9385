// The files of the package that the build makes from the C headers, so that
// the package holds no copy of what the headers state:
//   lib/header.js  lib/header.js.in expanded by the C preprocessor, with
//                  zun_parse.h (and through it zun_format.h, zun_text.h and
//                  zun.h, the headers whose functions zun.wasm compiles in)
//                  read first for its macros: the status list, the formatter's
//                  failures and limits and the bounds, from their X-macros and
//                  macros
//   index.d.ts     index.d.ts.in with the names of those two lists, taken from
//                  the lib/header.js just made, as union types
//   index.d.cts    the same types for the CommonJS entry, index.cjs: TypeScript
//                  takes a .d.ts of a "type": "module" package for an ES
//                  module, which a CommonJS file could not require (TS1479)
// Run by CMake (js/CMakeLists.txt):
//   node generate.mjs C_COMPILER INCLUDE_DIR SOURCE_DIR PACKAGE_DIR
import { spawnSync } from 'node:child_process';
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';

const [compiler, include, source, output] = process.argv.slice(2);
if (!output) throw new Error('usage: node generate.mjs C_COMPILER INCLUDE_DIR SOURCE_DIR PACKAGE_DIR');

// -std=c99: no GNU macros such as `unix` in the text, and the headers as every
// C host reads them. -P: no line markers. The template's comments go.
const template = join(source, 'lib', 'header.js.in');
const run = spawnSync(compiler, ['-E', '-P', '-std=c99', '-x', 'c', '-imacros', join(include, 'zun_parse.h'), template],
  { encoding: 'utf8' });
if (run.error) throw run.error;
if (run.status !== 0) throw new Error(`${compiler} -E ${template} failed:\n${run.stderr}`);
const expanded = run.stdout.split('\n').filter((line) => line.trim() !== '').join('\n');
const header = join(output, 'lib', 'header.js');
mkdirSync(join(output, 'lib'), { recursive: true });
writeFileSync(header, `// Made by the build from include/zun.h, include/zun_format.h and
// include/zun_parse.h: the C preprocessor over js/lib/header.js.in
// (js/generate.mjs). Do not edit.
${expanded}
`);

// Importing it checks that it is JavaScript, and that no name was left unexpanded.
const { STATUS_LIST, FORMAT_ERROR_LIST } = await import(pathToFileURL(header).href);
const union = (list) => list.map(([, name]) => `| '${name}'`).join('\n  ');
const places = { '@ZUN_STATUS_NAMES@': union(STATUS_LIST), '@ZUN_FORMAT_ERROR_NAMES@': union(FORMAT_ERROR_LIST) };
let types = readFileSync(join(source, 'index.d.ts.in'), 'utf8');
for (const [place, names] of Object.entries(places)) {
  if (!types.includes(place)) throw new Error(`index.d.ts.in has no ${place}`);
  types = types.replaceAll(place, names);
}
for (const name of ['index.d.ts', 'index.d.cts']) writeFileSync(join(output, name), types);
