// Black-box harness for the API tests: runs a real tandor-server on a free
// loopback port with a fresh data directory and its own database, and talks to
// it over HTTP. Each test file starts its own server(s), so one file's sign-in
// failures, codes and clock moves never reach another file.
//
// Run from the repository root (build first: cmake --build build -j2):
//   TANDOR_TEST_DB=sqlite node --test --test-concurrency=2 server/tests/api/
//   PG_URL=$(scripts/start-postgres)
//   TANDOR_TEST_DB=postgres TANDOR_TEST_PG_URL="$PG_URL" \
//     node --test --test-concurrency=2 server/tests/api/
//   scripts/start-postgres --stop <dir printed on stderr>
//
// Environment:
//   TANDOR_SERVER_BIN   server binary (default: build/server/tandor-server)
//   TANDOR_TEST_DB      "sqlite" (default) or "postgres"
//   TANDOR_TEST_PG_URL  admin URL of a PostgreSQL server, needed for "postgres";
//                       every server gets a database of its own, dropped at the
//                       end. A query string on it (?sslmode=disable) is kept on
//                       each server's database URL.
import { after, before } from 'node:test';
import { spawn, spawnSync } from 'node:child_process';
import { existsSync, mkdtempSync, readdirSync, readFileSync, rmSync, statSync } from 'node:fs';
import { randomBytes } from 'node:crypto';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));

export const SERVER_BIN =
  process.env.TANDOR_SERVER_BIN ?? path.resolve(here, '../../../build/server/tandor-server');
export const DB_KIND = process.env.TANDOR_TEST_DB ?? 'sqlite';
if (DB_KIND !== 'sqlite' && DB_KIND !== 'postgres') {
  throw new Error(`TANDOR_TEST_DB must be "sqlite" or "postgres", not "${DB_KIND}"`);
}

// Debian's interpreter carries python3-aiosmtpd; a pyenv shim on PATH may not.
export const PYTHON = existsSync('/usr/bin/python3') ? '/usr/bin/python3' : 'python3';

const OPEN_TRANSACTION_LOG = 'connection returned to the pool inside a transaction';
const LISTENING = /Tandor Scheduling server listening on http:\/\/127\.0\.0\.1:(\d+)/;

export const PERMISSION_KEYS = [
  'shifts.create',
  'shifts.edit',
  'shifts.cancel',
  'shifts.reassign',
  'requests.view',
  'swaps.manage',
  'claims.manage',
  'time_off.manage',
  'staff.manage',
  'clients.manage',
  'reports.view',
  'settings.manage',
  'locations.manage',
  'service_types.manage',
  'agents.manage',
];
export const ROLES = ['owner', 'manager', 'scheduler', 'office_user'];

let uniqueCounter = 0;
// A fresh e-mail address; tests never share one, so the per-address sign-in
// and code throttles of one test never spill into another.
export function uniqueEmail(label = 'user') {
  uniqueCounter += 1;
  return `${label}.${process.pid}.${uniqueCounter}.${randomBytes(3).toString('hex')}@example.com`;
}

export function decodeJwtPayload(token) {
  const [, payload] = token.split('.');
  return JSON.parse(Buffer.from(payload, 'base64url').toString('utf8'));
}

// One .eml message of an outbox directory, parsed just enough for the tests.
function parseEml(file) {
  const raw = readFileSync(file, 'utf8');
  const split = raw.search(/\r?\n\r?\n/);
  const head = split < 0 ? raw : raw.slice(0, split);
  const body = split < 0 ? '' : raw.slice(split).trim();
  const headers = {};
  for (const line of head.split(/\r?\n(?![ \t])/)) {
    const colon = line.indexOf(':');
    if (colon > 0) headers[line.slice(0, colon).trim().toLowerCase()] = line.slice(colon + 1).trim();
  }
  return { file, raw, headers, body };
}

function addressedTo(message, email) {
  const to = (message.headers.to ?? '').toLowerCase();
  return to.includes(email.toLowerCase());
}

// Every message in <dataDir>/mail addressed to `email`, oldest first. File
// names start with the (test) clock's milliseconds; the modification time
// breaks ties within one millisecond.
export function outboxMessages(dataDir, email) {
  const dir = path.join(dataDir, 'mail');
  if (!existsSync(dir)) return [];
  return readdirSync(dir)
    .filter((name) => name.endsWith('.eml'))
    .map((name) => {
      const full = path.join(dir, name);
      return { full, ms: Number(name.split('-')[0]), mtime: statSync(full, { bigint: true }).mtimeNs };
    })
    .sort((a, b) => a.ms - b.ms || (a.mtime < b.mtime ? -1 : a.mtime > b.mtime ? 1 : 0))
    .map((f) => parseEml(f.full))
    .filter((m) => addressedTo(m, email));
}

