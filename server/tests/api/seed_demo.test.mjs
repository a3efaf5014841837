// tandor-server seed-demo: a new demo organisation, signed in with the printed
// credentials and read back through the API.
import { describe, it, before } from 'node:test';
import assert from 'node:assert/strict';
import { uniqueEmail, useServer } from './harness.mjs';

const PALETTE = ['#7367F0', '#00BAD1', '#28C76F', '#FF9F43', '#FF4C51', '#0D9394', '#EB3D63', '#808390'];
const EMPLOYMENT = ['Full-time', 'Part-time', 'Casual', 'Contractor'];

const server = useServer();

// Runs the sub-command and signs in as the owner it prints.
async function seed(scale) {
  const args = ['seed-demo', ...(scale ? ['--scale', String(scale)] : [])];
  const r = server.runCli(args);
  assert.equal(r.status, 0, `${r.stdout}\n${r.stderr}`);
  const m = /Demo organisation (\S+) is ready\.\nSign in as (\S+) with the password (\S+)\n/.exec(r.stdout);
  assert.ok(m, r.stdout);
  const [, orgId, email, password] = m;
  const login = await server.login(email, password);
  assert.equal(login.status, 200, login.text);
  return { orgId, email, password, token: login.json.token, role: login.json.role };
}

async function get(who, path) {
  const r = await server.api('GET', path, { token: who.token });
  assert.equal(r.status, 200, `${path}: ${r.text}`);
  return r.json;
}

const today = new Date().toISOString().slice(0, 10);
const DAY = 24 * 3_600_000;

// The demo's three weeks lie inside [now − 15 days, now + 15 days).
const aroundNow = () => {
  const now = Date.now();
  const q = (ms) => encodeURIComponent(new Date(ms).toISOString());
  return `?from=${q(now - 15 * DAY)}&to=${q(now + 15 * DAY)}`;
};
const shiftsOf = (who) => get(who, `/api/shifts${aroundNow()}`);

// "yyyy-MM-dd HH:mm" of an instant in a zone.
const wall = (iso, timeZone) => {
  const parts = Object.fromEntries(
    new Intl.DateTimeFormat('en-GB', { timeZone, year: 'numeric', month: '2-digit', day: '2-digit', hour: '2-digit', minute: '2-digit', hourCycle: 'h23' })
      .formatToParts(new Date(iso))
      .map((p) => [p.type, p.value]),
  );
  return { date: `${parts.year}-${parts.month}-${parts.day}`, time: `${parts.hour}:${parts.minute}` };
};
// The rate in force today: the latest entry dated on or before it.
const inForce = (entries) => entries.filter((e) => e.effective_date <= today).sort((a, b) => (a.effective_date < b.effective_date ? 1 : -1))[0];

