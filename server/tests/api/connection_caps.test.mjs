// Connection caps, in total and per client address: a connection past a cap
// gets a 503 with Retry-After and is closed at once, a closed connection frees
// its place, and the server keeps answering throughout. Out of descriptors,
// the accept loop waits instead of spinning.
import { after, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { readdirSync, readFileSync } from 'node:fs';
import { spawnSync } from 'node:child_process';
import { useServer } from './harness.mjs';
import { HeldConnection } from './raw_http.mjs';

const PER_CLIENT = 4;
const TOTAL = 6;
const server = useServer({
  extraArgs: ['--max-connections', String(TOTAL), '--max-connections-per-client', String(PER_CLIENT)],
});

// Each client is a loopback address of its own (not 127.0.0.1, which the
// harness's fetch may still hold keep-alive connections from).
const A = '127.0.0.11';
const B = '127.0.0.12';
const C = '127.0.0.13';

const opened = [];
after(() => opened.forEach((c) => c.close()));

// A connection the server has admitted: it answered a request on it.
async function admitted(client) {
  const held = await HeldConnection.open(server.port, client);
  opened.push(held);
  const r = await held.get('/api/no-such-route');
  assert.equal(r.status, 404, `an answer on a connection from ${client}`);
  return held;
}

// A connection past a cap: the server writes its 503 and closes, unasked.
async function refused(client) {
  const held = await HeldConnection.open(server.port, client);
  opened.push(held);
  const raw = await held.untilClosed();
  assert.match(raw, /^HTTP\/1\.1 503 /, `a 503 for ${client}`);
  assert.match(raw, /\r\nRetry-After: 1\r\n/i);
  assert.match(raw, /"error":"The server is busy\. Please try again in a moment\."/);
}

// A freed place is seen once the server has read the peer's close.
async function eventuallyAdmitted(client) {
  const deadline = Date.now() + 10_000;
  for (;;) {
    const held = await HeldConnection.open(server.port, client);
    opened.push(held);
    try {
      const r = await held.get('/api/no-such-route');
      if (r.status === 404) return held;
    } catch (err) {
      if (Date.now() > deadline) throw err;
    }
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
}

// The lowest descriptor number the server does not use, once closing
// connections are gone (the same open set three times in a row, 50 ms apart).
// The open-file limit bounds descriptor numbers: with the limit at this
// number, the server can open nothing more until it closes something.
async function lowestFreeDescriptor(pid) {
  let seen = [];
  for (;;) {
    const open = readdirSync(`/proc/${pid}/fd`).map(Number).sort((a, b) => a - b);
    seen = [...seen, open.join(',')].slice(-3);
    if (seen.length === 3 && seen.every((s) => s === seen[0])) {
      let free = 0;
      while (open.includes(free)) free += 1;
      return free;
    }
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

// The server's log reaches us through a pipe, maybe after a reply it preceded.
async function logged(pattern) {
  const deadline = Date.now() + 5_000;
  while (!pattern.test(server.output)) {
    if (Date.now() > deadline) assert.match(server.output, pattern);
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
}

function cpuTicks(pid) {
  // Fields 14 and 15 of /proc/<pid>/stat, after the parenthesised name.
  const fields = readFileSync(`/proc/${pid}/stat`, 'utf8').split(') ')[1].split(' ');
  return Number(fields[11]) + Number(fields[12]);
}

describe('connection caps', () => {
  const fromA = [];
  const fromB = [];

  it('refuse a client past its own cap while others still get in', async () => {
    for (let i = 0; i < PER_CLIENT; i += 1) fromA.push(await admitted(A));
    await refused(A);
    fromB.push(await admitted(B));
    fromB.push(await admitted(B));
  });

  it('refuse anyone past the total cap', async () => {
    await refused(C);
    await refused(A);
  });

  it('give a closed connection’s place to the next one', async () => {
    fromA.shift().close();
    fromA.push(await eventuallyAdmitted(A));
    await refused(C);

    fromB.shift().close();
    fromB.push(await eventuallyAdmitted(C));
    await refused(B);
  });

  it('keep answering on the connections they hold', async () => {
    for (const held of [...fromA, ...fromB]) {
      assert.equal((await held.get('/api/app-version?platform=desktop&version=1.0.0')).status, 200);
    }
    await logged(/connection caps \(6 in total, 4 per client\): refused \d+ connection/);
  });

  // Lowers the server's open-file limit for good: keep last.
  it('wait between accepts when out of descriptors instead of spinning', async () => {
    for (const held of [...fromA, ...fromB]) held.close();
    fromA.length = 0;
    fromB.length = 0;
    const pid = server.child.pid;

    // No descriptor left: every accept fails (even with nobody waiting) until
    // `first`, opened before, is closed.
    const first = await eventuallyAdmitted(B); // once the closed ones are gone
    const limit = await lowestFreeDescriptor(pid);
    const lowered = spawnSync('prlimit', ['--pid', String(pid), `--nofile=${limit}:${limit}`], { encoding: 'utf8' });
    assert.equal(lowered.status, 0, lowered.stderr);

    // Accepted by the kernel, but the server has no descriptor to take it with.
    const waiting = await HeldConnection.open(server.port, C);
    opened.push(waiting);
    const reply = waiting.get('/api/app-version?platform=desktop&version=1.0.0');

    const before = cpuTicks(pid);
    await new Promise((resolve) => setTimeout(resolve, 1500));
    const spent = cpuTicks(pid) - before;
    // A spinning loop burns about 150 ticks (1.5 s of one core) here.
    assert.ok(spent < 40, `the server used ${spent} CPU ticks in 1.5 s while out of descriptors`);
    await logged(/accept failed \d+ time\(s\) since the last report \(Too many open files\)/);
    const reports = server.output.match(/accept failed/g).length;
    assert.ok(reports <= 2, `${reports} reports in 1.5 s: they are rate-limited`);

    // A freed descriptor lets the waiting connection in at the next try.
    first.close();
    assert.equal((await reply).status, 200);
    await logged(/accepting connections again/);
  });
});
