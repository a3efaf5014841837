// Mail through a real SMTP server: an aiosmtpd sink storing a Maildir.
import { describe, it, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, readdirSync, rmSync } from 'node:fs';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { PYTHON, TestServer, freePort, uniqueEmail } from './harness.mjs';

const PASSWORD = 'harbour-lights-7';

function canConnect(port) {
  return new Promise((resolve) => {
    const socket = net.connect(port, '127.0.0.1');
    socket.once('connect', () => {
      socket.destroy();
      resolve(true);
    });
    socket.once('error', () => resolve(false));
  });
}

async function startSink() {
  const base = mkdtempSync(path.join(os.tmpdir(), 'tandor-smtp-'));
  const maildir = path.join(base, 'maildir');
  const port = await freePort();
  let log = '';
  const child = spawn(PYTHON, ['-m', 'aiosmtpd', '-n', '-l', `127.0.0.1:${port}`, '-c', 'aiosmtpd.handlers.Mailbox', maildir], {
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  child.stdout.on('data', (d) => (log += d));
  child.stderr.on('data', (d) => (log += d));
  for (let i = 0; i < 100; i++) {
    if (child.exitCode !== null) break;
    if (await canConnect(port)) return { port, maildir, base, child };
    await sleep(100);
  }
  child.kill();
  throw new Error(`the SMTP sink did not start:\n${log}`);
}

// Messages the sink has stored, waiting briefly for the delivery to land.
async function sinkMessages(maildir, email, count) {
  const dir = path.join(maildir, 'new');
  let found = [];
  for (let i = 0; i < 50; i++) {
    found = existsSync(dir)
      ? readdirSync(dir)
          .map((name) => readFileSync(path.join(dir, name), 'utf8'))
          .filter((raw) => new RegExp(`^To:.*${email.replace(/[.+]/g, '\\$&')}`, 'mi').test(raw))
      : [];
    if (found.length >= count) break;
    await sleep(100);
  }
  return found;
}

describe('mail over SMTP', () => {
  let sink;
  let server;
  before(async () => {
    sink = await startSink();
    server = new TestServer({ extraArgs: ['--smtp-url', `smtp://127.0.0.1:${sink.port}`] });
    await server.start();
  });
  after(async () => {
    await server?.stop();
    if (sink) {
      sink.child.kill();
      rmSync(sink.base, { recursive: true, force: true });
    }
  });

  it('delivers the verification code to the SMTP server and not to the outbox', async () => {
    const email = uniqueEmail('smtp');
    const reg = await server.register({ email, password: PASSWORD });
    assert.equal(reg.status, 200, reg.text);

    const [message] = await sinkMessages(sink.maildir, email, 1);
    assert.ok(message, 'the sink received the message');
    assert.match(message, /^Subject:.*verification/im);
    const code = /Your verification code is (\d{6})\./.exec(message)?.[1];
    assert.ok(code, message);

    const ver = await server.api('POST', '/api/auth/verify-email', { body: { email, code } });
    assert.equal(ver.status, 200, ver.text);
    const outbox = path.join(server.dataDir, 'mail');
    assert.ok(!existsSync(outbox) || readdirSync(outbox).length === 0, 'nothing in the file outbox');
  });

  // A name with an SMTP end-of-data line in it: saved without the line breaks,
  // so the whole message arrives as one, with nothing cut and nothing added.
  it('delivers a message whole when a name carries an end-of-data line', async () => {
    const email = uniqueEmail('smtp-dot');
    const reg = await server.register({
      fullName: 'Olive\r\n.\r\nMAIL FROM:<evil@example.com>\r\nOwner\r.\r\n',
      orgName: 'Dot\r\n.\r\nOrg',
      email,
      password: PASSWORD,
    });
    assert.equal(reg.status, 200, reg.text);
    assert.equal(reg.json.full_name, 'Olive.MAIL FROM:<evil@example.com>Owner.');

    const messages = await sinkMessages(sink.maildir, email, 1);
    assert.equal(messages.length, 1, 'one message');
    const [message] = messages;
    assert.match(message, /^Hello Olive\.MAIL FROM:<evil@example\.com>Owner\.,\r?$/m);
    assert.match(message, /It expires in 15 minutes\.\s*$/, 'the body arrived to its end');
    const code = /Your verification code is (\d{6})\./.exec(message)?.[1];
    const ver = await server.api('POST', '/api/auth/verify-email', { body: { email, code } });
    assert.equal(ver.status, 200, ver.text);
  });
});

