// The schedule's range reads: GET /api/shifts, /api/shifts/for-staff/{id},
// /api/shifts/for-client/{id}, /api/shifts/assignments and
// /api/shifts/segments over ?from&to. Shifts overlapping [from, to) are in,
// whatever their length; rows come in a fixed order; another organisation's
// shifts never appear.
import { describe, it, before } from 'node:test';
import assert from 'node:assert/strict';
import { useServer } from './harness.mjs';
import { newOrg, ok, refused, addStaff, addServiceType } from './staff_fixtures.mjs';
import { DAY, HOUR, iso, addClient, addLocation, addShift } from './schedule_fixtures.mjs';

const server = useServer();

// A fixed window far from "now", so no cut-off or clock rule can touch it.
// 2028 is a leap year: the window holds 29 February.
const FROM = Date.parse('2028-02-28T00:00:00.000Z');
const TO = FROM + 9 * DAY;
const range = (from = FROM, to = TO) => `?from=${encodeURIComponent(iso(from))}&to=${encodeURIComponent(iso(to))}`;

const assign = async (c, shiftId, staffId) =>
  ok(await c.post(`/api/shifts/${shiftId}/assignments`, { staff_id: staffId }));

// Shifts around the window's edges: [label, start, end, in the window?].
// Shifts longer than seven days that began more than seven days before `from`
// are read through their own index, so the long ones sit on both sides of
// that line too.
const EDGES = [
  ['ends exactly at from', FROM - 8 * HOUR, FROM, false],
  ['ends one millisecond after from', FROM - 8 * HOUR, FROM + 1, true],
  ['overnight from the day before', FROM - 2 * HOUR, FROM + 6 * HOUR, true],
  ['starts exactly at from', FROM, FROM + 8 * HOUR, true],
  ['ends exactly at to', TO - HOUR, TO, true],
  ['starts one millisecond before to', TO - 1, TO + 8 * HOUR, true],
  ['starts exactly at to', TO, TO + 8 * HOUR, false],
  ['covers the whole window', FROM - HOUR, TO + HOUR, true],
  ['six days long, into the window', FROM - 5 * DAY, FROM + HOUR, true],
  ['exactly seven days long, into the window', FROM - 7 * DAY + HOUR, FROM + HOUR, true],
  ['starts seven days before from, runs into the window', FROM - 7 * DAY, FROM + HOUR, true],
  ['starts just inside seven days, over seven days long', FROM - 7 * DAY + 1, FROM + HOUR, true],
  ['ten days long, into the window', FROM - 9 * DAY, FROM + HOUR, true],
  ['ten days long, ends exactly at from', FROM - 10 * DAY, FROM, false],
  ['ten days long, ended before', FROM - 20 * DAY, FROM - 10 * DAY, false],
  ['starts after the window', TO + DAY, TO + DAY + 8 * HOUR, false],
];

describe('schedule range reads', () => {
  let org;
  let other;
  let staff;
  let client;
  const byLabel = new Map();

  before(async () => {
    org = await newOrg(server, 'Range Care');
    other = await newOrg(server, 'Other Care');
    staff = await addStaff(org, { full_name: 'Edge Walker' });
    client = await addClient(org, { full_name: 'Edge Client' });
    const type = await addServiceType(org, { name: 'Edge Work' });
    for (const [label, start, end] of EDGES) {
      const s = await addShift(org, start, 0, {
        end_at: iso(end),
        notes: label,
        client_id: client.id,
        segments: [{ service_type_id: type.id, start_at: iso(start), end_at: iso(end) }],
      });
      byLabel.set(s.id, label);
      await assign(org, s.id, staff.id);
    }
    // Another organisation's shift over the same window, with its own staff.
    const theirs = await addShift(other, FROM - HOUR, 12);
    await assign(other, theirs.id, (await addStaff(other, { full_name: 'Edge Walker' })).id);
  });

  const expectedIn = () => EDGES.filter((e) => e[3]).map((e) => e[0]).sort();
  const labelsOf = (ids) => ids.map((id) => byLabel.get(id) ?? `unexpected ${id}`).sort();

  // Every endpoint finds each overlapping shift exactly once and nothing else.
  const ENDPOINTS = [
    ['shifts', () => `/api/shifts${range()}`, (rows) => rows.map((r) => r.id)],
    ['for-staff', () => `/api/shifts/for-staff/${staff.id}${range()}`, (rows) => rows.map((r) => r.id)],
    ['for-client', () => `/api/shifts/for-client/${client.id}${range()}`, (rows) => rows.map((r) => r.id)],
    ['assignments', () => `/api/shifts/assignments${range()}`, (rows) => rows.map((r) => r.shift_id)],
    ['segments', () => `/api/shifts/segments${range()}`, (rows) => rows.map((r) => r.shift_id)],
  ];
  for (const [name, path, ids] of ENDPOINTS) {
    it(`${name}: the shifts overlapping [from, to), each once`, async () => {
      const rows = ok(await org.get(path()));
      assert.deepEqual(labelsOf(ids(rows)), expectedIn());
    });
  }
});

