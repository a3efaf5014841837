// Shared set-up of the staff, catalogue and staff-side API tests: an
// organisation with its signed-in owner, team members of other roles, and
// short-hands for the calls the tests make again and again.
import assert from 'node:assert/strict';
import { uniqueEmail } from './harness.mjs';

export const PASSWORD = 'Tandor-pass-2026';

// Calls made with one bearer token.
export function client(server, token) {
  return {
    token,
    get: (path) => server.api('GET', path, { token }),
    post: (path, body) => server.api('POST', path, { token, body }),
    put: (path, body) => server.api('PUT', path, { token, body }),
    del: (path) => server.api('DELETE', path, { token }),
  };
}

// A new organisation and its owner's client; member(role) adds a signed-in
// team login of that role.
export async function newOrg(server, orgName = 'Workforce Org') {
  const owner = await server.signUpAndVerify(orgName, uniqueEmail('owner'), PASSWORD);
  return {
    ...client(server, owner.token),
    orgId: owner.org_id,
    email: owner.email,
    async member(role) {
      const { email, token } = await server.addMember(owner, role, PASSWORD);
      return { ...client(server, token), email };
    },
  };
}

// The JSON of a reply that must have succeeded with `status`.
export function ok(res, status = 200) {
  assert.equal(res.status, status, res.text);
  return res.json;
}

// A reply that must be refused with `status` and an error sentence (naming
// `field` when given).
export function refused(res, status, field) {
  assert.equal(res.status, status, res.text);
  assert.equal(typeof res.json?.error, 'string', res.text);
  if (field) {
    const named = FIELD_LABELS[field] ?? field;
    assert.match(res.json.error, new RegExp(`\\b${named}\\b`), res.text);
  }
}

// How the service names the members of the forms people fill in: the
// sentence says "Name must not be blank.", not "full_name …". Other members
// (ids, instants) keep their wire names.
export const FIELD_LABELS = {
  full_name: 'Name',
  name: 'Name',
  org_name: 'Organisation name',
  email: 'Email',
  phone: 'Phone',
  address: 'Address',
  notes: 'Notes',
  employment_type: 'Employment type',
  password: 'Password',
  new_password: 'New password',
  timezone: 'Time zone',
  latitude: 'Latitude',
  longitude: 'Longitude',
  color: 'Colour',
  rate: 'Rate',
  delta: 'Change',
  effective_date: 'Effective date',
  skill_ids: 'Skills',
  required_skill_ids: 'Required skills',
  day_of_week: 'Day',
};

export const addSkill = async (c, name) => ok(await c.post('/api/skills', { name }), 201);
export const addStaff = async (c, body) => ok(await c.post('/api/staff', body), 201);
export const addServiceType = async (c, body) => ok(await c.post('/api/service-types', body), 201);
export const addPayRate = async (c, staffId, skillId, rate, date) =>
  c.post(`/api/staff/${staffId}/pay-rates`, { skill_id: skillId, rate, effective_date: date });
