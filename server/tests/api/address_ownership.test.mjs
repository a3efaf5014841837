// Address ownership: a login an organisation makes for an address may sign in
// at once, but the address belongs to whoever enters a code mailed to it. Until
// then the login works only inside the organisation that made it, another
// organisation's invitation cannot reach it, and the address's owner can sign
// up with it and take it over.
import { describe, it, before } from 'node:test';
import assert from 'node:assert/strict';
import { decodeJwtPayload, uniqueEmail, useServer } from './harness.mjs';
import { dbExec, lit, sqlValue } from './db_access.mjs';
import { addStaff, client, newOrg, ok, refused } from './staff_fixtures.mjs';

const server = useServer();

const SQUAT_PASSWORD = 'squatter-pass-71';
const OWN_PASSWORD = 'my-own-pass-3308';
const UNPROVEN_INVITE =
  'The owner of that address has not confirmed it yet, so it cannot receive invitations. Ask ' +
  'them to confirm it by requesting a password reset code on the sign-in page, then invite them again.';

const staffLogin = (email, password) => server.api('POST', '/api/staff-app/login', { body: { email, password } });
const verify = (email, code) => server.api('POST', '/api/auth/verify-email', { body: { email, code } });
const invite = (org, staffId, email) => org.post(`/api/staff/${staffId}/invite`, { email, role: 'staff' });

// The two kinds of login an organisation makes for an address. Each returns
// what the squatter holds: a token that works inside its organisation, and
// (for staff logins) the staff record the login is linked to.
const KINDS = {
  async staff(org, email) {
    const person = await addStaff(org, { full_name: 'Squatted Staff' });
    ok(await org.post(`/api/staff/${person.id}/provision-login`, { email, password: SQUAT_PASSWORD, role: 'staff' }), 201);
    const login = ok(await staffLogin(email, SQUAT_PASSWORD));
    assert.deepEqual(login.memberships.map((m) => m.org_id), [org.orgId]);
    return { staffId: person.id, token: login.token, me: '/api/staff-app/me' };
  },
  async team(org, email) {
    ok(await org.post('/api/users', { full_name: 'Squatted Manager', email, password: SQUAT_PASSWORD, role: 'manager', location_id: null }), 201);
    const login = ok(await server.login(email, SQUAT_PASSWORD));
    assert.equal(decodeJwtPayload(login.token).org_id, org.orgId);
    return { token: login.token, me: '/api/permissions/me' };
  },
};

// Proves the address with a password reset code, setting the owner's password.
// The clock moves first, so sessions from before fall in an earlier second.
async function proveByReset(email) {
  await server.advanceClock(2);
  ok(await server.api('POST', '/api/auth/request-password-reset', { body: { email } }));
  const code = server.readCode(email);
  ok(await server.api('POST', '/api/auth/reset-password', { body: { email, code, new_password: OWN_PASSWORD } }));
}

