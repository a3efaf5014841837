// Staff records, weekly availability and per-staff pay rates: what is stored
// and answered, refusals that write nothing, permissions and organisation
// boundaries. Logins and invitations are in staff_app.test.mjs.
import { describe, it, before } from 'node:test';
import assert from 'node:assert/strict';
import { useServer } from './harness.mjs';
import { addPayRate, addSkill, addStaff, newOrg, ok, refused } from './staff_fixtures.mjs';

const server = useServer();

describe('staff records', () => {
  let org;
  let other;
  let cpr;
  let lifting;
  before(async () => {
    org = await newOrg(server, 'Staff Org');
    other = await newOrg(server, 'Other Staff Org');
    cpr = await addSkill(org, 'CPR');
    lifting = await addSkill(org, 'Lifting');
  });

  it('are created active, trimmed, with skills read back as names', async () => {
    const s = await addStaff(org, {
      org_id: org.orgId,
      full_name: '  Jane Smith ',
      email: ' jane@example.com ',
      phone: '+1 555 000 0000',
      employment_type: 'Full-time',
      skill_ids: [lifting.id, cpr.id],
    });
    const { id, skill_ids: skillIds, ...record } = s;
    assert.equal(typeof id, 'string');
    assert.deepEqual(record, {
      full_name: 'Jane Smith',
      email: 'jane@example.com',
      phone: '+1 555 000 0000',
      employment_type: 'Full-time',
      active: true,
      skills: ['CPR', 'Lifting'],
      user_id: null,
    });
    assert.deepEqual(skillIds, [cpr.id, lifting.id]);
    assert.deepEqual(ok(await org.get(`/api/staff/${s.id}`)), s);

    const bare = await addStaff(org, { full_name: 'Bare', email: '', active: false });
    assert.equal(bare.email, null, 'an empty email is none');
    assert.equal(bare.active, true, 'new staff are active');
    assert.deepEqual(bare.skills, []);
  });

  it('are listed by name without regard to case, then id', async () => {
    const fresh = await newOrg(server, 'Order Org');
    for (const name of ['bob', 'Alice', 'alice', 'Carl', 'alice']) await addStaff(fresh, { full_name: name });
    const list = ok(await fresh.get('/api/staff'));
    assert.deepEqual(list.map((s) => s.full_name), ['Alice', 'alice', 'alice', 'bob', 'Carl']);
    assert.ok(list[1].id < list[2].id, 'equal names fall back to the id');
  });

  it('refuse bad input on create and write nothing', async () => {
    const theirSkill = await addSkill(other, 'Their Skill');
    const stored = ok(await org.get('/api/staff'));
    const cases = [
      [{}, 'full_name'],
      [{ full_name: '   ' }, 'full_name'],
      [{ full_name: 7 }, 'full_name'],
      [{ full_name: 'x'.repeat(201) }, 'full_name'],
      [{ full_name: 'A', email: 'not-an-email' }, 'email'],
      [{ full_name: 'A', phone: 5 }, 'phone'],
      [{ full_name: 'A', skill_ids: ['no-such-skill'] }, 'skill_ids'],
      [{ full_name: 'A', skill_ids: [theirSkill.id] }, 'skill_ids'],
      [{ full_name: 'A', skill_ids: cpr.id }, 'skill_ids'],
    ];
    for (const [body, field] of cases) refused(await org.post('/api/staff', body), 400, field);
    refused(await org.post('/api/staff', { org_id: other.orgId, full_name: 'Sneaky' }), 403);
    assert.deepEqual(ok(await org.get('/api/staff')), stored);
  });

  it('are updated as a whole record, keeping skills and status when those are left out', async () => {
    const s = await addStaff(org, {
      full_name: 'Update Me',
      email: 'u@example.com',
      phone: '123',
      employment_type: 'Casual',
      skill_ids: [cpr.id],
    });
    const path = `/api/staff/${s.id}`;

    // The editor leaves out what the user emptied, and skills it could not load.
    let saved = ok(await org.put(path, { id: s.id, full_name: ' Updated ', active: true }));
    assert.equal(saved.full_name, 'Updated');
    assert.equal(saved.email, null);
    assert.equal(saved.phone, null);
    assert.equal(saved.employment_type, null);
    assert.deepEqual(saved.skills, ['CPR']);

    saved = ok(await org.put(path, { full_name: 'Updated', email: null, skill_ids: [lifting.id], active: false }));
    assert.deepEqual(saved.skills, ['Lifting']);
    assert.equal(saved.active, false);

    saved = ok(await org.put(path, { full_name: 'Updated', phone: '999' }));
    assert.equal(saved.active, false, 'active left out stays');
    assert.equal(saved.phone, '999');

    saved = ok(await org.put(path, { full_name: 'Updated', skill_ids: [], active: true }));
    assert.deepEqual(saved.skills, []);
    assert.equal(saved.active, true, 'reactivated by the editor');
    assert.deepEqual(ok(await org.get(path)), saved);
  });

  it('refuse bad updates and leave the record as it was', async () => {
    const s = await addStaff(org, { full_name: 'Keep Me', email: 'k@example.com', skill_ids: [cpr.id] });
    const path = `/api/staff/${s.id}`;
    const cases = [
      [{ email: 'k@example.com' }, 'full_name'],
      [{ full_name: ' ' }, 'full_name'],
      [{ full_name: 'Keep Me', email: 'bad' }, 'email'],
      [{ full_name: 'Keep Me', skill_ids: ['nope'] }, 'skill_ids'],
      [{ full_name: 'Keep Me', active: 'no' }, 'active'],
      [{ id: 'someone-else', full_name: 'Keep Me' }, 'id'],
    ];
    for (const [body, field] of cases) refused(await org.put(path, body), 400, field);
    assert.deepEqual(ok(await org.get(path)), s);
  });

  it('are deactivated without losing anything else', async () => {
    const s = await addStaff(org, { full_name: 'Leaving Soon', skill_ids: [cpr.id] });
    ok(await addPayRate(org, s.id, cpr.id, 20, '2026-01-01'), 201);
    ok(await org.put(`/api/staff/${s.id}/availability`, [{ day_of_week: 0, start_time: '09:00', end_time: '17:00' }]));
    ok(await org.post(`/api/staff/${s.id}/deactivate`));
    const after = ok(await org.get(`/api/staff/${s.id}`));
    assert.deepEqual(after, { ...s, active: false });
    assert.equal(ok(await org.get(`/api/staff/${s.id}/pay-rates`)).length, 1);
    assert.equal(ok(await org.get(`/api/staff/${s.id}/availability`)).length, 1);
    assert.ok(ok(await org.get('/api/staff')).some((x) => x.id === s.id), 'still listed');
  });

  it("read another organisation's staff as not found, everywhere", async () => {
    const theirs = await addStaff(other, { full_name: 'Theirs' });
    const ourSkill = cpr.id;
    const calls = [
      ['GET', `/api/staff/${theirs.id}`],
      ['PUT', `/api/staff/${theirs.id}`, { full_name: 'Mine' }],
      ['POST', `/api/staff/${theirs.id}/deactivate`],
      ['GET', `/api/staff/${theirs.id}/availability`],
      ['PUT', `/api/staff/${theirs.id}/availability`, []],
      ['GET', `/api/staff/${theirs.id}/pay-rates`],
      ['POST', `/api/staff/${theirs.id}/pay-rates`, { skill_id: ourSkill, rate: 1, effective_date: '2026-01-01' }],
      ['POST', `/api/staff/${theirs.id}/provision-login`, { email: 'x@example.com', password: 'secret-harbour-1', role: 'staff' }],
      ['POST', `/api/staff/${theirs.id}/invite`, { email: org.email, role: 'staff' }],
      ['POST', `/api/staff/${theirs.id}/reset-password`, { new_password: 'secret-harbour-1' }],
      ['GET', '/api/staff/no-such-staff'],
    ];
    for (const [method, path, body] of calls) {
      refused(await server.api(method, path, { token: org.token, body }), 404);
    }
    const still = ok(await other.get(`/api/staff/${theirs.id}`));
    assert.deepEqual(still, theirs);
    assert.ok(!ok(await org.get('/api/staff')).some((x) => x.id === theirs.id));
  });

  it('need staff.manage to change anything, and are readable by every role', async () => {
    const s = await addStaff(org, { full_name: 'Guarded', skill_ids: [cpr.id] });
    const scheduler = await org.member('scheduler');
    const writes = [
      ['POST', '/api/staff', { full_name: 'Nope' }],
      ['PUT', `/api/staff/${s.id}`, { full_name: 'Nope' }],
      ['POST', `/api/staff/${s.id}/deactivate`],
      ['PUT', `/api/staff/${s.id}/availability`, []],
      ['POST', `/api/staff/${s.id}/pay-rates`, { skill_id: cpr.id, rate: 1, effective_date: '2026-01-01' }],
      ['POST', `/api/staff/${s.id}/provision-login`, { email: 'nope@example.com', password: 'secret-harbour-1', role: 'staff' }],
      ['POST', `/api/staff/${s.id}/invite`, { email: org.email, role: 'staff' }],
      ['POST', `/api/staff/${s.id}/reset-password`, { new_password: 'secret-harbour-1' }],
    ];
    for (const [method, path, body] of writes) {
      refused(await server.api(method, path, { token: scheduler.token, body }), 403);
    }
    assert.deepEqual(ok(await org.get(`/api/staff/${s.id}`)), s);
    assert.deepEqual(ok(await org.get(`/api/staff/${s.id}/pay-rates`)), []);

    const office = await org.member('office_user');
    for (const path of ['/api/staff', `/api/staff/${s.id}`, `/api/staff/${s.id}/availability`, `/api/staff/${s.id}/pay-rates`, '/api/org-invites']) {
      ok(await office.get(path));
    }
    const manager = await org.member('manager');
    ok(await manager.put(`/api/staff/${s.id}`, { full_name: 'Guarded' }));
  });
});

