// Pooled connections must never keep an old view of the database. Per-staff
// and per-client schedule reads run on every connection of the pool while
// other connections write; afterwards every connection must see every write:
// a deactivated member is refused on every request, and writes on any
// connection succeed (a connection stuck in an old read snapshot cannot write
// on SQLite). The harness also fails the file when the server logged a
// connection returned to the pool inside a transaction.
import { describe, it, before } from 'node:test';
import assert from 'node:assert/strict';
import { uniqueEmail, useServer } from './harness.mjs';
import { client, ok } from './staff_fixtures.mjs';
import { DAY, HOUR, iso, serverNow } from './schedule_fixtures.mjs';

const PASSWORD = 'Stale-reads-2026!';
const server = useServer({ extraArgs: ['--workers', '6'] });

const all = (n, f) => Promise.all(Array.from({ length: n }, (_, i) => f(i)));

describe('reads and writes on many pooled connections', () => {
  let owner;
  let c;
  let staff;
  let customer;
  let shifts;
  let range;
  before(async () => {
    owner = await server.signUpAndVerify('Stale Org', uniqueEmail('owner'), PASSWORD);
    c = client(server, owner.token);
    const now = await serverNow(server);
    range = `from=${encodeURIComponent(iso(now - DAY))}&to=${encodeURIComponent(iso(now + 14 * DAY))}`;
    staff = ok(await c.post('/api/staff', { full_name: 'Rita Reader' }), 201);
    customer = ok(await c.post('/api/clients', { full_name: 'Carl Client' }), 201);
    shifts = [];
    for (let i = 0; i < 4; i++) {
      const start = now + (i + 1) * DAY;
      const shift = ok(
        await c.post('/api/shifts', { start_at: iso(start), end_at: iso(start + 4 * HOUR), client_id: customer.id, publish: true }),
        201,
      );
      ok(await c.post(`/api/shifts/${shift.id}/assignments`, { staff_id: staff.id }));
      shifts.push(shift);
    }
  });

  // A write to one of the shifts: a new note, same times.
  const writeNote = (i, notes) => {
    const shift = shifts[i % shifts.length];
    return c.put(`/api/shifts/${shift.id}`, { start_at: shift.start_at, end_at: shift.end_at, notes });
  };

  const readLists = (token) =>
    all(24, (i) =>
      server.api('GET', i % 2 ? `/api/shifts/for-staff/${staff.id}?${range}` : `/api/shifts/for-client/${customer.id}?${range}`, { token }),
    );

  it('sees every write on every connection after interleaved reads', async () => {
    const manager = await server.addMember(owner, 'manager', PASSWORD);
    const managerId = (await c.get('/api/users')).json.find((u) => u.email === manager.email).id;

    for (let round = 0; round < 3; round++) {
      const [reads, writes] = await Promise.all([
        readLists(owner.token),
        all(8, (i) => writeNote(i, `round ${round} write ${i}`)),
      ]);
      for (const r of reads) assert.equal(r.status, 200, r.text);
      for (const w of writes) assert.equal(w.status, 200, w.text);
      // Every connection reads the notes of the last round's writes.
      const seen = await readLists(owner.token);
      for (const r of seen) {
        for (const shift of r.json) assert.match(shift.notes, new RegExp(`^round ${round} write`), r.text.slice(0, 200));
      }
    }

    ok(await c.post(`/api/users/${managerId}/deactivate`));
    const afterDeactivation = await readLists(manager.token);
    assert.deepEqual(
      afterDeactivation.map((r) => r.status),
      afterDeactivation.map(() => 401),
    );

    const writes = await all(8, (i) => writeNote(i, `final ${i}`));
    for (const w of writes) assert.equal(w.status, 200, w.text);
  });

  it('keeps serving writes after a command-line change to the live database', async () => {
    await readLists(owner.token);
    const made = server.runCli(['admin', 'create', '--email', uniqueEmail('admin'), '--name', 'Ada Admin'], {
      input: 'a-long-admin-password\n',
    });
    assert.equal(made.status, 0, made.stderr);
    const [reads, writes] = await Promise.all([
      readLists(owner.token),
      all(8, (i) => writeNote(i, `after cli ${i}`)),
    ]);
    for (const r of reads) assert.equal(r.status, 200, r.text);
    for (const w of writes) assert.equal(w.status, 200, w.text);
  });
});
