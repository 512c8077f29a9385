// The package's types as a strict TypeScript user meets them: the packed
// tarball installed into an ES module project and into a default project of
// `npm init -y` (CommonJS); consumer.ts (every export of index.d.ts) compiled
// by tsc --strict in each, with module node16 (the ES module project reads
// index.d.ts by the "import" condition of "exports", the CommonJS one
// index.d.cts by "require") and, in the CommonJS project, module commonjs (the
// package's "types"), and what tsc wrote run by node there; and misuse.ts (a
// date without its day, a unit and an overflow of no such name, a Date for a
// Gregorian date, a pattern with options) refused. Run by CTest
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

const here = dirname(fileURLToPath(import.meta.url));
const projects = {};
for (const type of ['module', 'commonjs']) {
  projects[type] = installTarball({
    tarball: process.env.ZUN_JS_TARBALL, scratch: join(process.env.ZUN_JS_SCRATCH, `${type}-project`),
    npm: process.env.ZUN_NPM, type,
  });
  for (const name of ['consumer.ts', 'misuse.ts']) copyFileSync(join(here, name), join(projects[type], name));
}

// tsc --strict on a file of a project, with the module kind given and its
// resolution (node16 with node16, TypeScript's default for commonjs); emitted
// into outDir where one is given, else only checked.
function compile(type, file, module, outDir) {
  const resolution = module === 'node16' ? ['--moduleResolution', 'node16'] : [];
  const output = outDir ? ['--outDir', outDir] : ['--noEmit'];
  const run = spawnSync(tsc, ['--strict', '--target', 'es2020', '--module', module, ...resolution, ...output,
    '--pretty', 'false', file], { cwd: projects[type], encoding: 'utf8' });
  assert.equal(run.error, undefined);
  return { status: run.status, output: run.stdout + run.stderr };
}

test('the consumer imports every export of the installed index.d.ts', () => {
  const types = readFileSync(join(projects.module, 'node_modules', 'zun', 'index.d.ts'), 'utf8');
  // A function with overloads is declared once for each.
  const exported = [...new Set([...types.matchAll(/^export (?:declare )?(?:const|function|class|interface|type) (\w+)/gm)]
    .map(([, name]) => name))];
  assert.ok(exported.length >= 18, `only ${exported.length} exports found in index.d.ts`);
  const imports = [...readFileSync(join(here, 'consumer.ts'), 'utf8').matchAll(/^import (?:type )?\{([^}]*)\} from 'zun';/gm)]
    .flatMap(([, names]) => names.split(',').map((name) => name.trim()).filter(Boolean));
  assert.deepEqual([...new Set(imports)].sort(), [...exported].sort());
});

// The ES module project with node16; the CommonJS project with node16, where
// the package's .d.ts alone would be an ES module that it cannot require
// (TS1479), and with commonjs. What tsc writes runs: it takes the package
// by import or by require as the types said.
const builds = [['module', 'node16'], ['commonjs', 'node16'], ['commonjs', 'commonjs']];
for (const [type, module] of builds) {
  test(`the strict consumer compiles against the installed types in the ${type} project with module ${module}, and runs`,
    () => {
      const outDir = `out-${module}`;
      assert.deepEqual(compile(type, 'consumer.ts', module, outDir), { status: 0, output: '' });
      const written = readFileSync(join(projects[type], outDir, 'consumer.js'), 'utf8');
      assert.match(written, type === 'module' ? /^import .* from 'zun';$/m : /\brequire\("zun"\)/);
      const run = spawnSync(process.execPath, [join(outDir, 'consumer.js')], { cwd: projects[type], encoding: 'utf8' });
      assert.equal(run.status, 0, run.stderr);
      // The texts of the date after 24 January 2001, printed four ways.
      assert.match(run.stdout, /'5-540-1-2',\s+'5-540-1-2',\s+'5-540-1-2',\s+'\{"printed":"5-540-1-2"\}'\s+\] 2451935\n$/);
    });
}

test('a date without its day, a unit and an overflow of no such name, a Date for a Gregorian date and a pattern with options do not compile', () => {
  for (const [type, module] of builds) {
    const { status, output } = compile(type, 'misuse.ts', module);
    const at = `${type} project, module ${module}`;
    assert.notEqual(status, 0, at);
    const errors = output.split('\n').filter((line) => /error TS\d+/.test(line));
    assert.equal(errors.length, 5, `${at}:\n${output}`);
    assert.match(errors[0], /^misuse\.ts\(5,\d+\): error TS2345: /, at);
    assert.match(output, /Property 'day' is missing/, at);
    assert.match(errors[1], /^misuse\.ts\(6,\d+\): error TS2345: Argument of type '"week"'/, at);
    assert.match(errors[2], /^misuse\.ts\(7,\d+\): error TS2322: Type '"clamp"' is not assignable to type 'Overflow/, at);
    assert.match(errors[3], /^misuse\.ts\(8,\d+\): error TS2345: Argument of type 'Date' is not assignable to parameter of type 'GregorianDate'/, at);
    assert.match(errors[4], /^misuse\.ts\(9,\d+\): error TS\d+: /, at);
  }
});
