// The bulk pay-rate adjustment: which staff members it reaches (active, with a
// rate for the skill in force on the date), what it writes (an entry dated that
// day, replacing one already there; later entries stay), and its refusals,
// which write nothing.
import { describe, it, before } from 'node:test';
import assert from 'node:assert/strict';
import { useServer } from './harness.mjs';
import { addPayRate, addSkill, addStaff, newOrg, ok, refused } from './staff_fixtures.mjs';

const server = useServer();

describe('bulk pay-rate adjustment', () => {
  let org;
  let other;
  let skill;
  let otherSkill;
  const staff = {};

  // Each person's entries for `skill`, newest first, as [date, rate].
  async function history(name) {
    const rows = ok(await org.get(`/api/staff/${staff[name].id}/pay-rates`));
    return rows.filter((r) => r.skill_name === skill.name).map((r) => [r.effective_date, r.rate]);
  }
  async function everyone() {
    const out = {};
    for (const name of Object.keys(staff)) out[name] = await history(name);
    return out;
  }
  const bulk = (c, body) => c.post('/api/pay-rates/bulk', body);

  before(async () => {
    org = await newOrg(server, 'Bulk Org');
    other = await newOrg(server, 'Other Bulk Org');
    skill = await addSkill(org, 'Care');
    otherSkill = await addSkill(org, 'Driving');
    const entries = {
      ann: [['2026-01-01', 20], ['2026-06-01', 30]], // in force from before; a later entry too
      ben: [['2026-03-01', 15]], // dated on the adjustment's day
      cat: [['2026-01-01', 18]], // made inactive below
      eve: [['2026-04-01', 25]], // starts after the adjustment's day
    };
    for (const name of ['ann', 'ben', 'cat', 'dan', 'eve']) {
      staff[name] = await addStaff(org, { full_name: name });
      for (const [date, rate] of entries[name] ?? []) ok(await addPayRate(org, staff[name].id, skill.id, rate, date), 201);
    }
    ok(await addPayRate(org, staff.dan.id, otherSkill.id, 40, '2026-01-01'), 201); // no rate for the skill
    ok(await org.post(`/api/staff/${staff.cat.id}/deactivate`));
  });

  it('raises the rate in force for active staff who have one, as an entry dated that day', async () => {
    const r = ok(await bulk(org, { skill_id: skill.id, delta: 2.5, effective_date: '2026-03-01' }));
    assert.deepEqual(r, { updated: 2 });
    assert.deepEqual(await everyone(), {
      ann: [['2026-06-01', 30], ['2026-03-01', 22.5], ['2026-01-01', 20]],
      ben: [['2026-03-01', 17.5]], // replaced on its own date, not added
      cat: [['2026-01-01', 18]],
      dan: [],
      eve: [['2026-04-01', 25]],
    });
    assert.deepEqual(
      ok(await org.get(`/api/staff/${staff.dan.id}/pay-rates`)).map((x) => [x.skill_name, x.rate]),
      [['Driving', 40]],
    );
  });

  it('lowers from what is in force on a later date, reaching entries that started since', async () => {
    const r = ok(await bulk(org, { skill_id: skill.id, delta: -0.5, effective_date: '2026-07-01' }));
    assert.deepEqual(r, { updated: 3 }); // ann (30), ben (17.5), eve (25)
    const now = await everyone();
    assert.deepEqual(now.ann[0], ['2026-07-01', 29.5]);
    assert.deepEqual(now.ben[0], ['2026-07-01', 17]);
    assert.deepEqual(now.eve[0], ['2026-07-01', 24.5]);
    assert.deepEqual(now.cat, [['2026-01-01', 18]]);
  });

  it('refuses a change that would take anyone below zero, naming how many, and writes nothing', async () => {
    const stored = await everyone();
    // On 2026-03-02: ann 22.5, ben 17.5; eve has nothing yet.
    const r = await bulk(org, { skill_id: skill.id, delta: -20, effective_date: '2026-03-02' });
    refused(r, 400);
    assert.match(r.json.error, /^This change would take 1 staff member below zero/);
    const two = await bulk(org, { skill_id: skill.id, delta: -100, effective_date: '2026-03-02' });
    refused(two, 400);
    assert.match(two.json.error, /\b2 staff members\b/);
    assert.deepEqual(await everyone(), stored);
    // Down to exactly zero is allowed.
    assert.deepEqual(ok(await bulk(org, { skill_id: skill.id, delta: -17.5, effective_date: '2026-03-02' })), { updated: 2 });
    assert.deepEqual((await history('ben'))[1], ['2026-03-02', 0]);
  });

  it('answers 0 for a skill nobody has a rate for', async () => {
    const lonely = await addSkill(org, 'Lonely');
    assert.deepEqual(ok(await bulk(org, { skill_id: lonely.id, delta: 1, effective_date: '2026-03-01' })), { updated: 0 });
  });

  it('refuses bad input and writes nothing', async () => {
    const theirSkill = await addSkill(other, 'Theirs');
    const stored = await everyone();
    const good = { skill_id: skill.id, delta: 1, effective_date: '2026-09-01' };
    const cases = [
      [{ delta: 0 }, 'delta'],
      [{ delta: 0.004 }, 'delta'], // zero once rounded to cents
      [{ delta: -0.001 }, 'delta'],
      [{ delta: '1' }, 'delta'],
      [{ delta: null }, 'delta'],
      [{ delta: 1e9 }, 'delta'],
      [{ effective_date: '2026-02-29' }, 'effective_date'],
      [{ effective_date: '01/09/2026' }, 'effective_date'],
      [{ effective_date: undefined }, 'effective_date'],
      [{ skill_id: 'no-such-skill' }, 'skill_id'],
      [{ skill_id: theirSkill.id }, 'skill_id'],
      [{ skill_id: undefined }, 'skill_id'],
    ];
    for (const [change, field] of cases) refused(await bulk(org, { ...good, ...change }), 400, field);
    assert.deepEqual(await everyone(), stored);
  });

  it('needs settings.manage, which a manager lacks by default', async () => {
    const stored = await everyone();
    const manager = await org.member('manager');
    refused(await bulk(manager, { skill_id: skill.id, delta: 1, effective_date: '2026-09-01' }), 403);
    assert.deepEqual(await everyone(), stored);
  });
});
