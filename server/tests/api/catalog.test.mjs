// The skill catalogue, service types, billing rates and the organisation-wide
// pay-rate list: their orders, their refusals (nothing written), permissions
// and organisation boundaries. The bulk adjustment has its own file.
import { describe, it, before } from 'node:test';
import assert from 'node:assert/strict';
import { useServer } from './harness.mjs';
import { addPayRate, addServiceType, addSkill, addStaff, newOrg, ok, refused } from './staff_fixtures.mjs';

const server = useServer();

describe('skills', () => {
  let org;
  let other;
  let scheduler;
  before(async () => {
    org = await newOrg(server, 'Skills Org');
    other = await newOrg(server, 'Other Skills Org');
    scheduler = await org.member('scheduler');
  });

  it('are listed by name and unique per organisation whatever the letter case', async () => {
    for (const name of ['Forklift', 'cpr', '  Bravo  ']) await addSkill(org, name);
    const names = ok(await org.get('/api/skills')).map((s) => s.name);
    assert.deepEqual(names, ['Bravo', 'cpr', 'Forklift']);

    const dup = await org.post('/api/skills', { name: ' FORKLIFT ' });
    refused(dup, 409);
    assert.match(dup.json.error, /Forklift|FORKLIFT/);
    assert.equal(ok(await org.get('/api/skills')).length, 3);

    // Another organisation keeps its own catalogue.
    await addSkill(other, 'Forklift');
    assert.deepEqual(ok(await other.get('/api/skills')).map((s) => s.name), ['Forklift']);
  });

  it('refuse bad names and write nothing', async () => {
    const stored = ok(await org.get('/api/skills'));
    for (const body of [{}, { name: '' }, { name: '   ' }, { name: 5 }, { name: null }, { name: 'x'.repeat(101) }]) {
      refused(await org.post('/api/skills', body), 400, 'name');
    }
    assert.deepEqual(ok(await org.get('/api/skills')), stored);
  });

  it('need service_types.manage to change, and are readable by every role', async () => {
    const skill = await addSkill(org, 'Scheduler Proof');
    refused(await scheduler.post('/api/skills', { name: 'Nope' }), 403);
    refused(await scheduler.del(`/api/skills/${skill.id}`), 403);
    const office = await org.member('office_user');
    const seen = ok(await office.get('/api/skills')).map((s) => s.name);
    assert.ok(seen.includes('Scheduler Proof'));
    assert.ok(!seen.includes('Nope'));
    const manager = await org.member('manager');
    ok(await manager.post('/api/skills', { name: 'Manager Made' }), 201);
  });

  it("read another organisation's skill as not found", async () => {
    const theirs = await addSkill(other, 'Theirs Only');
    refused(await org.del(`/api/skills/${theirs.id}`), 404);
    assert.ok(ok(await other.get('/api/skills')).some((s) => s.id === theirs.id));
  });

  it('are removed from staff, service types and pay rates when deleted', async () => {
    const gone = await addSkill(org, 'Welding');
    const kept = await addSkill(org, 'Driving');
    const person = await addStaff(org, { full_name: 'Wendy Welder', skill_ids: [gone.id, kept.id] });
    const type = await addServiceType(org, { name: 'Fabrication', required_skill_ids: [gone.id, kept.id] });
    ok(await addPayRate(org, person.id, gone.id, 30, '2026-01-01'), 201);
    ok(await addPayRate(org, person.id, kept.id, 20, '2026-01-01'), 201);

    ok(await org.del(`/api/skills/${gone.id}`));

    assert.deepEqual(ok(await org.get(`/api/staff/${person.id}`)).skills, ['Driving']);
    const t = ok(await org.get('/api/service-types')).find((x) => x.id === type.id);
    assert.deepEqual(t.required_skills, ['Driving']);
    assert.deepEqual(ok(await org.get(`/api/staff/${person.id}/pay-rates`)).map((r) => r.skill_name), ['Driving']);
    assert.ok(!ok(await org.get('/api/pay-rates')).some((r) => r.skill_name === 'Welding'));
    assert.ok(!ok(await org.get('/api/skills')).some((s) => s.id === gone.id));
    // The name is free again, and the old id is gone for good.
    await addSkill(org, 'welding');
    refused(await org.del(`/api/skills/${gone.id}`), 404);
  });
});

