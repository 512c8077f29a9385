// Installs the packed tarball as a user gets it: offline, with npm's cache
// inside a fresh scratch consumer whose package.json makes it an ES module
// package. Returns the consumer's folder; the package is in node_modules/zun.
import { execFileSync } from 'node:child_process';
import { mkdirSync, rmSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

export function installTarball({ tarball, scratch, npm }) {
  rmSync(scratch, { recursive: true, force: true });
  mkdirSync(scratch, { recursive: true });
  writeFileSync(join(scratch, 'package.json'), JSON.stringify({ name: 'zun-consumer', private: true, type: 'module' }));
  execFileSync(npm, ['install', '--offline', '--no-save', tarball],
    { cwd: scratch, env: npmEnv(scratch), stdio: ['ignore', 'inherit', 'inherit'] });
  return scratch;
}

// npm's environment for a scratch folder: cache inside it, nothing asked of the network.
export function npmEnv(scratch) {
  return {
    ...process.env,
    npm_config_cache: join(scratch, '.npm-cache'),
    npm_config_update_notifier: 'false',
    npm_config_fund: 'false',
    npm_config_audit: 'false',
  };
}
