// The package's types as a strict TypeScript user meets them: the packed
// tarball installed into a scratch consumer, consumer.ts (every export of
// index.d.ts) compiled by tsc --noEmit --strict, and misuse.ts (a date without
// its day, a unit and an overflow of no such name, a Date for a Gregorian
// date, a pattern with options) refused. Run by CTest
// (js_typescript) with plain node, not --test, so that a machine without tsc
// skips with exit status 77; set are ZUN_JS_TARBALL, ZUN_JS_SCRATCH, ZUN_NPM
// and ZUN_TSC (empty where CMake found no tsc).
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { copyFileSync, readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { installTarball } from './install.js';

for (const name of ['ZUN_JS_TARBALL', 'ZUN_JS_SCRATCH', 'ZUN_NPM']) {
  if (!process.env[name]) throw new Error(`${name} is not set; run this test through ctest`);
}
const tsc = process.env.ZUN_TSC;
if (!tsc || tsc.endsWith('NOTFOUND')) {
  console.log('skipped: no tsc (Debian package node-typescript)');
  process.exit(77);
}

const scratch = installTarball({ tarball: process.env.ZUN_JS_TARBALL, scratch: process.env.ZUN_JS_SCRATCH, npm: process.env.ZUN_NPM });
const here = dirname(fileURLToPath(import.meta.url));
for (const name of ['consumer.ts', 'misuse.ts']) copyFileSync(join(here, name), join(scratch, name));

// The consumer is an ES module of a "type": "module" package, so node16
// resolution reads the package's "exports" (its "types" condition), as Node
// would load it.
function compile(file) {
  const run = spawnSync(tsc, ['--noEmit', '--strict', '--target', 'es2020', '--module', 'node16',
    '--moduleResolution', 'node16', '--pretty', 'false', file], { cwd: scratch, encoding: 'utf8' });
  assert.equal(run.error, undefined);
  return { status: run.status, output: run.stdout + run.stderr };
}

test('the consumer imports every export of the installed index.d.ts', () => {
  const types = readFileSync(join(scratch, 'node_modules', 'zun', 'index.d.ts'), 'utf8');
  // A function with overloads is declared once for each.
  const exported = [...new Set([...types.matchAll(/^export (?:declare )?(?:const|function|class|interface|type) (\w+)/gm)]
    .map(([, name]) => name))];
  assert.ok(exported.length >= 18, `only ${exported.length} exports found in index.d.ts`);
  const imports = [...readFileSync(join(scratch, 'consumer.ts'), 'utf8').matchAll(/^import (?:type )?\{([^}]*)\} from 'zun';/gm)]
    .flatMap(([, names]) => names.split(',').map((name) => name.trim()).filter(Boolean));
  assert.deepEqual([...new Set(imports)].sort(), [...exported].sort());
});

test('the strict consumer compiles against the installed types', () => {
  assert.deepEqual(compile('consumer.ts'), { status: 0, output: '' });
});

test('a date without its day, a unit and an overflow of no such name, a Date for a Gregorian date and a pattern with options do not compile', () => {
  const { status, output } = compile('misuse.ts');
  assert.notEqual(status, 0);
  const errors = output.split('\n').filter((line) => /error TS\d+/.test(line));
  assert.equal(errors.length, 5, output);
  assert.match(errors[0], /^misuse\.ts\(5,\d+\): error TS2345: /);
  assert.match(output, /Property 'day' is missing/);
  assert.match(errors[1], /^misuse\.ts\(6,\d+\): error TS2345: Argument of type '"week"'/);
  assert.match(errors[2], /^misuse\.ts\(7,\d+\): error TS2322: Type '"clamp"' is not assignable to type 'Overflow/);
  assert.match(errors[3], /^misuse\.ts\(8,\d+\): error TS2345: Argument of type 'Date' is not assignable to parameter of type 'GregorianDate'/);
  assert.match(errors[4], /^misuse\.ts\(9,\d+\): error TS\d+: /);
});