export function codeFromMessage(message) {
  const match = /\b(\d{6})\b/.exec(message.body);
  if (!match) throw new Error(`no 6-digit code in message:\n${message.raw}`);
  return match[1];
}

// The code in the newest outbox message for `email`. The server writes mail
// before it replies, so the message is there once the request has returned.
export function readCodeFromOutbox(dataDir, email) {
  const messages = outboxMessages(dataDir, email);
  if (messages.length === 0) throw new Error(`no mail for ${email} in ${dataDir}/mail`);
  return codeFromMessage(messages[messages.length - 1]);
}

export function freePort() {
  return new Promise((resolve, reject) => {
    const srv = net.createServer();
    srv.unref();
    srv.on('error', reject);
    srv.listen(0, '127.0.0.1', () => {
      const { port } = srv.address();
      srv.close(() => resolve(port));
    });
  });
}

function psql(url, sql) {
  const r = spawnSync('psql', [url, '-v', 'ON_ERROR_STOP=1', '-q', '-c', sql], { encoding: 'utf8' });
  if (r.status !== 0) throw new Error(`psql failed (${sql}): ${r.stderr || r.error}`);
}

export class TestServer {
  // extraArgs: further server flags, e.g. ['--min-desktop-version', '1.10.0'].
  // dataDirPrefix: name prefix of the temporary data directory.
  // plainPgUrl: drop any query string of TANDOR_TEST_PG_URL from the database URL.
  // dataDir: a data directory chosen by the test (it need not exist yet; the
  // server creates it), instead of a fresh temporary one. Removed by stop().
  constructor({ extraArgs = [], dataDirPrefix = 'tandor-api-', plainPgUrl = false, dataDir } = {}) {
    this.extraArgs = extraArgs;
    this.dataDirPrefix = dataDirPrefix;
    this.chosenDataDir = dataDir;
    this.plainPgUrl = plainPgUrl;
    this.child = null;
    this.output = '';
  }

  // Creates the data directory and database on the first call; later calls
  // (see restart) run a new process over the same ones.
  async start() {
    if (!this.dataDir) this.prepareStorage();
    return this.startProcess();
  }

  prepareStorage() {
    this.dataDir = this.chosenDataDir ?? mkdtempSync(path.join(os.tmpdir(), this.dataDirPrefix));
    this.dbArgs = [];
    if (DB_KIND === 'postgres') {
      const admin = process.env.TANDOR_TEST_PG_URL;
      if (!admin) throw new Error('TANDOR_TEST_DB=postgres needs TANDOR_TEST_PG_URL (see scripts/start-postgres)');
      this.pgAdminUrl = admin;
      this.pgName = `t_${randomBytes(6).toString('hex')}`;
      psql(admin, `CREATE DATABASE ${this.pgName}`);
      const url = new URL(admin);
      url.pathname = `/${this.pgName}`;
      if (this.plainPgUrl) url.search = '';
      this.dbArgs = ['--database', url.toString()];
    }
  }

  async startProcess() {
    const args = [
      '--data-dir', this.dataDir,
      '--listen', '127.0.0.1:0',
      '--test-clock',
      '--log-level', 'info',
      ...this.dbArgs,
      ...this.extraArgs,
    ];
    this.output = '';
    this.child = spawn(SERVER_BIN, args, { stdio: ['ignore', 'pipe', 'pipe'] });
    const child = this.child;
    this.port = await new Promise((resolve, reject) => {
      const timer = setTimeout(() => fail(new Error('the server did not report its port within 20 s')), 20_000);
      const fail = (err) => {
        clearTimeout(timer);
        reject(new Error(`${err.message}\n--- server output (${SERVER_BIN} ${args.join(' ')}) ---\n${this.output}`));
      };
      const onData = (chunk) => {
        this.output += chunk.toString();
        const m = LISTENING.exec(this.output);
        if (m) {
          clearTimeout(timer);
          resolve(Number(m[1]));
        }
      };
      child.stdout.on('data', onData);
      child.stderr.on('data', onData);
      child.on('error', fail);
      child.on('exit', (code, signal) => fail(new Error(`the server exited early (code ${code}, signal ${signal})`)));
    });
    this.baseUrl = `http://127.0.0.1:${this.port}`;
    return this;
  }

  async restart() {
    await this.stopProcess();
    return this.startProcess();
  }

