// zun.wasm for the package's CommonJS entry, as lib/wasm.js gives it to the ES
// module: instantiated once, when the entry is first required, so that every
// function of the package is synchronous. require cannot wait for a promise,
// so the module is compiled synchronously from the file beside index.cjs (in
// Node: a browser takes the ES module).
'use strict';
const { readFileSync } = require('node:fs');
const { join } = require('node:path');

const compiled = new WebAssembly.Module(readFileSync(join(__dirname, '..', 'zun.wasm')));
/** The module's instance (zun.wasm imports nothing). */
exports.instance = new WebAssembly.Instance(compiled, {});