describe('signing up with an address an organisation made a login for', () => {
  let squatter;
  before(async () => {
    squatter = await newOrg(server, 'Squatter Org');
  });

  for (const kind of Object.keys(KINDS)) {
    it(`hands a ${kind} login's address to the person who enters the mailed code`, async () => {
      const email = uniqueEmail(`squatted-${kind}`);
      const held = await KINDS[kind](squatter, email);

      const reg = await server.register({ orgName: 'Real Owner Org', fullName: 'Rita Real', email, password: OWN_PASSWORD });
      assert.equal(reg.status, 200, reg.text);
      assert.equal(reg.json.requires_verification, true);
      assert.equal(reg.json.role, 'owner');
      assert.equal(reg.json.token, undefined);
      const mail = server.outbox(email).at(-1);
      assert.match(mail.body, /Real Owner Org/);

      // Until the code is entered nothing changes.
      ok(await server.api('GET', held.me, { token: held.token }));
      refused(await server.login(email, OWN_PASSWORD), 401);

      const done = ok(await verify(email, server.readCode(email)));
      assert.equal(done.user_id, reg.json.user_id);
      assert.equal(done.role, 'owner');
      assert.equal(done.full_name, 'Rita Real');
      const orgId = decodeJwtPayload(done.token).org_id;
      assert.notEqual(orgId, squatter.orgId);

      // The owner signs in with their own password; the squatter's is gone, and
      // so are the squatter's sessions.
      const own = ok(await server.login(email, OWN_PASSWORD));
      assert.equal(own.user_id, done.user_id);
      assert.equal(decodeJwtPayload(own.token).org_id, orgId);
      ok(await server.api('GET', '/api/permissions/me', { token: own.token }));
      refused(await server.login(email, SQUAT_PASSWORD), 401);
      refused(await staffLogin(email, SQUAT_PASSWORD), 401);
      refused(await server.api('GET', held.me, { token: held.token }), 401);

      if (kind === 'staff') {
        // The creating organisation keeps its staff member, now the owner's account.
        assert.equal(ok(await squatter.get(`/api/staff/${held.staffId}`)).user_id, done.user_id);
        const staffSide = ok(await staffLogin(email, OWN_PASSWORD));
        assert.deepEqual(staffSide.memberships.map((m) => m.staff_id), [held.staffId]);
        refused(await squatter.post(`/api/staff/${held.staffId}/reset-password`, { new_password: 'taken-back-99' }), 403);
        ok(await server.login(email, OWN_PASSWORD));
      } else {
        // One account holds one office role: the organisation's team login is
        // closed and stays in its list as inactive, detached from the address.
        const row = ok(await squatter.get('/api/users')).find((m) => m.email === email);
        assert.equal(row.active, false);
        refused(await squatter.post('/api/users', { full_name: 'Again', email, password: SQUAT_PASSWORD, role: 'manager', location_id: null }), 409);
      }
      // The address is proven now: a second sign-up is an ordinary conflict.
      refused(await server.register({ orgName: 'Late Org', email, password: 'another-pass-55' }), 409);
    });
  }

  it('mails the waiting sign-up code again, and lets the latest sign-up count', async () => {
    const email = uniqueEmail('resend');
    await KINDS.staff(squatter, email);
    ok(await server.register({ orgName: 'First Try Org', email, password: 'first-try-pass' }));
    refused(await server.register({ orgName: 'Too Soon Org', email, password: OWN_PASSWORD }), 429);
    const firstCode = server.readCode(email);

    await server.advanceClock(61);
    ok(await server.register({ orgName: 'Second Try Org', email, password: OWN_PASSWORD }));
    refused(await verify(email, firstCode), 400);

    await server.advanceClock(61);
    ok(await server.api('POST', '/api/auth/resend-verification', { body: { email } }));
    const resent = server.outbox(email).at(-1);
    assert.match(resent.body, /Second Try Org/);
    ok(await verify(email, server.readCode(email)));
    ok(await server.login(email, OWN_PASSWORD));
    refused(await server.login(email, 'first-try-pass'), 401);
  });

  it('is still refused when the address is proven or belongs to an owner', async () => {
    const unverifiedOwner = uniqueEmail('unverified-owner');
    ok(await server.register({ orgName: 'Never Verified Org', email: unverifiedOwner, password: 'never-verified-1' }));
    const provenStaff = uniqueEmail('proven-staff');
    await KINDS.staff(squatter, provenStaff);
    await proveByReset(provenStaff);

    for (const email of [squatter.email, unverifiedOwner, provenStaff]) {
      const before = server.outbox(email).length;
      const r = await server.register({ orgName: 'Taken Org', email, password: 'taken-org-pass' });
      refused(r, 409);
      assert.equal(server.outbox(email).length, before, 'a refused sign-up mails nothing');
    }
  });
});

