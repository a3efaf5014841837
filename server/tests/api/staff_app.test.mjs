// Staff-side logins: provisioning, password resets of provisioned logins,
// invitations of existing accounts and their acceptance on the staff side, and
// the separation of staff-side tokens from desktop ones.
import { describe, it, before } from 'node:test';
import assert from 'node:assert/strict';
import { uniqueEmail, useServer } from './harness.mjs';
import { addStaff, client, newOrg, ok, PASSWORD, refused } from './staff_fixtures.mjs';

const server = useServer();

const EMAIL_TAKEN =
  'An account with this email already exists. Use “Invite existing user” to add them instead.';
const OWN_PASSWORD = 'This login belongs to an account that manages its own password.';

const staffLogin = (email, password) => server.api('POST', '/api/staff-app/login', { body: { email, password } });
const staffClient = (token) => client(server, token);

describe('provisioned staff logins', () => {
  let org;
  let other;
  before(async () => {
    org = await newOrg(server, 'Provision Org');
    other = await newOrg(server, 'Other Provision Org');
  });

  it('sign in on the staff side only, and their tokens open only staff-side routes', async () => {
    const person = await addStaff(org, { full_name: 'Sam Staff' });
    const email = uniqueEmail('sam');
    const made = ok(await org.post(`/api/staff/${person.id}/provision-login`, { email: ` ${email} `, password: 'secret-harbour-1', role: 'staff' }), 201);
    assert.equal(typeof made.user_id, 'string');
    assert.equal(ok(await org.get(`/api/staff/${person.id}`)).user_id, made.user_id);

    const login = ok(await staffLogin(email, 'secret-harbour-1'));
    assert.equal(typeof login.token, 'string');
    assert.deepEqual(login.user, { id: made.user_id, full_name: 'Sam Staff', email });
    assert.deepEqual(login.memberships, [
      { org_id: org.orgId, org_name: 'Provision Org', staff_id: person.id, staff_name: 'Sam Staff' },
    ]);

    const desktop = await server.login(email, 'secret-harbour-1');
    refused(desktop, 403);

    const sam = staffClient(login.token);
    assert.deepEqual(ok(await sam.get('/api/staff-app/me')).memberships, login.memberships);
    for (const path of ['/api/staff', '/api/permissions/me', '/api/skills']) refused(await sam.get(path), 401);
    // And the other way round: a desktop token opens nothing on the staff side.
    refused(await org.get('/api/staff-app/me'), 401);
    refused(await org.get('/api/staff-app/invites'), 401);
  });

  it('refuse wrong passwords and unknown addresses alike', async () => {
    const person = await addStaff(org, { full_name: 'Wrong Pass' });
    const email = uniqueEmail('wrong');
    ok(await org.post(`/api/staff/${person.id}/provision-login`, { email, password: 'secret-harbour-1', role: 'staff' }), 201);
    const wrong = await staffLogin(email, 'secret-harbour-2');
    const unknown = await staffLogin(uniqueEmail('nobody'), 'secret-harbour-1');
    refused(wrong, 401);
    assert.equal(wrong.json.error, 'Invalid email or password.');
    assert.deepEqual(unknown.json, wrong.json);
    assert.equal(unknown.status, 401);
  });

  it('refuse bad input, taken addresses and a second login, writing nothing', async () => {
    const person = await addStaff(org, { full_name: 'No Login Yet' });
    const path = `/api/staff/${person.id}/provision-login`;
    const good = { email: uniqueEmail('new'), password: 'secret-harbour-1', role: 'staff' };
    const cases = [
      [{ password: '12345' }, 'password'],
      [{ password: undefined }, 'password'],
      [{ email: undefined }, 'email'],
      [{ email: 'not-an-email' }, 'email'],
      [{ role: 'manager' }, 'role'],
    ];
    for (const [change, field] of cases) refused(await org.post(path, { ...good, ...change }), 400, field);
    const taken = await org.post(path, { ...good, email: org.email.toUpperCase() });
    refused(taken, 409);
    assert.equal(taken.json.error, EMAIL_TAKEN);
    assert.equal(ok(await org.get(`/api/staff/${person.id}`)).user_id, null);
    refused(await staffLogin(good.email, 'secret-harbour-1'), 401);

    ok(await org.post(path, good), 201);
    refused(await org.post(path, { ...good, email: uniqueEmail('second') }), 409);
  });

  it('are refused on the staff side once the staff record is inactive', async () => {
    const person = await addStaff(org, { full_name: 'Gone Away' });
    const email = uniqueEmail('gone');
    ok(await org.post(`/api/staff/${person.id}/provision-login`, { email, password: 'secret-harbour-1', role: 'staff' }), 201);
    ok(await staffLogin(email, 'secret-harbour-1'));
    ok(await org.post(`/api/staff/${person.id}/deactivate`));
    refused(await staffLogin(email, 'secret-harbour-1'), 403);
  });

  it('get a new password from their organisation, which revokes older staff tokens', async () => {
    const person = await addStaff(org, { full_name: 'Reset Rita' });
    const email = uniqueEmail('rita');
    ok(await org.post(`/api/staff/${person.id}/provision-login`, { email, password: 'first-pw', role: 'staff' }), 201);
    const oldToken = ok(await staffLogin(email, 'first-pw')).token;
    await server.advanceClock(2);

    const path = `/api/staff/${person.id}/reset-password`;
    refused(await org.post(path, { new_password: '12345' }), 400, 'new_password');
    refused(await org.post(path, {}), 400, 'new_password');
    refused(await other.post(path, { new_password: 'second-pw' }), 404);
    ok(await staffLogin(email, 'first-pw'));

    assert.deepEqual(ok(await org.post(path, { new_password: 'second-pw' })), { ok: true });
    refused(await staffLogin(email, 'first-pw'), 401);
    const fresh = ok(await staffLogin(email, 'second-pw'));
    ok(await staffClient(fresh.token).get('/api/staff-app/me'));
    refused(await staffClient(oldToken).get('/api/staff-app/me'), 401);

    const noLogin = await addStaff(org, { full_name: 'No Login' });
    refused(await org.post(`/api/staff/${noLogin.id}/reset-password`, { new_password: 'secret-harbour-1' }), 409);
  });
});

