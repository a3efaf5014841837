// A small organisation whose reports and money figures are worked out by hand
// in reports.test.mjs and financial.test.mjs. Its zone is America/New_York;
// its shifts lie in the two weeks from Monday 2027-03-08, which hold the
// spring-forward change (Sunday 2027-03-14, 02:00 EST -> 03:00 EDT).
//
// Work settings: weekly limit 10 hours (600 min), overtime multiplier 1.5.
// Service types: Care (requires Nursing), Cleaning (requires nothing).
// Pay rates:   Ana  Nursing $20 from 2027-01-01, $22 from 2027-03-10;
//                   Cooking $15 from 2027-01-01
//              Ben  Cooking $18 from 2027-01-01 (no Nursing: his highest rate)
// Billing:     Care default $40 from 2027-01-01, $44 from 2027-03-12;
//              Care for Harbor $50 from 2027-01-01; Cleaning default $30.
//
// Shifts (local New York time; UTC in the code):
//   S1  Mon 03-08 09:00-15:00 EST  Care, Harbor, Ana               published
//   S2  Wed 03-10 09:00-14:00 EST  Care, Ivy, Ana                  draft
//   S3  Sat 03-13 22:00 EST - Sun 03-14 06:00 EDT (7 h, not 8):   published
//       split: Care 22:00-03:00 EDT (4 h), Cleaning 03:00-06:00 (3 h),
//       Harbor, Ana and Ben
//   S4  Sun 03-14 23:30 - Mon 03-15 01:30 EDT  Cleaning, Ivy, Ben  published
//       (a Sunday in New York, a Monday in UTC)
//   S5  Tue 03-09 09:00-17:00 EST  Care, Harbor, Ana               cancelled
//   S6  at a London location, 2027-03-12 04:00-06:00 GMT (Thu 03-11 23:00
//       in New York)  Care, Ivy, nobody                            published
//   S7  Mon 03-15 09:00-19:00 EDT  Care, Harbor, Ana, min_staff 2  published
//   S8  Tue 03-16 09:00-09:20 EDT  Care, Ivy, Ana                  published
//   S9  Wed 03-17 09:00-09:20 EDT  Care, Ivy, nobody               published
//   S10 Thu 03-18 10:00-12:00 EDT  no type, no client, nobody      draft
import { ok } from './staff_fixtures.mjs';
import { dbExec, lit } from './db_access.mjs';

export const ZONE = 'America/New_York';

// The two weeks as a report range: 00:00:00 of Monday 03-08 (EST) to 23:59:59
// of Sunday 03-21 (EDT), as the client sends them.
export const WEEKS = { from: '2027-03-08T05:00:00.000Z', to: '2027-03-22T03:59:59.000Z' };

export const query = ({ from, to }, extra = '') =>
  `?from=${encodeURIComponent(from)}&to=${encodeURIComponent(to)}${extra}`;

const SHIFTS = {
  S1: ['2027-03-08T14:00:00.000Z', '2027-03-08T20:00:00.000Z'],
  S2: ['2027-03-10T14:00:00.000Z', '2027-03-10T19:00:00.000Z'],
  S3: ['2027-03-14T03:00:00.000Z', '2027-03-14T10:00:00.000Z'],
  S4: ['2027-03-15T03:30:00.000Z', '2027-03-15T05:30:00.000Z'],
  S5: ['2027-03-09T14:00:00.000Z', '2027-03-09T22:00:00.000Z'],
  S6: ['2027-03-12T04:00:00.000Z', '2027-03-12T06:00:00.000Z'],
  S7: ['2027-03-15T13:00:00.000Z', '2027-03-15T23:00:00.000Z'],
  S8: ['2027-03-16T13:00:00.000Z', '2027-03-16T13:20:00.000Z'],
  S9: ['2027-03-17T13:00:00.000Z', '2027-03-17T13:20:00.000Z'],
  S10: ['2027-03-18T14:00:00.000Z', '2027-03-18T16:00:00.000Z'],
};