describe('service types', () => {
  let org;
  let other;
  let cpr;
  let lifting;
  before(async () => {
    org = await newOrg(server, 'Types Org');
    other = await newOrg(server, 'Other Types Org');
    cpr = await addSkill(org, 'CPR');
    lifting = await addSkill(org, 'Lifting');
  });

  it('are created with their required skills and listed by name', async () => {
    const t = await addServiceType(org, {
      org_id: org.orgId,
      name: '  Personal care ',
      color: '#7367F0',
      required_skill_ids: [lifting.id, cpr.id, cpr.id],
    });
    assert.equal(t.name, 'Personal care');
    assert.equal(t.color, '#7367F0');
    assert.equal(t.active, true);
    assert.deepEqual(t.required_skills, ['CPR', 'Lifting']);
    await addServiceType(org, { name: 'cleaning', color: null, required_skill_ids: [] });
    await addServiceType(org, { name: 'Audit' });
    const list = ok(await org.get('/api/service-types'));
    assert.deepEqual(list.map((x) => x.name), ['Audit', 'cleaning', 'Personal care']);
    const audit = list[0];
    assert.equal(audit.color, null);
    assert.deepEqual(audit.required_skills, []);
  });

  it('refuse bad input on create and write nothing', async () => {
    const theirSkill = await addSkill(other, 'Their Skill');
    const stored = ok(await org.get('/api/service-types'));
    const cases = [
      [{}, 'name'],
      [{ name: '   ' }, 'name'],
      [{ name: 'x'.repeat(201) }, 'name'],
      [{ name: 'T', color: 'red' }, 'color'],
      [{ name: 'T', color: '#12345' }, 'color'],
      [{ name: 'T', color: '#GGGGGG' }, 'color'],
      [{ name: 'T', color: 12 }, 'color'],
      [{ name: 'T', required_skill_ids: ['no-such-skill'] }, 'required_skill_ids'],
      [{ name: 'T', required_skill_ids: [theirSkill.id] }, 'required_skill_ids'],
      [{ name: 'T', required_skill_ids: cpr.id }, 'required_skill_ids'],
      [{ name: 'T', required_skill_ids: [7] }, 'required_skill_ids'],
    ];
    for (const [body, field] of cases) refused(await org.post('/api/service-types', body), 400, field);
    refused(await org.post('/api/service-types', { org_id: other.orgId, name: 'Sneaky' }), 403);
    assert.deepEqual(ok(await org.get('/api/service-types')), stored);
  });

  it('are updated: name and colour replaced, active and skills only when sent', async () => {
    const t = await addServiceType(org, { name: 'Night watch', color: '#28C76F', required_skill_ids: [cpr.id] });
    const path = `/api/service-types/${t.id}`;

    let saved = ok(await org.put(path, { id: t.id, name: 'Night patrol', active: false }));
    assert.equal(saved.name, 'Night patrol');
    assert.equal(saved.color, null, 'a colour left out is cleared');
    assert.equal(saved.active, false);
    assert.deepEqual(saved.required_skills, ['CPR'], 'skills left out stay');

    saved = ok(await org.put(path, { name: 'Night patrol', color: '#ff9f43', required_skill_ids: [lifting.id] }));
    assert.equal(saved.active, false, 'active left out stays');
    assert.equal(saved.color, '#ff9f43');
    assert.deepEqual(saved.required_skills, ['Lifting']);

    saved = ok(await org.put(path, { name: 'Night patrol', active: true, required_skill_ids: [] }));
    assert.equal(saved.active, true);
    assert.deepEqual(saved.required_skills, []);
    assert.deepEqual(ok(await org.get('/api/service-types')).find((x) => x.id === t.id), saved);
  });

  it('refuse bad updates and leave the type as it was', async () => {
    const t = await addServiceType(org, { name: 'Escort', color: '#00BAD1', required_skill_ids: [cpr.id] });
    const path = `/api/service-types/${t.id}`;
    const cases = [
      [{ name: '  ' }, 'name'],
      [{ color: '#00BAD1' }, 'name'],
      [{ name: 'Escort', color: 'blue' }, 'color'],
      [{ name: 'Escort', active: 'yes' }, 'active'],
      [{ name: 'Escort', required_skill_ids: ['nope'] }, 'required_skill_ids'],
      [{ id: 'another-id', name: 'Escort' }, 'id'],
    ];
    for (const [body, field] of cases) refused(await org.put(path, body), 400, field);
    assert.deepEqual(ok(await org.get('/api/service-types')).find((x) => x.id === t.id), t);
  });

  it("read another organisation's type as not found", async () => {
    const theirs = await addServiceType(other, { name: 'Theirs' });
    refused(await org.put(`/api/service-types/${theirs.id}`, { name: 'Mine now' }), 404);
    refused(await org.put('/api/service-types/no-such-type', { name: 'Mine now' }), 404);
    assert.equal(ok(await other.get('/api/service-types'))[0].name, 'Theirs');
  });

  it('need service_types.manage to change', async () => {
    const scheduler = await org.member('scheduler');
    const t = ok(await org.get('/api/service-types'))[0];
    refused(await scheduler.post('/api/service-types', { name: 'Nope' }), 403);
    refused(await scheduler.put(`/api/service-types/${t.id}`, { name: 'Nope' }), 403);
    assert.ok(!ok(await scheduler.get('/api/service-types')).some((x) => x.name === 'Nope'));
    const manager = await org.member('manager');
    ok(await manager.post('/api/service-types', { name: 'By manager' }), 201);
  });
});

