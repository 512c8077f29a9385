// Installs the packed tarball as a user gets it: into a fresh project made by
// `npm init -y`, offline, with npm's cache inside the project. Such a project
// is CommonJS ("type": "commonjs"); with type 'module' it is made an ES module
// project (`npm pkg set type=module`) before the install. The project's folder
// names it, so its name must be one that npm takes. Returns the project's
// folder; the package is in node_modules/zun.
import { execFileSync } from 'node:child_process';
import { mkdirSync, rmSync } from 'node:fs';
import { join } from 'node:path';

export function installTarball({ tarball, scratch, npm, type }) {
  if (type !== 'module' && type !== 'commonjs') throw new Error(`no project of type ${type}`);
  rmSync(scratch, { recursive: true, force: true });
  mkdirSync(scratch, { recursive: true });
  const run = (args) => execFileSync(npm, args,
    { cwd: scratch, env: npmEnv(scratch), stdio: ['ignore', 'ignore', 'inherit'] });
  run(['init', '-y']);
  if (type === 'module') run(['pkg', 'set', 'type=module']);
  run(['install', '--offline', '--no-save', tarball]);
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