describe('seed-demo', () => {
  let bystander;
  let demo;
  // The demo's "now" lies between these two.
  let seedStarted;
  let seedEnded;
  before(async () => {
    bystander = await server.signUpAndVerify('Bystander Care', uniqueEmail('bystander'), 'Tandor-pass-2026');
    const made = await server.api('POST', '/api/clients', {
      token: bystander.token,
      body: { org_id: bystander.org_id, full_name: 'Existing Client' },
    });
    assert.equal(made.status, 201, made.text);
    seedStarted = Date.now();
    demo = await seed();
    seedEnded = Date.now();
  });

  it('prints a verified owner sign-in of a new organisation', () => {
    assert.match(demo.email, /^demo-owner-[0-9a-f]{8}@example\.com$/);
    assert.match(demo.password, /^[A-Za-z0-9]{16}$/);
    assert.match(demo.orgId, /^[0-9a-f-]{36}$/);
    assert.notEqual(demo.orgId, bystander.org_id);
    assert.equal(demo.role, 'owner');
  });

  it('has two locations in different zones, one with a geofence centre', async () => {
    const locations = await get(demo, '/api/locations');
    assert.equal(locations.length, 2);
    const [brooklyn, london] = locations;
    assert.equal(brooklyn.name, 'Brooklyn Office');
    assert.equal(brooklyn.timezone, 'America/New_York');
    assert.ok(brooklyn.latitude > 40 && brooklyn.latitude < 41 && brooklyn.longitude > -75 && brooklyn.longitude < -73);
    assert.equal(london.name, 'London Depot');
    assert.equal(london.timezone, 'Europe/London');
    assert.deepEqual([london.latitude, london.longitude], [null, null]);
    assert.ok(brooklyn.address && london.address);
  });

  it('has a skill catalogue and service types that require skills by name', async () => {
    const skills = (await get(demo, '/api/skills')).map((s) => s.name);
    assert.equal(skills.length, 8);
    for (const name of ['First Aid', 'Manual Handling', 'Medication Administration', 'Dementia Care']) {
      assert.ok(skills.includes(name), name);
    }
    const types = await get(demo, '/api/service-types');
    assert.ok(types.length >= 5 && types.length <= 6, `${types.length} service types`);
    for (const t of types) {
      assert.ok(PALETTE.includes(t.color), `${t.name}: ${t.color}`);
      assert.ok(t.required_skills.length >= 1, t.name);
      for (const s of t.required_skills) assert.ok(skills.includes(s), `${t.name} requires ${s}`);
    }
  });

  it('has 40 staff with skills, hours and a pay rate for every skill held', async () => {
    const skills = (await get(demo, '/api/skills')).map((s) => s.name);
    const staff = await get(demo, '/api/staff');
    assert.equal(staff.length, 40);
    assert.equal(new Set(staff.map((s) => s.full_name)).size, 40, 'names are distinct');
    const inactive = staff.filter((s) => !s.active).length;
    assert.ok(inactive >= 1 && inactive <= 8, `${inactive} inactive`);
    assert.ok(new Set(staff.map((s) => s.employment_type)).size >= 3, 'varied employment types');
    for (const s of staff) {
      assert.ok(EMPLOYMENT.includes(s.employment_type), `${s.full_name}: ${s.employment_type}`);
      assert.match(s.email, /^[a-z.]+@example\.com$/);
      assert.ok(s.phone);
      assert.ok(s.skills.length >= 1 && s.skills.length <= 3, `${s.full_name}: ${s.skills}`);
      for (const k of s.skills) assert.ok(skills.includes(k), k);
      assert.equal(s.user_id, null);
    }

    for (const s of staff.slice(0, 5)) {
      const windows = await get(demo, `/api/staff/${s.id}/availability`);
      assert.ok(windows.length >= 1, s.full_name);
      for (const w of windows) {
        assert.ok(Number.isInteger(w.day_of_week) && w.day_of_week >= 0 && w.day_of_week <= 6);
        assert.match(w.start_time, /^\d\d:\d\d:\d\d$/);
        assert.match(w.end_time, /^\d\d:\d\d:\d\d$/);
      }
    }

    const rates = await get(demo, '/api/pay-rates');
    let withHistory = 0;
    for (const s of staff) {
      for (const k of s.skills) {
        const entries = rates.filter((r) => r.staff_name === s.full_name && r.skill_name === k);
        if (entries.length > 1) withHistory += 1;
        const current = inForce(entries);
        assert.ok(current, `${s.full_name} has a rate for ${k} today`);
        assert.ok(current.rate >= 15 && current.rate <= 40, `${s.full_name} ${k}: ${current.rate}`);
      }
    }
    assert.ok(withHistory >= 3, `${withHistory} rates with an older entry`);
  });

  it('has 10 clients, two inactive, and billing rates for every service type', async () => {
    const clients = await get(demo, '/api/clients');
    assert.equal(clients.length, 10);
    assert.equal(clients.filter((c) => !c.active).length, 2);
    for (const c of clients) assert.ok(c.address, c.full_name);
    assert.ok(clients.some((c) => c.notes));

    const staffNames = new Set((await get(demo, '/api/staff')).map((s) => s.full_name));
    assert.equal(clients.filter((c) => staffNames.has(c.full_name)).length, 0, 'no client is also on the staff');

    const types = await get(demo, '/api/service-types');
    const billing = await get(demo, '/api/billing-rates');
    for (const t of types) {
      const current = inForce(billing.filter((b) => b.service_type_name === t.name && b.client_name === null));
      assert.ok(current, `default rate for ${t.name}`);
      assert.ok(current.rate > 20 && current.rate < 50, `${t.name}: ${current.rate}`);
    }
    const overrides = billing.filter((b) => b.client_name !== null);
    assert.ok(overrides.length >= 1 && overrides.length <= 5, `${overrides.length} client overrides`);
    const clientNames = new Set(clients.map((c) => c.full_name));
    for (const o of overrides) assert.ok(clientNames.has(o.client_name), o.client_name);
  });

  it('has three weeks of shifts: past ones done, coming ones published, open or drafts', async () => {
    const shifts = await shiftsOf(demo);
    assert.ok(shifts.length >= 250 && shifts.length <= 700, `${shifts.length} shifts`);
    const has = (label, pred) => assert.ok(shifts.some(pred), label);
    const count = (pred) => shifts.filter(pred).length;

    for (const s of shifts) {
      const start = Date.parse(s.start_at);
      const end = Date.parse(s.end_at);
      assert.ok(end > start, s.id);
      if (end <= seedStarted) assert.ok(['completed', 'cancelled', 'missed'].includes(s.status), `ended ${s.end_at}: ${s.status}`);
      if (start > seedEnded) assert.ok(['published', 'draft', 'cancelled'].includes(s.status), `starts ${s.start_at}: ${s.status}`);
      if (s.status === 'cancelled') assert.ok(s.cancellation_reason, s.id);
      if (s.open_for_pickup) assert.ok(start > seedStarted && s.status === 'published', `open for pickup ${s.id}`);
    }
    // Whatever the day: at least last week is past and next week to come.
    assert.ok(count((s) => s.status === 'completed') >= 80, 'last week is worked');
    assert.ok(count((s) => Date.parse(s.start_at) > seedEnded) >= 80, 'next week is planned');
    has('a draft', (s) => s.status === 'draft');
    has('a cancelled shift', (s) => s.status === 'cancelled');
    has('an open shift for pickup', (s) => s.open_for_pickup);
    has('notes', (s) => s.notes);
    has('a break allowance', (s) => s.break_minutes === 30);

    // Sites, zones and overnight shifts.
    const locations = await get(demo, '/api/locations');
    const zoneOf = new Map(locations.map((l) => [l.id, l.timezone]));
    const london = locations.find((l) => l.name === 'London Depot');
    has('a shift at each site', (s) => s.location_id === london.id);
    has('a shift at the other site', (s) => s.location_id && s.location_id !== london.id);
    has('an overnight shift', (s) => wall(s.start_at, zoneOf.get(s.location_id)).date !== wall(s.end_at, zoneOf.get(s.location_id)).date);

    // Series occurrences keep their wall-clock times in their site's zone.
    const series = shifts.filter((s) => s.series_id);
    assert.ok(new Set(series.map((s) => s.series_id)).size === 5, 'five series');
    const londonSeries = series.filter((s) => s.location_id === london.id);
    assert.ok(londonSeries.length >= 14, `${londonSeries.length} London occurrences`);
    for (const s of londonSeries) assert.ok(['17:00', '14:00'].includes(wall(s.start_at, 'Europe/London').time), s.start_at);
    assert.ok(series.some((s) => s.location_id !== london.id && wall(s.start_at, 'America/New_York').time === '22:00'));
    assert.ok(series.filter((s) => s.status === 'draft').length >= 2, 'the draft series');

    // Assignments: every worked shift had someone; open shifts have nobody.
    const assigned = new Set((await get(demo, `/api/shifts/assignments${aroundNow()}`)).map((a) => a.shift_id));
    for (const s of shifts) {
      if (['completed', 'missed', 'in_progress'].includes(s.status)) assert.ok(assigned.has(s.id), `${s.status} ${s.id} has staff`);
      if (s.open_for_pickup) assert.ok(!assigned.has(s.id), `open ${s.id}`);
    }

    // Split shifts: segments cover the shift from its start to its end.
    const segments = await get(demo, `/api/shifts/segments${aroundNow()}`);
    const byShift = new Map();
    for (const g of segments) byShift.set(g.shift_id, [...(byShift.get(g.shift_id) ?? []), g]);
    assert.ok(byShift.size >= 5, `${byShift.size} split shifts`);
    for (const [id, parts] of byShift) {
      const s = shifts.find((x) => x.id === id);
      assert.equal(parts[0].start_at, s.start_at, id);
      assert.equal(parts.at(-1).end_at, s.end_at, id);
      for (let i = 1; i < parts.length; i++) assert.equal(parts[i].start_at, parts[i - 1].end_at, id);
    }
  });

  it('records clock events on worked shifts', async () => {
    const shifts = await shiftsOf(demo);
    // A missed shift reviewed as worked is completed without events.
    const flagged = new Set((await get(demo, '/api/no-shows?resolution=all')).map((f) => f.shift_id));
    const done = shifts.filter((s) => s.status === 'completed' && !flagged.has(s.id)).slice(0, 5);
    assert.equal(done.length, 5);
    for (const s of done) {
      const events = await get(demo, `/api/shifts/${s.id}/clock-events`);
      const kinds = events.map((e) => e.event_type);
      assert.ok(kinds.includes('clock_in') && kinds.includes('clock_out'), `${s.id}: ${kinds}`);
      const at = (kind) => Date.parse(events.find((e) => e.event_type === kind).occurred_at);
      assert.ok(Math.abs(at('clock_in') - Date.parse(s.start_at)) <= 10 * 60_000, s.id);
      assert.ok(at('clock_out') > at('clock_in'), s.id);
    }
  });

  it('shows people at work now, from a phone or clocked in by the office, one on a break', async () => {
    const shifts = new Map((await shiftsOf(demo)).map((s) => [s.id, s]));
    const inNow = (await get(demo, '/api/whos-in')).filter((p) => p.is_clocked_in);
    assert.ok(inNow.length >= 4, `${inNow.length} clocked in`);
    assert.ok(inNow.some((p) => p.device_id), 'someone clocked in from a phone');
    assert.ok(inNow.some((p) => p.device_id === null), 'someone clocked in by the office');
    assert.ok(inNow.some((p) => p.on_break), 'someone on a break');
    for (const p of inNow) {
      const s = shifts.get(p.shift_id);
      assert.ok(s, `${p.full_name} is in on a shift of the schedule`);
      assert.equal(s.status, 'in_progress', p.full_name);
      assert.ok(Date.parse(s.start_at) <= seedEnded && Date.parse(s.end_at) > seedEnded, `${p.full_name}: ${s.start_at}`);
      assert.ok(Date.parse(p.clocked_in_at) <= seedEnded, p.clocked_in_at);
      if (p.device_id) assert.match(p.device_id, /^phone-[0-9a-f]{8}$/);
    }
  });

  it('shows someone running late and last week\'s missed shifts in every state of review', async () => {
    const late = await get(demo, '/api/attendance/late');
    assert.ok(late.some((l) => l.minutes_late >= 20), JSON.stringify(late));

    assert.ok((await get(demo, '/api/no-shows?resolution=pending')).length >= 1);
    const weekAgo = seedStarted - 7 * DAY;
    const flags = (await get(demo, '/api/no-shows?resolution=all')).filter((f) => Date.parse(f.end_at) >= weekAgo);
    const resolutions = new Set(flags.map((f) => f.resolution));
    for (const r of ['pending', 'excused', 'unexcused', 'worked']) assert.ok(resolutions.has(r), `a ${r} flag in the last week`);
    const explained = flags.filter((f) => f.staff_reason_code);
    assert.ok(explained.some((f) => f.resolution === 'pending'), 'an explanation waiting for review');
    const shifts = new Map((await shiftsOf(demo)).map((s) => [s.id, s]));
    for (const f of flags) {
      assert.equal(f.source, 'auto', f.id);
      const flagged = Date.parse(f.flagged_at);
      assert.ok(flagged >= Date.parse(f.end_at) && flagged <= seedEnded, `${f.id} flagged ${f.flagged_at}`);
      if (f.staff_reason_code) {
        assert.ok(['sick', 'emergency', 'transport', 'forgot_to_clock_in', 'not_scheduled', 'other'].includes(f.staff_reason_code));
        assert.ok(f.staff_reason, f.id);
        const answered = Date.parse(f.staff_responded_at);
        assert.ok(answered >= flagged && answered <= seedEnded, `${f.id} answered ${f.staff_responded_at}`);
      }
      if (f.resolution !== 'pending') {
        assert.equal(f.resolved_by_name, 'Harriet Quinn', f.id);
        assert.ok(f.resolution_note, f.id);
      }
      // The flag's review decides the shift's status; nobody clocked in on it.
      const s = shifts.get(f.shift_id);
      assert.equal(s.status, f.resolution === 'worked' ? 'completed' : 'missed', f.id);
      const events = await get(demo, `/api/shifts/${f.shift_id}/clock-events`);
      assert.deepEqual(events.filter((e) => e.staff_id === f.staff_id), [], f.id);
    }
  });

  it('has swaps, claims and time off in the states the office deals with', async () => {
    const swaps = await get(demo, '/api/swap-requests');
    const swapStates = new Set(swaps.map((s) => s.status));
    for (const st of ['pending', 'accepted_by_staff', 'approved', 'rejected']) assert.ok(swapStates.has(st), `a ${st} swap`);
    for (const s of swaps) {
      assert.ok(s.target_name && s.target_name !== s.requester_name, `${s.status} swap names a colleague`);
      assert.ok(Date.parse(s.shift_start_at) > seedEnded, `${s.status} swap of a coming shift`);
      assert.ok(Date.parse(s.created_at) <= seedEnded);
    }
    // An approved swap moved the shift to the colleague.
    const assignments = await get(demo, `/api/shifts/assignments${aroundNow()}`);
    for (const s of swaps) {
      const holders = assignments.filter((a) => a.shift_id === s.shift_id).map((a) => a.staff_id);
      const holder = s.status === 'approved' ? s.target_staff_id : s.requester_staff_id;
      assert.deepEqual(holders, [holder], `${s.status} swap`);
    }

    const pending = await get(demo, '/api/claims?status=pending');
    assert.ok(pending.length >= 2, `${pending.length} pending claims`);
    assert.ok(pending.some((c) => c.outside_availability), 'a claim outside availability');
    const shifts = new Map((await shiftsOf(demo)).map((s) => [s.id, s]));
    for (const c of pending) {
      const s = shifts.get(c.shift_id);
      assert.ok(s.open_for_pickup && s.status === 'published' && Date.parse(s.start_at) > seedEnded, c.id);
    }
    assert.ok((await get(demo, '/api/claims?status=declined')).length >= 1, 'a declined claim');

    const timeOff = await get(demo, '/api/time-off');
    const byStatus = (st) => timeOff.filter((t) => t.status === st);
    const todayThere = wall(new Date(seedStarted).toISOString(), 'America/New_York').date;
    assert.ok(byStatus('pending').length >= 1, 'pending time off');
    for (const t of byStatus('pending')) assert.ok(t.start_date >= todayThere, t.start_date);
    assert.ok(byStatus('approved').some((t) => t.conflicting_shift_count >= 1), 'approved days the person still works');
    assert.ok(byStatus('declined').some((t) => t.manager_note), 'a declined request with a note');
  });

  it('plans the same people on every run and leaves other organisations alone', async () => {
    const again = await seed(1);
    assert.notEqual(again.orgId, demo.orgId);
    assert.notEqual(again.email, demo.email);
    const names = async (who, path) => (await get(who, path)).map((r) => r.full_name).sort();
    assert.deepEqual(await names(again, '/api/staff'), await names(demo, '/api/staff'));
    assert.deepEqual(await names(again, '/api/clients'), await names(demo, '/api/clients'));
    const shape = (list) => list.map((s) => `${s.start_at} ${s.end_at}`).sort();
    assert.deepEqual(shape(await shiftsOf(again)), shape(await shiftsOf(demo)), 'the same schedule');

    assert.deepEqual((await get(bystander, '/api/clients')).map((c) => c.full_name), ['Existing Client']);
    assert.deepEqual(await get(bystander, '/api/locations'), []);
    assert.deepEqual(await get(bystander, '/api/staff'), []);
    assert.deepEqual(await shiftsOf(bystander), []);
  });

  it('multiplies staff, clients and shifts by the scale', async () => {
    const big = await seed(3);
    assert.equal((await get(big, '/api/staff')).length, 120);
    assert.equal((await get(big, '/api/clients')).length, 30);
    assert.equal((await get(big, '/api/locations')).length, 2);
    const ratio = (await shiftsOf(big)).length / (await shiftsOf(demo)).length;
    assert.ok(ratio > 2.4 && ratio < 3.6, `${ratio} times the shifts`);
    const more = async (path, min) => {
      const n = (await get(big, path)).length / (await get(demo, path)).length;
      assert.ok(n >= min, `${path}: ${n} times`);
    };
    await more('/api/swap-requests', 2.5);
    await more('/api/time-off', 2.5);
    await more('/api/claims', 2);
    const inNow = (await get(big, '/api/whos-in')).filter((p) => p.is_clocked_in).length;
    assert.ok(inNow >= 12, `${inNow} clocked in`);
  });
});
