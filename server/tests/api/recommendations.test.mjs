// Staff recommendations for a shift: every factor of the score on one
// organisation of candidates, who is left out, the order, the shift's zone,
// and the organisation boundary.
import { describe, it, before } from 'node:test';
import assert from 'node:assert/strict';
import { useServer } from './harness.mjs';
import { addPayRate, addServiceType, addSkill, addStaff, newOrg, ok, refused } from './staff_fixtures.mjs';
import { addLocation, addShift, HOUR, DAY } from './schedule_fixtures.mjs';
import { assign, lit, sql } from './review_sql.mjs';

const server = useServer();

// Monday 3 March 2031, 09:00 UTC (the organisation's zone is UTC).
const MONDAY = Date.UTC(2031, 2, 3);
const SHIFT_START = MONDAY + 9 * HOUR;

const window = (day_of_week, start_time, end_time) => ({ day_of_week, start_time, end_time });
const MONDAY_DAY = [window(0, '08:00', '18:00')];

describe('recommendations', () => {
  let org;
  let skills;
  let care;
  let shift;
  const staff = {};

  // A staff member with skills, availability and pay rates.
  async function person(name, { skillIds = [], week = [], rates = [] } = {}) {
    const s = await addStaff(org, { full_name: name, skill_ids: skillIds });
    if (week.length) ok(await org.put(`/api/staff/${s.id}/availability`, week));
    for (const [skillId, date] of rates) ok(await addPayRate(org, s.id, skillId, 25, date), 201);
    staff[name] = s.id;
    return s.id;
  }

  // A shift `name` is assigned to, `hours` long from `start`.
  async function busy(name, start, hours, status = 'published') {
    const other = await addShift(org, start, hours);
    assign(server, org.orgId, other.id, staff[name]);
    if (status !== 'published') sql(server, `UPDATE shifts SET status = ${lit(status)} WHERE id = ${lit(other.id)}`);
  }

  const recommendations = async (c, shiftId) => ok(await c.get(`/api/shifts/${shiftId}/recommendations`));
  const byName = (rows) => Object.fromEntries(rows.map((r) => [r.full_name, r]));

  before(async () => {
    org = await newOrg(server, 'Recommending Org');
    const aid = await addSkill(org, 'First aid');
    const lifting = await addSkill(org, 'Lifting');
    skills = { aid: aid.id, lifting: lifting.id };
    care = await addServiceType(org, { name: 'Care', required_skill_ids: [aid.id, lifting.id] });
    shift = await addShift(org, SHIFT_START, 8, { service_type_id: care.id });

    const both = [skills.aid, skills.lifting];
    const rate = [[skills.aid, '2020-01-01']];
    await person('Ava Ideal', { skillIds: both, week: MONDAY_DAY, rates: rate });
    await person('Ben Partial', { skillIds: [skills.aid], rates: rate });
    await person('Cal Norate', { skillIds: both });
    await person('Dee Laterate', { skillIds: both, rates: [[skills.lifting, '2031-03-04']] });
    await person('Eve Unavailable', { skillIds: both, week: [window(1, '08:00', '18:00')], rates: rate });
    await person('Fay Busy', { skillIds: both, rates: rate });
    await busy('Fay Busy', SHIFT_START + 7 * HOUR, 4); // overlaps the last hour
    await person('Gus Near', { skillIds: both, rates: rate });
    for (const day of [1, 2, 3]) await busy('Gus Near', MONDAY + day * DAY + 9 * HOUR, 8);
    await busy('Gus Near', MONDAY + 4 * DAY + 9 * HOUR, 1); // 25 h + 8 h passes 80 % of 40 h
    await person('Hal Over', { skillIds: both, rates: rate });
    for (const day of [1, 2, 3, 4]) await busy('Hal Over', MONDAY + day * DAY + 9 * HOUR, 8);
    await busy('Hal Over', MONDAY + 5 * DAY + 9 * HOUR, 1); // 33 h + 8 h passes 40 h
    await busy('Hal Over', MONDAY + 6 * DAY + 9 * HOUR, 8, 'cancelled'); // not counted
    await busy('Hal Over', MONDAY - DAY + 9 * HOUR, 8); // the Sunday before: last week
    await busy('Hal Over', MONDAY + 7 * DAY, 8); // the Monday after: next week
    await person('Ida Off', { skillIds: both, rates: rate });
    await person('Ivy Pending', { skillIds: both, rates: rate });
    await person('Jon Gone', { skillIds: both, rates: rate });
    ok(await org.post(`/api/staff/${staff['Jon Gone']}/deactivate`, {}));
    await person('Kim Assigned', { skillIds: both, rates: rate });
    assign(server, org.orgId, shift.id, staff['Kim Assigned']);
    await person('ava ideal', { skillIds: both, week: MONDAY_DAY, rates: rate }); // same score as Ava

    const timeOff = (name, start, end, status) =>
      sql(
        server,
        `INSERT INTO time_off_requests (id, org_id, staff_id, kind, start_date, end_date, status, created_at) ` +
          `VALUES (${lit(`${name}-${status}`)}, ${lit(org.orgId)}, ${lit(staff[name])}, 'vacation', ` +
          `${lit(start)}, ${lit(end)}, ${lit(status)}, 0)`,
      );
    timeOff('Ida Off', '2031-03-01', '2031-03-03', 'approved');
    timeOff('Ivy Pending', '2031-03-03', '2031-03-03', 'pending');
    timeOff('Ivy Pending', '2031-03-04', '2031-03-05', 'approved'); // after the shift's day
  });

  it('score every factor exactly and fill every member', async () => {
    const rows = byName(await recommendations(org, shift.id));
    const expect = {
      'Ava Ideal': { score: 170, availability_status: 'available', matching_skill_count: 2, missing_skills: [] },
      'Ben Partial': { score: 100 + 17 - 15, availability_status: 'not_set', matching_skill_count: 1, missing_skills: ['Lifting'] },
      'Cal Norate': { score: 35, has_pay_rate: false },
      'Dee Laterate': { score: 35, has_pay_rate: false },
      'Eve Unavailable': { score: 110, availability_status: 'unavailable' },
      'Fay Busy': { score: -65, has_conflict: true, hours_this_week: 4 },
      'Gus Near': { score: 110, approaching_overtime: true, hours_this_week: 25 },
      'Hal Over': { score: 75, would_exceed_weekly_limit: true, hours_this_week: 33 },
      'Ivy Pending': { score: 135 },
      'Kim Assigned': { score: 135, has_conflict: false, hours_this_week: 0 },
    };
    for (const [name, want] of Object.entries(expect)) {
      const row = rows[name];
      assert.ok(row, `${name} is listed`);
      const full = {
        staff_id: staff[name],
        full_name: name,
        has_conflict: false,
        has_pay_rate: true,
        availability_status: 'not_set',
        required_skill_count: 2,
        matching_skill_count: 2,
        missing_skills: [],
        would_exceed_weekly_limit: false,
        approaching_overtime: false,
        hours_this_week: 0,
        ...want,
      };
      assert.deepEqual(row, full, name);
    }
  });

  it('leave out inactive staff and staff on approved time off that day', async () => {
    const names = (await recommendations(org, shift.id)).map((r) => r.full_name);
    assert.ok(!names.includes('Ida Off'));
    assert.ok(!names.includes('Jon Gone'));
    assert.ok(names.includes('Ivy Pending'), 'pending time off and time off on other days do not count');
  });

  it('rank by score, then name ignoring case, then id', async () => {
    const rows = await recommendations(org, shift.id);
    for (let i = 1; i < rows.length; i++) assert.ok(rows[i - 1].score >= rows[i].score);
    const top = rows.slice(0, 2).map((r) => r.staff_id);
    assert.deepEqual(top, [staff['Ava Ideal'], staff['ava ideal']].sort());
    assert.deepEqual(
      rows.filter((r) => r.score === 135).map((r) => r.full_name),
      ['Ivy Pending', 'Kim Assigned'],
    );
    assert.equal(rows.at(-1).full_name, 'Fay Busy');
  });

  it('read availability in the location zone, and cover overnight shifts with two days', async () => {
    const ny = await addLocation(org, { name: 'Uptown', timezone: 'America/New_York' });
    // 09:00-17:00 in New York is 14:00-22:00 UTC (EST, before the March change).
    const local = await addShift(org, SHIFT_START + 5 * HOUR, 8, { service_type_id: care.id, location_id: ny.id });
    assert.equal(byName(await recommendations(org, local.id))['Ava Ideal'].availability_status, 'available');
    const utc = await addShift(org, SHIFT_START + 5 * HOUR, 8, { service_type_id: care.id });
    assert.equal(byName(await recommendations(org, utc.id))['Ava Ideal'].availability_status, 'unavailable');

    const night = await person('Nia Night', {
      week: [window(0, '20:00', '23:59:59'), window(1, '00:00', '07:00')],
    });
    const overnight = await addShift(org, MONDAY + 22 * HOUR, 8);
    const row = byName(await recommendations(org, overnight.id))['Nia Night'];
    assert.equal(row.staff_id, night);
    assert.equal(row.availability_status, 'available');
  });

  it('without required skills: no skill points and no pay-rate rule', async () => {
    const plain = await addShift(org, MONDAY + 2 * 7 * DAY + 9 * HOUR, 8);
    const row = byName(await recommendations(org, plain.id))['Cal Norate'];
    assert.equal(row.score, 100);
    assert.equal(row.required_skill_count, 0);
    assert.equal(row.has_pay_rate, true);
    assert.deepEqual(row.missing_skills, []);
  });

  it('use the weekly limit of the work settings', async () => {
    const small = await newOrg(server, 'Short Week Org');
    const only = await addStaff(small, { full_name: 'Olly Only' });
    const s = await addShift(small, SHIFT_START, 8);
    sql(
      server,
      `INSERT INTO work_settings (org_id, weekly_hours_limit, overtime_multiplier, breaks_enabled, updated_at) ` +
        `VALUES (${lit(small.orgId)}, 7.5, 1.5, 0, 0)`,
    );
    const [row] = await recommendations(small, s.id);
    assert.equal(row.staff_id, only.id);
    assert.equal(row.would_exceed_weekly_limit, true);
    assert.equal(row.score, 40);
  });

  it('are readable by every role and stay inside the organisation', async () => {
    const office = await org.member('office_user');
    assert.ok((await recommendations(office, shift.id)).length > 5);
    const other = await newOrg(server, 'Other Recommending Org');
    refused(await other.get(`/api/shifts/${shift.id}/recommendations`), 404);
    const theirs = await addShift(other, SHIFT_START, 8);
    const names = (await recommendations(other, theirs.id)).map((r) => r.full_name);
    assert.deepEqual(names, []);
    refused(await org.get('/api/shifts/no-such-shift/recommendations'), 404);
  });
});