  async stopProcess() {
    const child = this.child;
    if (child && child.exitCode === null && child.signalCode === null) {
      const exited = new Promise((resolve) => child.once('exit', resolve));
      child.kill('SIGTERM');
      const timer = setTimeout(() => child.kill('SIGKILL'), 5000);
      await exited;
      clearTimeout(timer);
    }
    this.child = null;
  }

  async stop() {
    await this.stopProcess();
    // The pool's check logs this when a connection came back to it inside a
    // transaction (a statement not read to its end): a fault wherever it is.
    const leaked = this.output.includes(OPEN_TRANSACTION_LOG);
    if (this.pgName) {
      try {
        psql(this.pgAdminUrl, `DROP DATABASE IF EXISTS ${this.pgName} WITH (FORCE)`);
      } catch (err) {
        console.error(err.message);
      }
    }
    if (this.dataDir) rmSync(this.dataDir, { recursive: true, force: true });
    if (leaked) {
      const lines = this.output.split('\n').filter((l) => l.includes(OPEN_TRANSACTION_LOG));
      throw new Error(`the server returned a connection to its pool inside a transaction:\n${lines.join('\n')}`);
    }
  }

  // body: a JSON value to send, or with raw: true a text sent as it is.
  async api(method, urlPath, { body, raw = false, token, headers = {} } = {}) {
    const h = { ...headers };
    let payload;
    if (body !== undefined) {
      payload = raw ? body : JSON.stringify(body);
      if (!Object.keys(h).some((k) => k.toLowerCase() === 'content-type')) h['Content-Type'] = 'application/json';
    }
    if (token !== undefined) h.Authorization = `Bearer ${token}`;
    const res = await fetch(this.baseUrl + urlPath, { method, headers: h, body: payload });
    const text = await res.text();
    let json;
    try {
      json = text ? JSON.parse(text) : undefined;
    } catch {
      json = undefined;
    }
    return { status: res.status, json, text, headers: res.headers };
  }

  async advanceClock(seconds) {
    const r = await this.api('POST', '/api/test/clock', { body: { advance_seconds: seconds } });
    if (r.status !== 200) throw new Error(`clock move failed: ${r.status} ${r.text}`);
  }

  outbox(email) {
    return outboxMessages(this.dataDir, email);
  }

  readCode(email) {
    return readCodeFromOutbox(this.dataDir, email);
  }

  register({ orgName = 'Acme Care', fullName = 'Olive Owner', email, password }) {
    return this.api('POST', '/api/auth/register-org', {
      body: { org_name: orgName, full_name: fullName, email, password },
    });
  }

  login(email, password) {
    return this.api('POST', '/api/auth/desktop-login', { body: { email, password } });
  }

  // Registers an organisation and confirms its owner's address with the mailed
  // code; returns the verification reply plus the token's org_id.
  async signUpAndVerify(orgName, email, password, fullName = 'Olive Owner') {
    const reg = await this.register({ orgName, fullName, email, password });
    if (reg.status !== 200) throw new Error(`register-org failed: ${reg.status} ${reg.text}`);
    const code = this.readCode(email);
    const ver = await this.api('POST', '/api/auth/verify-email', { body: { email, code } });
    if (ver.status !== 200) throw new Error(`verify-email failed: ${ver.status} ${ver.text}`);
    const { org_id } = decodeJwtPayload(ver.json.token);
    return { ...ver.json, org_id, email, password };
  }

  // Adds a team login of `role` to the owner's organisation and signs it in;
  // returns its email, token, org_id and the role the sign-in reported.
  async addMember(owner, role, password = 'Tandor-pass-2026') {
    const email = uniqueEmail(role);
    const created = await this.api('POST', '/api/users', {
      token: owner.token,
      body: { org_id: owner.org_id, full_name: `Mo ${role}`, email, password, role, location_id: null },
    });
    if (created.status !== 201) throw new Error(`create ${role}: ${created.status} ${created.text}`);
    const login = await this.login(email, password);
    if (login.status !== 200) throw new Error(`sign-in of ${role}: ${login.status} ${login.text}`);
    return { email, token: login.json.token, org_id: owner.org_id, role: login.json.role };
  }

  // Runs a sub-command against this server's data directory and database.
  runCli(args, { input = '' } = {}) {
    const r = spawnSync(SERVER_BIN, [...args, '--data-dir', this.dataDir, ...this.dbArgs], {
      input,
      encoding: 'utf8',
      timeout: 30_000,
    });
    return { status: r.status, stdout: r.stdout, stderr: r.stderr };
  }
}

// A server for the enclosing file or describe block: started before its tests,
// stopped after them.
export function useServer(options) {
  const server = new TestServer(options);
  before(() => server.start());
  after(() => server.stop());
  return server;
}