describe('schedule range reads: segments', () => {
  let org;
  const from = Date.parse('2031-03-03T00:00:00.000Z');

  before(async () => {
    org = await newOrg(server, 'Split Care');
  });

  it('lists the segments of the split shifts overlapping the range, in time order', async () => {
    const types = [await addServiceType(org, { name: 'Care' }), await addServiceType(org, { name: 'Cleaning' })];
    const start = from - 3 * HOUR;
    const split = await addShift(org, start, 6, {
      segments: [
        { service_type_id: types[0].id, start_at: iso(start), end_at: iso(start + 2 * HOUR) },
        { service_type_id: types[1].id, start_at: iso(start + 2 * HOUR), end_at: iso(start + 6 * HOUR) },
      ],
    });
    const earlier = await addShift(org, from - 9 * HOUR, 6, {
      segments: [{ service_type_id: types[0].id, start_at: iso(from - 9 * HOUR), end_at: iso(from - 3 * HOUR) }],
    });
    await addShift(org, from + HOUR, 2); // not split: no rows

    const rows = ok(await org.get(`/api/shifts/segments${range(from, from + 9 * DAY)}`));
    assert.ok(!rows.some((r) => r.shift_id === earlier.id), 'a split shift ending at from has no rows');
    assert.equal(rows.length, 2);
    assert.deepEqual(rows, [
      { shift_id: split.id, id: rows[0].id, service_type_id: types[0].id, start_at: iso(start), end_at: iso(start + 2 * HOUR) },
      { shift_id: split.id, id: rows[1].id, service_type_id: types[1].id, start_at: iso(start + 2 * HOUR), end_at: iso(start + 6 * HOUR) },
    ]);
    assert.deepEqual(
      rows.map((r) => r.id),
      ok(await org.get(`/api/shifts/${split.id}/segments`)).map((g) => g.id),
    );
  });
});

describe('schedule range reads: rows and order', () => {
  let org;
  const base = Date.parse('2029-02-26T00:00:00.000Z'); // a quiet week of its own

  before(async () => {
    org = await newOrg(server, 'Order Care');
  });

  it('lists records exactly as GET /api/shifts/{id} reads them', async () => {
    const location = await addLocation(org, { timezone: 'Europe/London' });
    const client = await addClient(org);
    const type = await addServiceType(org, { name: 'Personal Care' });
    // Each row a different mix of null and set members, odd texts and instants.
    const bodies = [
      { publish: false },
      { location_id: location.id, client_id: client.id, service_type_id: type.id, break_minutes: 30, open_for_pickup: true },
      { notes: 'Says "hello" \\ back\nthen a tab\there; café ✓ 🙂', break_minutes: 0 },
    ];
    const from = Date.parse('2028-02-20T00:00:00.000Z');
    const made = [];
    for (const [i, body] of bodies.entries()) made.push(await addShift(org, from + i * DAY + 123, 7.5, body));
    // From the last millisecond of a leap day, across midnight.
    made.push(await addShift(org, Date.parse('2028-02-29T23:59:59.999Z'), 1, {}));

    const listed = ok(await org.get(`/api/shifts${range(from, from + 30 * DAY)}`));
    for (const s of made) {
      const one = ok(await org.get(`/api/shifts/${s.id}`));
      assert.deepEqual(listed.find((r) => r.id === s.id), one);
      assert.equal(JSON.stringify(listed.find((r) => r.id === s.id)), JSON.stringify(one), 'same members in the same order');
    }
    assert.ok(listed.some((r) => r.start_at === '2028-02-29T23:59:59.999Z' && r.end_at === '2028-03-01T00:59:59.999Z'));
  });

  it('orders shifts by start, then id; assignments by shift start, shift id, then staff id', async () => {
    const start = base + 20 * DAY;
    const a = await addShift(org, start + 2 * HOUR, 4);
    const b = await addShift(org, start, 4);
    const c = await addShift(org, start, 6);
    const d = await addShift(org, start, 2);
    const people = [];
    for (const name of ['Pat One', 'Sam Two', 'Alex Three']) people.push(await addStaff(org, { full_name: name }));
    for (const p of people) await assign(org, a.id, p.id);
    await assign(org, b.id, people[1].id);
    await assign(org, d.id, people[0].id);

    const sameStart = [b.id, c.id, d.id].sort();
    const shifts = ok(await org.get(`/api/shifts${range(start - DAY, start + DAY)}`));
    assert.deepEqual(shifts.map((s) => s.id), [...sameStart, a.id]);

    const rows = ok(await org.get(`/api/shifts/assignments${range(start - DAY, start + DAY)}`));
    const expected = [
      ...sameStart.flatMap((id) => (id === b.id ? [{ shift_id: b.id, staff_id: people[1].id }] : id === d.id ? [{ shift_id: d.id, staff_id: people[0].id }] : [])),
      ...people.map((p) => p.id).sort().map((staff_id) => ({ shift_id: a.id, staff_id })),
    ];
    assert.deepEqual(rows, expected);
  });

  it('answers an empty list for a range without shifts', async () => {
    const empty = range(base - 400 * DAY, base - 399 * DAY);
    for (const path of ['/api/shifts', '/api/shifts/assignments', '/api/shifts/segments']) {
      assert.deepEqual(ok(await org.get(`${path}${empty}`)), [], path);
    }
  });
});

