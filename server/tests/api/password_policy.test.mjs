// One password policy for every new password: at least eight characters and
// none of the most common passwords, whatever the endpoint that sets it.
import { describe, it, before } from 'node:test';
import assert from 'node:assert/strict';
import { uniqueEmail, useServer } from './harness.mjs';

const server = useServer();
const PASSWORD = 'harbour-lights-7';

describe('new passwords', () => {
  let owner;
  let staffId;
  before(async () => {
    owner = await server.signUpAndVerify('Policy Org', uniqueEmail('owner'), PASSWORD);
    const provisioned = await server.api('POST', '/api/staff', { token: owner.token, body: { full_name: 'Sam Staff' } });
    assert.equal(provisioned.status, 201, provisioned.text);
    staffId = provisioned.json.id;
  });

  // Each sets `password` through one endpoint; `ok` is its success status.
  const endpoints = [
    ['sign-up', 'Password', 200, (password) => server.register({ email: uniqueEmail('signup'), password })],
    ['a team login', 'Password', 201, (password) =>
      server.api('POST', '/api/users', {
        token: owner.token,
        body: { full_name: 'Tess Team', email: uniqueEmail('team'), password, role: 'scheduler', location_id: null },
      })],
    ['a staff login', 'Password', 201, async (password) => {
      const person = await server.api('POST', '/api/staff', { token: owner.token, body: { full_name: 'Pat Staff' } });
      return server.api('POST', `/api/staff/${person.json.id}/provision-login`, {
        token: owner.token,
        body: { email: uniqueEmail('staff'), password, role: 'staff' },
      });
    }],
    ['a staff login reset by the office', 'New password', 200, async (password) => {
      const login = await server.api('GET', `/api/staff/${staffId}`, { token: owner.token });
      if (!login.json.user_id) {
        const made = await server.api('POST', `/api/staff/${staffId}/provision-login`, {
          token: owner.token,
          body: { email: uniqueEmail('reset-staff'), password: PASSWORD, role: 'staff' },
        });
        assert.equal(made.status, 201, made.text);
      }
      return server.api('POST', `/api/staff/${staffId}/reset-password`, { token: owner.token, body: { new_password: password } });
    }],
  ];
  const passwords = [
    ['seven77', 400, 'must be at least 8 characters.'],
    ['Welcome123', 400, 'is one of the most common passwords. Please choose another.'],
    ['1q2w3e4r', 400, 'is one of the most common passwords. Please choose another.'],
    ['fern-valley-8', 'ok'],
  ];

  for (const [name, member, okStatus, send] of endpoints) {
    it(`for ${name}`, async () => {
      for (const [password, status, sentence] of passwords) {
        const r = await send(password);
        if (status === 'ok') {
          assert.equal(r.status, okStatus, `${password}: ${r.text}`);
        } else {
          assert.equal(r.status, status, `${password}: ${r.text}`);
          assert.equal(r.json.error, `${member} ${sentence}`, password);
        }
      }
    });
  }
});