// Builds the organisation through the API with its owner client `c`
// (staff_fixtures newOrg); returns the records by name.
export async function buildReportingOrg(server, c) {
  const f = { shifts: {} };
  ok(await c.put('/api/settings/timezone', { timezone: ZONE }));
  ok(await c.put('/api/settings/work-settings', { weekly_hours_limit: 10, overtime_multiplier: 1.5, breaks_enabled: false }));
  const nursing = ok(await c.post('/api/skills', { name: 'Nursing' }), 201);
  const cooking = ok(await c.post('/api/skills', { name: 'Cooking' }), 201);
  f.care = ok(await c.post('/api/service-types', { name: 'Care', required_skill_ids: [nursing.id] }), 201);
  f.cleaning = ok(await c.post('/api/service-types', { name: 'Cleaning' }), 201);
  f.harbor = ok(await c.post('/api/clients', { full_name: 'Harbor Homes' }), 201);
  f.ivy = ok(await c.post('/api/clients', { full_name: 'Ivy Lane' }), 201);
  f.london = ok(await c.post('/api/locations', { name: 'London Office', timezone: 'Europe/London' }), 201);
  f.ana = ok(await c.post('/api/staff', { full_name: 'Ana Alvarez', skill_ids: [nursing.id, cooking.id] }), 201);
  f.ben = ok(await c.post('/api/staff', { full_name: 'Ben Brooks', skill_ids: [cooking.id] }), 201);

  const pay = [
    [f.ana, nursing, 20, '2027-01-01'],
    [f.ana, nursing, 22, '2027-03-10'],
    [f.ana, cooking, 15, '2027-01-01'],
    [f.ben, cooking, 18, '2027-01-01'],
  ];
  for (const [staff, skill, rate, date] of pay) {
    ok(await c.post(`/api/staff/${staff.id}/pay-rates`, { skill_id: skill.id, rate, effective_date: date }), 201);
  }
  const billing = [
    [f.care, null, 40, '2027-01-01'],
    [f.care, null, 44, '2027-03-12'],
    [f.care, f.harbor, 50, '2027-01-01'],
    [f.cleaning, null, 30, '2027-01-01'],
  ];
  for (const [type, client, rate, date] of billing) {
    ok(await c.post('/api/billing-rates', { service_type_id: type.id, client_id: client?.id ?? null, rate, effective_date: date }), 201);
  }

  const add = async (name, body) => {
    const [start_at, end_at] = SHIFTS[name];
    f.shifts[name] = ok(await c.post('/api/shifts', { start_at, end_at, publish: true, ...body }), 201);
    return f.shifts[name];
  };
  const assign = async (name, staff) => ok(await c.post(`/api/shifts/${f.shifts[name].id}/assignments`, { staff_id: staff.id }));

  await add('S1', { service_type_id: f.care.id, client_id: f.harbor.id });
  await assign('S1', f.ana);
  await add('S2', { service_type_id: f.care.id, client_id: f.ivy.id, publish: false });
  await assign('S2', f.ana);
  await add('S3', {
    service_type_id: f.care.id,
    client_id: f.harbor.id,
    segments: [
      { service_type_id: f.care.id, start_at: '2027-03-14T03:00:00.000Z', end_at: '2027-03-14T07:00:00.000Z' },
      { service_type_id: f.cleaning.id, start_at: '2027-03-14T07:00:00.000Z', end_at: '2027-03-14T10:00:00.000Z' },
    ],
  });
  await assign('S3', f.ana);
  await assign('S3', f.ben);
  await add('S4', { service_type_id: f.cleaning.id, client_id: f.ivy.id });
  await assign('S4', f.ben);
  await add('S5', { service_type_id: f.care.id, client_id: f.harbor.id });
  await assign('S5', f.ana);
  const cancel = await server.api('DELETE', `/api/shifts/${f.shifts.S5.id}`, {
    token: c.token,
    body: { scope: 'this_only', reason: 'Client away', mode: 'cancel' },
  });
  ok(cancel);
  await add('S6', { service_type_id: f.care.id, client_id: f.ivy.id, location_id: f.london.id });
  await add('S7', { service_type_id: f.care.id, client_id: f.harbor.id });
  await assign('S7', f.ana);
  await add('S8', { service_type_id: f.care.id, client_id: f.ivy.id });
  await assign('S8', f.ana);
  await add('S9', { service_type_id: f.care.id, client_id: f.ivy.id });
  await add('S10', { publish: false });
  // Single shifts take the default minimum of one; S7 wants two people.
  dbExec(server, `UPDATE shifts SET min_staff = 2 WHERE id = ${lit(f.shifts.S7.id)}`);
  return f;
}

// A second organisation with a shift in the same weeks, rates and a person,
// whose figures must never appear in the first one's replies.
export async function buildOtherOrg(c) {
  const type = ok(await c.post('/api/service-types', { name: 'Care' }), 201);
  const client = ok(await c.post('/api/clients', { full_name: 'Zed Client' }), 201);
  const skill = ok(await c.post('/api/skills', { name: 'Nursing' }), 201);
  const staff = ok(await c.post('/api/staff', { full_name: 'Zed Other', skill_ids: [skill.id] }), 201);
  ok(await c.post(`/api/staff/${staff.id}/pay-rates`, { skill_id: skill.id, rate: 99, effective_date: '2027-01-01' }), 201);
  ok(await c.post('/api/billing-rates', { service_type_id: type.id, client_id: null, rate: 99, effective_date: '2027-01-01' }), 201);
  const shift = ok(
    await c.post('/api/shifts', {
      start_at: '2027-03-09T14:00:00.000Z',
      end_at: '2027-03-09T18:00:00.000Z',
      publish: true,
      service_type_id: type.id,
      client_id: client.id,
    }),
    201,
  );
  ok(await c.post(`/api/shifts/${shift.id}/assignments`, { staff_id: staff.id }));
  return { shift, staff };
}