describe('invitations and unproven addresses', () => {
  let maker; // made the logins
  let inviter; // another organisation
  before(async () => {
    maker = await newOrg(server, 'Maker Org');
    inviter = await newOrg(server, 'Inviter Org');
  });

  it('refuse another organisation, and hold back what was sent before, until the address is proven', async () => {
    const email = uniqueEmail('unproven');
    const held = await KINDS.staff(maker, email);
    const userId = sqlValue(server, `SELECT id FROM users WHERE email_key = ${lit(email.toLowerCase())}`);

    const wanted = await addStaff(inviter, { full_name: 'Wanted Person' });
    const refusal = await invite(inviter, wanted.id, email);
    refused(refusal, 409);
    assert.equal(refusal.json.error, UNPROVEN_INVITE);
    assert.deepEqual(ok(await inviter.get('/api/org-invites')), []);

    // An invitation, and another organisation's link, made before these rules.
    const earlier = await newOrg(server, 'Earlier Org');
    const linked = await addStaff(earlier, { full_name: 'Linked Before' });
    const inviteId = 'a0000000-0000-4000-8000-000000000001';
    dbExec(server, `UPDATE staff SET user_id = ${lit(userId)} WHERE id = ${lit(linked.id)};
      INSERT INTO org_invites (id, org_id, staff_id, email, email_key, role, user_id, created_at, accepted_at)
      VALUES (${lit(inviteId)}, ${lit(inviter.orgId)}, ${lit(wanted.id)}, ${lit(email)}, ${lit(email.toLowerCase())}, 'staff', ${lit(userId)}, 0, NULL)`);

    // The login still works inside the organisation that made it, and only there.
    const login = ok(await staffLogin(email, SQUAT_PASSWORD));
    assert.deepEqual(login.memberships.map((m) => m.org_id), [maker.orgId]);
    assert.equal(login.pending_invites, 0);
    const squat = client(server, login.token);
    assert.deepEqual(ok(await squat.get('/api/staff-app/invites')), []);
    refused(await squat.post(`/api/staff-app/invites/${inviteId}/accept`), 403);
    assert.equal(ok(await inviter.get(`/api/staff/${wanted.id}`)).user_id, null);

    // Its own organisation may still invite it to another staff record.
    const second = await addStaff(maker, { full_name: 'Second Record' });
    const team = uniqueEmail('maker-team');
    await KINDS.team(maker, team);
    assert.deepEqual(ok(await invite(maker, second.id, team)), { invited_user_found: true });

    // Once the owner proves the address, everything addressed to it arrives.
    await proveByReset(email);
    refused(await staffLogin(email, SQUAT_PASSWORD), 401);
    refused(await squat.get('/api/staff-app/me'), 401);
    const owner = ok(await staffLogin(email, OWN_PASSWORD));
    assert.deepEqual(owner.memberships.map((m) => m.org_id).sort(), [maker.orgId, earlier.orgId].sort());
    assert.equal(owner.pending_invites, 1);
    const mine = client(server, owner.token);
    const accepted = ok(await mine.post(`/api/staff-app/invites/${inviteId}/accept`));
    assert.ok(accepted.memberships.some((m) => m.staff_id === wanted.id));

    // New invitations work as before, and the maker can no longer set the password.
    const another = await addStaff(inviter, { full_name: 'Another Record' });
    const third = await newOrg(server, 'Third Org');
    const thirdRecord = await addStaff(third, { full_name: 'Third Record' });
    assert.deepEqual(ok(await invite(third, thirdRecord.id, email)), { invited_user_found: true });
    assert.equal(ok(await mine.get('/api/staff-app/invites')).length, 1);
    refused(await invite(inviter, another.id, email), 409); // already linked to this organisation
    const reset = await maker.post(`/api/staff/${held.staffId}/reset-password`, { new_password: 'taken-back-99' });
    refused(reset, 403);
    assert.match(reset.json.error, /confirmed their email address/);
    ok(await staffLogin(email, OWN_PASSWORD));
  });

  it('reach the account once a sign-up has taken the address over', async () => {
    const email = uniqueEmail('claimed');
    await KINDS.team(maker, email);
    const wanted = await addStaff(inviter, { full_name: 'Claimed Later' });
    refused(await invite(inviter, wanted.id, email), 409);

    ok(await server.register({ orgName: 'Claimer Org', email, password: OWN_PASSWORD }));
    ok(await verify(email, server.readCode(email)));

    assert.deepEqual(ok(await invite(inviter, wanted.id, email)), { invited_user_found: true });
    const login = ok(await staffLogin(email, OWN_PASSWORD));
    assert.equal(login.pending_invites, 1);
    const [pending] = ok(await client(server, login.token).get('/api/staff-app/invites'));
    const accepted = ok(await client(server, login.token).post(`/api/staff-app/invites/${pending.id}/accept`));
    assert.deepEqual(accepted.memberships.map((m) => m.staff_id), [wanted.id]);
  });
});