describe('billing rates', () => {
  let org;
  let other;
  let care;
  let cleaning;
  let zed;
  let abe;
  before(async () => {
    org = await newOrg(server, 'Billing Org');
    other = await newOrg(server, 'Other Billing Org');
    care = await addServiceType(org, { name: 'Care' });
    cleaning = await addServiceType(org, { name: 'Cleaning' });
    zed = ok(await org.post('/api/clients', { org_id: org.orgId, full_name: 'Zed Client' }), 201);
    abe = ok(await org.post('/api/clients', { org_id: org.orgId, full_name: 'abe client' }), 201);
  });

  const save = (c, serviceTypeId, clientId, rate, date) =>
    c.post('/api/billing-rates', { service_type_id: serviceTypeId, client_id: clientId, rate, effective_date: date });

  it('are saved, replaced on the same date, and listed by type, default first, client, newest date', async () => {
    const first = ok(await save(org, cleaning.id, null, 40, '2026-01-01'), 201);
    assert.equal(first.rate, 40);
    assert.equal(first.client_name, null);
    assert.equal(first.service_type_name, 'Cleaning');
    ok(await save(org, care.id, zed.id, 61.5, '2026-01-01'), 201);
    ok(await save(org, care.id, null, 50, '2026-01-01'), 201);
    ok(await save(org, care.id, null, 55, '2026-03-01'), 201);
    ok(await save(org, care.id, abe.id, 0, '2026-02-01'), 201);
    // Same type, client and date: the rate is replaced, not added.
    const replaced = ok(await save(org, care.id, zed.id, 12.345, '2026-01-01'));
    assert.equal(replaced.rate, 12.35);

    const rows = ok(await org.get('/api/billing-rates')).map((r) => [r.service_type_name, r.client_name, r.rate, r.effective_date]);
    assert.deepEqual(rows, [
      ['Care', null, 55, '2026-03-01'],
      ['Care', null, 50, '2026-01-01'],
      ['Care', 'abe client', 0, '2026-02-01'],
      ['Care', 'Zed Client', 12.35, '2026-01-01'],
      ['Cleaning', null, 40, '2026-01-01'],
    ]);
  });

  it('refuse bad input and write nothing', async () => {
    const theirType = await addServiceType(other, { name: 'Their type' });
    const theirClient = ok(await other.post('/api/clients', { org_id: other.orgId, full_name: 'Their client' }), 201);
    const stored = ok(await org.get('/api/billing-rates'));
    const cases = [
      [{ client_id: null, rate: -1, effective_date: '2026-05-01' }, 'rate'],
      [{ client_id: null, rate: '10', effective_date: '2026-05-01' }, 'rate'],
      [{ client_id: null, effective_date: '2026-05-01' }, 'rate'],
      [{ client_id: null, rate: 10, effective_date: '2026-02-30' }, 'effective_date'],
      [{ client_id: null, rate: 10, effective_date: '2026-5-1' }, 'effective_date'],
      [{ client_id: null, rate: 10 }, 'effective_date'],
      [{ client_id: 'no-such-client', rate: 10, effective_date: '2026-05-01' }, 'client_id'],
      [{ client_id: theirClient.id, rate: 10, effective_date: '2026-05-01' }, 'client_id'],
    ];
    for (const [body, field] of cases) {
      refused(await org.post('/api/billing-rates', { service_type_id: care.id, ...body }), 400, field);
    }
    for (const serviceTypeId of [undefined, 'no-such-type', theirType.id]) {
      refused(await save(org, serviceTypeId, null, 10, '2026-05-01'), 400, 'service_type_id');
    }
    assert.deepEqual(ok(await org.get('/api/billing-rates')), stored);
  });

  it('need settings.manage to change, which a manager lacks by default', async () => {
    const manager = await org.member('manager');
    const row = ok(await org.get('/api/billing-rates'))[0];
    refused(await save(manager, care.id, null, 99, '2026-06-01'), 403);
    refused(await manager.del(`/api/billing-rates/${row.id}`), 403);
    assert.equal(ok(await manager.get('/api/billing-rates')).length, 5);
  });

  it("are deleted one by one, and another organisation's read as not found", async () => {
    const theirType = await addServiceType(other, { name: 'Theirs' });
    const theirs = ok(await save(other, theirType.id, null, 10, '2026-01-01'), 201);
    refused(await org.del(`/api/billing-rates/${theirs.id}`), 404);
    assert.equal(ok(await other.get('/api/billing-rates')).length, 1);

    const rows = ok(await org.get('/api/billing-rates'));
    ok(await org.del(`/api/billing-rates/${rows[0].id}`));
    const after = ok(await org.get('/api/billing-rates'));
    assert.deepEqual(after, rows.slice(1));
    refused(await org.del(`/api/billing-rates/${rows[0].id}`), 404);
  });
});