describe('invitations of existing accounts', () => {
  let org;
  let invitee; // the owner of another organisation, with an account of their own
  before(async () => {
    org = await newOrg(server, 'Inviting Org');
    invitee = await newOrg(server, 'Invitee Own Org');
  });

  it('answer whether an account was found, storing an invitation only when it was', async () => {
    const person = await addStaff(org, { full_name: 'Nobody Yet' });
    const nobody = ok(await org.post(`/api/staff/${person.id}/invite`, { email: uniqueEmail('nobody'), role: 'staff' }));
    assert.deepEqual(nobody, { invited_user_found: false });
    assert.deepEqual(ok(await org.get('/api/org-invites')), []);
    for (const [body, field] of [[{ role: 'staff' }, 'email'], [{ email: 'bad', role: 'staff' }, 'email'], [{ email: invitee.email, role: 'owner' }, 'role']]) {
      refused(await org.post(`/api/staff/${person.id}/invite`, body), 400, field);
    }
    assert.deepEqual(ok(await org.get('/api/org-invites')), []);
  });

  it('stay pending until the invited account accepts on the staff side', async () => {
    const person = await addStaff(org, { full_name: 'Ivy Invitee' });
    const path = `/api/staff/${person.id}/invite`;
    assert.deepEqual(ok(await org.post(path, { email: ` ${invitee.email.toUpperCase()} `, role: 'staff' })), { invited_user_found: true });
    assert.deepEqual(ok(await org.post(path, { email: invitee.email, role: 'staff' })), { invited_user_found: true });
    const pending = ok(await org.get('/api/org-invites'));
    assert.equal(pending.length, 1, 'a new invitation replaces the pending one');
    assert.equal(pending[0].staff_id, person.id);
    assert.equal(pending[0].email, invitee.email);
    assert.equal(ok(await org.get(`/api/staff/${person.id}`)).user_id, null);

    // The invitee signs in on the staff side with their own password.
    const login = ok(await staffLogin(invitee.email, PASSWORD));
    assert.deepEqual(login.memberships, []);
    const ivy = staffClient(login.token);
    const invites = ok(await ivy.get('/api/staff-app/invites'));
    assert.equal(invites.length, 1);
    assert.deepEqual(
      { id: invites[0].id, org_id: invites[0].org_id, org_name: invites[0].org_name, staff_id: invites[0].staff_id, staff_name: invites[0].staff_name },
      { id: pending[0].id, org_id: org.orgId, org_name: 'Inviting Org', staff_id: person.id, staff_name: 'Ivy Invitee' },
    );

    // Only the invited account may accept.
    const stranger = await addStaff(org, { full_name: 'Stranger' });
    const strangerEmail = uniqueEmail('stranger');
    ok(await org.post(`/api/staff/${stranger.id}/provision-login`, { email: strangerEmail, password: 'secret-harbour-1', role: 'staff' }), 201);
    const strangerClient = staffClient(ok(await staffLogin(strangerEmail, 'secret-harbour-1')).token);
    refused(await strangerClient.post(`/api/staff-app/invites/${pending[0].id}/accept`), 404);
    assert.deepEqual(ok(await strangerClient.get('/api/staff-app/invites')), []);

    const accepted = ok(await ivy.post(`/api/staff-app/invites/${pending[0].id}/accept`));
    assert.deepEqual(accepted.memberships, [
      { org_id: org.orgId, org_name: 'Inviting Org', staff_id: person.id, staff_name: 'Ivy Invitee' },
    ]);
    const userId = login.user.id;
    assert.equal(ok(await org.get(`/api/staff/${person.id}`)).user_id, userId);
    assert.deepEqual(ok(await org.get('/api/org-invites')), []);
    assert.deepEqual(ok(await ivy.get('/api/staff-app/invites')), []);
    refused(await ivy.post(`/api/staff-app/invites/${pending[0].id}/accept`), 404);

    // Their own desktop sign-in is untouched.
    ok(await server.login(invitee.email, PASSWORD));

    // Their organisation cannot be invited into twice, and their password is theirs.
    const again = await addStaff(org, { full_name: 'Ivy Again' });
    refused(await org.post(`/api/staff/${again.id}/invite`, { email: invitee.email, role: 'staff' }), 409);
    const reset = await org.post(`/api/staff/${person.id}/reset-password`, { new_password: 'taken-over' });
    refused(reset, 403);
    assert.equal(reset.json.error, OWN_PASSWORD);
    ok(await server.login(invitee.email, PASSWORD));
    refused(await server.login(invitee.email, 'taken-over'), 401);
  });

  it('are revoked by the organisation, and only by it', async () => {
    const person = await addStaff(org, { full_name: 'Revoked Rob' });
    const robEmail = uniqueEmail('rob-owner');
    await server.signUpAndVerify('Rob Org', robEmail, PASSWORD);
    assert.deepEqual(ok(await org.post(`/api/staff/${person.id}/invite`, { email: robEmail, role: 'staff' })), { invited_user_found: true });
    const [invite] = ok(await org.get('/api/org-invites')).filter((i) => i.staff_id === person.id);
    const outsider = await newOrg(server, 'Outsider Org');
    refused(await outsider.del(`/api/org-invites/${invite.id}`), 404);
    const scheduler = await org.member('scheduler');
    refused(await scheduler.del(`/api/org-invites/${invite.id}`), 403);
    assert.ok(ok(await org.get('/api/org-invites')).some((i) => i.id === invite.id));

    ok(await org.del(`/api/org-invites/${invite.id}`));
    assert.ok(!ok(await org.get('/api/org-invites')).some((i) => i.id === invite.id));
    refused(await org.del(`/api/org-invites/${invite.id}`), 404);
    // Nothing left to accept, and nothing to sign in for.
    refused(await staffLogin(robEmail, PASSWORD), 403);
  });
});

describe('staff-side sign-in of accounts that are no staff member', () => {
  it('is refused once the password is proven', async () => {
    const owner = await newOrg(server, 'Just An Owner Org');
    refused(await staffLogin(owner.email, PASSWORD), 403);
    refused(await staffLogin(owner.email, 'wrong-password'), 401);
  });
});