describe('schedule range reads: organisations and bad input', () => {
  let mine;
  let theirs;
  let mineShift;
  let theirShift;
  let theirStaff;
  let theirClient;
  const start = Date.parse('2030-06-03T09:00:00.000Z');
  const week = range(start - DAY, start + 8 * DAY);

  before(async () => {
    mine = await newOrg(server, 'Mine Care');
    theirs = await newOrg(server, 'Theirs Care');
    const myStaff = await addStaff(mine, { full_name: 'Mine Person' });
    theirStaff = await addStaff(theirs, { full_name: 'Their Person' });
    theirClient = await addClient(theirs, { full_name: 'Their Client' });
    const type = await addServiceType(theirs, { name: 'Theirs Only' });
    mineShift = await addShift(mine, start, 8);
    await assign(mine, mineShift.id, myStaff.id);
    theirShift = await addShift(theirs, start, 8, {
      client_id: theirClient.id,
      segments: [{ service_type_id: type.id, start_at: iso(start), end_at: iso(start + 8 * HOUR) }],
    });
    await assign(theirs, theirShift.id, theirStaff.id);
  });

  it("never lists another organisation's shifts, assignments or segments", async () => {
    assert.deepEqual(ok(await mine.get(`/api/shifts${week}`)).map((s) => s.id), [mineShift.id]);
    assert.deepEqual(ok(await mine.get(`/api/shifts/assignments${week}`)).map((r) => r.shift_id), [mineShift.id]);
    assert.deepEqual(ok(await mine.get(`/api/shifts/segments${week}`)), []);
    assert.deepEqual(ok(await theirs.get(`/api/shifts${week}`)).map((s) => s.id), [theirShift.id]);
    assert.deepEqual(ok(await theirs.get(`/api/shifts/segments${week}`)).map((r) => r.shift_id), [theirShift.id]);
  });

  const PEOPLE = [
    ["another organisation's staff member", () => `/api/shifts/for-staff/${theirStaff.id}`],
    ["another organisation's client", () => `/api/shifts/for-client/${theirClient.id}`],
    ['an unknown staff member', () => '/api/shifts/for-staff/00000000-0000-4000-8000-000000000000'],
    ['an unknown client', () => '/api/shifts/for-client/not-a-client'],
  ];
  for (const [label, path] of PEOPLE) {
    it(`answers 404 for ${label}`, async () => {
      refused(await mine.get(`${path()}${week}`), 404);
    });
  }

  // [label, query, the member the sentence names]
  const BAD = [
    ['no query', '', 'from'],
    ['no to', `?from=${encodeURIComponent(iso(start))}`, 'to'],
    ['no from', `?to=${encodeURIComponent(iso(start))}`, 'from'],
    ['a date without a time', `?from=2030-06-03&to=${encodeURIComponent(iso(start))}`, 'from'],
    ['a word', `?from=${encodeURIComponent(iso(start))}&to=tomorrow`, 'to'],
    ['an instant with an offset', `?from=${encodeURIComponent('2030-06-03T09:00:00.000+02:00')}&to=${encodeURIComponent(iso(start + DAY))}`, 'from'],
    ['to equal to from', range(start, start), 'to'],
    ['to before from', range(start, start - HOUR), 'to'],
    ['a range one millisecond over 62 days', range(start, start + 62 * DAY + 1), 'to'],
  ];
  const PATHS = () => [
    '/api/shifts',
    '/api/shifts/assignments',
    '/api/shifts/segments',
    `/api/shifts/for-client/${theirClient.id}`,
    `/api/shifts/for-staff/${theirStaff.id}`,
  ];
  for (const [label, query, member] of BAD) {
    it(`refuses ${label} with 400 on every range read`, async () => {
      for (const path of PATHS()) refused(await theirs.get(`${path}${query}`), 400, member);
    });
  }

  it('accepts a range of exactly 62 days', async () => {
    for (const path of PATHS()) ok(await theirs.get(`${path}${range(start - 31 * DAY, start + 31 * DAY)}`));
  });

  it('needs a signed-in user', async () => {
    const res = await server.api('GET', `/api/shifts${week}`);
    assert.equal(res.status, 401, res.text);
  });
});