describe('organisation-wide pay rates', () => {
  let org;
  let other;
  before(async () => {
    org = await newOrg(server, 'Pay List Org');
    other = await newOrg(server, 'Other Pay List Org');
  });

  it('are listed by staff name, skill name, then newest date', async () => {
    const a = await addSkill(org, 'Alpha');
    const b = await addSkill(org, 'beta');
    const zoe = await addStaff(org, { full_name: 'Zoe' });
    const adam = await addStaff(org, { full_name: 'adam' });
    ok(await addPayRate(org, zoe.id, a.id, 10, '2026-01-01'), 201);
    ok(await addPayRate(org, adam.id, b.id, 21, '2026-01-01'), 201);
    ok(await addPayRate(org, adam.id, b.id, 22, '2026-02-01'), 201);
    ok(await addPayRate(org, adam.id, a.id, 11.25, '2026-01-01'), 201);
    const rows = ok(await org.get('/api/pay-rates')).map((r) => [r.staff_name, r.skill_name, r.rate, r.effective_date]);
    assert.deepEqual(rows, [
      ['adam', 'Alpha', 11.25, '2026-01-01'],
      ['adam', 'beta', 22, '2026-02-01'],
      ['adam', 'beta', 21, '2026-01-01'],
      ['Zoe', 'Alpha', 10, '2026-01-01'],
    ]);
    assert.deepEqual(ok(await other.get('/api/pay-rates')), []);
  });

  it('are deleted with staff.manage only, within the organisation', async () => {
    const rows = ok(await org.get('/api/pay-rates'));
    const scheduler = await org.member('scheduler');
    refused(await scheduler.del(`/api/pay-rates/${rows[0].id}`), 403);
    refused(await other.del(`/api/pay-rates/${rows[0].id}`), 404);
    assert.equal(ok(await org.get('/api/pay-rates')).length, rows.length);

    const manager = await org.member('manager');
    ok(await manager.del(`/api/pay-rates/${rows[1].id}`));
    // The other entry of the same skill stays.
    assert.deepEqual(ok(await org.get('/api/pay-rates')), rows.filter((_, i) => i !== 1));
    refused(await org.del(`/api/pay-rates/${rows[1].id}`), 404);
  });
});
