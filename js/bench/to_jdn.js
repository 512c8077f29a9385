// A quick measurement, not a test: how long one toJdn call takes in Node,
// against zdate_to_jdn through the native library, on the same dates (day 1 of
// month 1 of every year of cycle 5).
// Usage: node js/bench/to_jdn.js BUILD_DIR   (BUILD_DIR: the CMake build tree)
import { execFileSync } from 'node:child_process';
import { join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';

const build = resolve(process.argv[2] ?? 'build');
const { toJdn } = await import(pathToFileURL(join(build, 'js', 'package', 'index.js')).href);

const dates = Array.from({ length: 1689 }, (_, k) => ({ cycle: 5, year: k + 1, month: 1, day: 1 }));
const calls = 20_000_000;
function run(n) {
  let sum = 0;
  for (let k = 0; k < n; ++k) sum += toJdn(dates[k % 1689]);
  return sum;
}
run(1_000_000); // warm up the compiler
const start = process.hrtime.bigint();
const sum = run(calls);
const nodeNs = Number(process.hrtime.bigint() - start) / calls;

const nativeNs = Number(execFileSync(join(build, 'js', 'zun_js_bench_native'), [String(calls)], {
  encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'],
}));
console.log(`toJdn in Node ${process.versions.node}: ${nodeNs.toFixed(1)} ns a call (checksum ${sum})`);
console.log(`zdate_to_jdn, native library: ${nativeNs.toFixed(1)} ns a call`);
console.log(`ratio: ${(nodeNs / nativeNs).toFixed(1)}`);