describe('availability', () => {
  let org;
  let person;
  const path = () => `/api/staff/${person.id}/availability`;
  before(async () => {
    org = await newOrg(server, 'Availability Org');
    person = await addStaff(org, { full_name: 'Ava Able' });
  });

  it('starts empty, then stores the whole week ordered by day and start', async () => {
    assert.deepEqual(ok(await org.get(path())), []);
    const week = [
      { day_of_week: 5, start_time: '08:00', end_time: '12:00' },
      { day_of_week: 0, start_time: '13:00:00', end_time: '17:30:00' },
      { day_of_week: 0, start_time: '09:00', end_time: '13:00' }, // touching is not overlapping
    ];
    ok(await org.put(path(), week));
    assert.deepEqual(ok(await org.get(path())), [
      { day_of_week: 0, start_time: '09:00:00', end_time: '13:00:00' },
      { day_of_week: 0, start_time: '13:00:00', end_time: '17:30:00' },
      { day_of_week: 5, start_time: '08:00:00', end_time: '12:00:00' },
    ]);
    // A new week replaces the old one entirely.
    ok(await org.put(path(), [{ day_of_week: 6, start_time: '10:00', end_time: '11:00' }]));
    assert.deepEqual(ok(await org.get(path())), [{ day_of_week: 6, start_time: '10:00:00', end_time: '11:00:00' }]);
  });

  it('refuses bad weeks and keeps the stored one', async () => {
    const stored = ok(await org.get(path()));
    const w = (change) => [{ day_of_week: 1, start_time: '09:00', end_time: '17:00', ...change }];
    const cases = [
      [w({ day_of_week: 7 }), 'day_of_week'],
      [w({ day_of_week: -1 }), 'day_of_week'],
      [w({ day_of_week: 1.5 }), 'day_of_week'],
      [w({ day_of_week: '1' }), 'day_of_week'],
      [w({ day_of_week: undefined }), 'day_of_week'],
      [w({ start_time: '9:00' }), 'start_time'],
      [w({ start_time: '24:00' }), 'start_time'],
      [w({ start_time: '12:60' }), 'start_time'],
      [w({ start_time: '09:00:00.000' }), 'start_time'],
      [w({ end_time: null }), 'end_time'],
      [w({ end_time: '09:00' }), 'end_time'], // equal to the start
      [w({ start_time: '22:00', end_time: '06:00' }), 'end_time'],
      [[...w({}), { day_of_week: 1, start_time: '16:00', end_time: '18:00' }], 'overlap'],
      [[...w({}), { day_of_week: 1, start_time: '09:00', end_time: '10:00' }], 'overlap'],
      [[...w({}), 'Monday'], 'window'],
      [{ day_of_week: 1, start_time: '09:00', end_time: '17:00' }, 'list'],
    ];
    for (const [body, word] of cases) refused(await org.put(path(), body), 400, word);
    refused(await server.api('PUT', path(), { token: org.token, body: '[{', raw: true }), 400);
    assert.deepEqual(ok(await org.get(path())), stored);
  });

  it('is cleared by an empty week', async () => {
    ok(await org.put(path(), []));
    assert.deepEqual(ok(await org.get(path())), []);
  });
});

