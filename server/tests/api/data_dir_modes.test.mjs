// The data directory holds the token signing key (in the SQLite database) and
// mail with sign-in codes: only the server's own user may read any of it,
// whatever the umask the server was started with, and an older install's
// loose modes are tightened at start.
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { chmodSync, existsSync, mkdirSync, mkdtempSync, readdirSync, rmSync, statSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { DB_KIND, SERVER_BIN, TestServer, uniqueEmail } from './harness.mjs';

const mode = (file) => statSync(file).mode & 0o777;
const octal = (m) => `0${m.toString(8)}`;

// The files of one install whose modes matter, those that exist.
function privateFiles(dataDir) {
  const mail = path.join(dataDir, 'mail');
  const files = [dataDir];
  if (DB_KIND === 'sqlite') {
    for (const suffix of ['', '-wal', '-shm']) files.push(path.join(dataDir, `tandor.db${suffix}`));
  }
  if (existsSync(mail)) {
    files.push(mail, ...readdirSync(mail).map((name) => path.join(mail, name)));
  }
  return files;
}

function assertOwnerOnly(files) {
  for (const file of files) {
    assert.ok(existsSync(file), `${file} exists`);
    const m = mode(file);
    const expected = statSync(file).isDirectory() ? 0o700 : 0o600;
    assert.equal(octal(m), octal(expected), file);
  }
}

describe('data directory modes', () => {
  const root = mkdtempSync(path.join(os.tmpdir(), 'tandor-modes-'));
  // A directory the server must create itself, under the test's usual umask 022.
  const server = new TestServer({ dataDir: path.join(root, 'data') });
  before(() => server.start());
  after(async () => {
    await server.stop();
    rmSync(root, { recursive: true, force: true });
  });

  it('are owner-only for a new install, mail included', async () => {
    const email = uniqueEmail('modes');
    const reg = await server.register({ orgName: 'Mode Org', email, password: 'amber-kettle-42' });
    assert.equal(reg.status, 200, reg.text);
    assert.equal(server.outbox(email).length, 1);

    const files = privateFiles(server.dataDir);
    if (DB_KIND === 'sqlite') {
      assert.ok(files.includes(path.join(server.dataDir, 'tandor.db-wal')));
    }
    assert.ok(files.some((f) => f.endsWith('.eml')), 'an outbox message');
    assertOwnerOnly(files);
  });

  it('are tightened at start when an older install left them readable', async () => {
    // A crash leaves the WAL and shared-memory files behind, as they were.
    const exited = new Promise((resolve) => server.child.once('exit', resolve));
    server.child.kill('SIGKILL');
    await exited;

    const files = privateFiles(server.dataDir);
    for (const file of files) chmodSync(file, statSync(file).isDirectory() ? 0o755 : 0o644);
    const stray = path.join(server.dataDir, 'notes.txt');
    writeFileSync(stray, 'not ours');
    chmodSync(stray, 0o644);

    await server.startProcess();
    assertOwnerOnly(files);
    assert.equal(octal(mode(stray)), '0644', 'files the server does not own are left alone');

    for (const file of files.filter((f) => !f.endsWith('.eml'))) {
      assert.ok(server.output.includes(`restricted ${file} to its owner`), `the log names ${file}`);
    }
    assert.match(server.output, /restricted 1 outbox message\(s\) in \S+ to their owner/);
    assert.doesNotMatch(server.output, /notes\.txt/);

    const after = await server.api('GET', '/api/app-version?platform=desktop&version=1.0.0');
    assert.equal(after.status, 200, 'the server runs on the tightened files');
  });

  it('of a database elsewhere: only its own files are tightened, not the directory it sits in', () => {
    const shared = path.join(root, 'shared');
    mkdirSync(shared, { mode: 0o755 });
    chmodSync(shared, 0o755);
    const db = path.join(shared, 'custom.db');
    writeFileSync(db, '');
    chmodSync(db, 0o644);
    const dataDir = path.join(root, 'other-data');

    const r = spawnSync(SERVER_BIN, ['migrate', '--data-dir', dataDir, '--database', `sqlite:${db}`], {
      encoding: 'utf8',
      timeout: 30_000,
    });
    assert.equal(r.status, 0, r.stderr);
    assert.equal(octal(mode(db)), '0600');
    assert.equal(octal(mode(shared)), '0755', 'the directory of a database elsewhere is not ours');
    // The data directory still holds the mail outbox, so it is made owner-only.
    assert.equal(octal(mode(dataDir)), '0700');
    assert.equal(existsSync(path.join(dataDir, 'tandor.db')), false);
  });
});
