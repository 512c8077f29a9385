// zun.wasm, the library's engine compiled to WebAssembly, instantiated once,
// at import: the import waits for it (a top-level await), so that every
// function of the package is synchronous. The package's CommonJS entry, which
// require cannot make wait, takes it from wasm.cjs instead, compiled
// synchronously from the file.
const wasmUrl = new URL('../zun.wasm', import.meta.url);

async function wasmBytes() {
  // Node reads the file itself (its fetch takes no file: URL before Node 21);
  // a browser fetches it from beside the package's index.js.
  if (wasmUrl.protocol === 'file:' && typeof process === 'object' && process.versions?.node) {
    const { readFile } = await import('node:fs/promises');
    return readFile(wasmUrl);
  }
  const response = await fetch(wasmUrl);
  if (!response.ok) throw new Error(`zun: cannot load ${wasmUrl}: HTTP ${response.status}`);
  return response.arrayBuffer();
}

/** The module's instance (zun.wasm imports nothing). */
export const { instance } = await WebAssembly.instantiate(await wasmBytes(), {});