describe('per-staff pay rates', () => {
  let org;
  let other;
  let person;
  let care;
  let driving;
  const list = async () => ok(await org.get(`/api/staff/${person.id}/pay-rates`));
  before(async () => {
    org = await newOrg(server, 'Staff Pay Org');
    other = await newOrg(server, 'Other Staff Pay Org');
    person = await addStaff(org, { full_name: 'Pat Payee' });
    care = await addSkill(org, 'Care');
    driving = await addSkill(org, 'Driving');
  });

  it('are added, replaced on the same skill and date, and listed by skill then newest date', async () => {
    const first = ok(await addPayRate(org, person.id, driving.id, 20, '2026-01-01'), 201);
    assert.equal(first.skill_name, 'Driving');
    assert.equal(first.rate, 20);
    assert.equal(first.effective_date, '2026-01-01');
    ok(await addPayRate(org, person.id, driving.id, 22.5, '2026-03-01'), 201);
    ok(await addPayRate(org, person.id, care.id, 0, '2026-01-01'), 201); // zero is a rate
    const replaced = ok(await addPayRate(org, person.id, driving.id, 10.005, '2026-01-01'));
    assert.equal(replaced.id, first.id);
    assert.equal(replaced.rate, 10.01, 'rounded to the nearest cent');
    assert.deepEqual(
      (await list()).map((r) => [r.skill_name, r.rate, r.effective_date]),
      [
        ['Care', 0, '2026-01-01'],
        ['Driving', 22.5, '2026-03-01'],
        ['Driving', 10.01, '2026-01-01'],
      ],
    );
  });

  it('refuse bad input and write nothing', async () => {
    const theirSkill = await addSkill(other, 'Their Skill');
    const stored = await list();
    const good = { skill_id: care.id, rate: 15, effective_date: '2026-05-01' };
    const cases = [
      [{ rate: -0.01 }, 'rate'],
      [{ rate: '15' }, 'rate'],
      [{ rate: true }, 'rate'],
      [{ rate: undefined }, 'rate'],
      [{ rate: 2e6 }, 'rate'],
      [{ effective_date: '2026-02-30' }, 'effective_date'],
      [{ effective_date: '2026-13-01' }, 'effective_date'],
      [{ effective_date: 20260501 }, 'effective_date'],
      [{ skill_id: 'no-such-skill' }, 'skill_id'],
      [{ skill_id: theirSkill.id }, 'skill_id'],
      [{ skill_id: undefined }, 'skill_id'],
    ];
    for (const [change, field] of cases) {
      refused(await org.post(`/api/staff/${person.id}/pay-rates`, { ...good, ...change }), 400, field);
    }
    assert.deepEqual(await list(), stored);
  });
});
