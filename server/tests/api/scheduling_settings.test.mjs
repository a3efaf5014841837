// The organisation's work settings and shift operation policy: defaults,
// what is stored, validation, who may change them, organisation boundaries.
import { describe, it, before } from 'node:test';
import assert from 'node:assert/strict';
import { useServer } from './harness.mjs';
import { newOrg, ok, refused } from './staff_fixtures.mjs';

const server = useServer();

const WORK_DEFAULTS = { weekly_hours_limit: 40, overtime_multiplier: 1.5, breaks_enabled: false };
const POLICY_DEFAULTS = {
  cancel_cutoff_minutes: 0,
  edit_cutoff_minutes: 0,
  reassign_cutoff_minutes: 0,
  open_shift_auto_approve: false,
  no_show_auto_flag: true,
  no_show_grace_after_end_minutes: 15,
  late_threshold_minutes: 10,
};

describe('scheduling settings', () => {
  let org;
  let other;
  before(async () => {
    org = await newOrg(server, 'Settings Scheduling Org');
    other = await newOrg(server, 'Other Settings Org');
  });

  it('start from the defaults', async () => {
    assert.deepEqual(ok(await org.get('/api/settings/work-settings')), WORK_DEFAULTS);
    assert.deepEqual(ok(await org.get('/api/settings/shift-policy')), POLICY_DEFAULTS);
  });

  it('store work settings at the edges of their bounds', async () => {
    const cases = [
      { weekly_hours_limit: 0.5, overtime_multiplier: 1, breaks_enabled: true },
      { weekly_hours_limit: 168, overtime_multiplier: 10, breaks_enabled: false },
      { weekly_hours_limit: 37.5, overtime_multiplier: 1.25, breaks_enabled: true },
    ];
    for (const body of cases) {
      assert.deepEqual(ok(await org.put('/api/settings/work-settings', body)), body);
      assert.deepEqual(ok(await org.get('/api/settings/work-settings')), body);
    }
    assert.deepEqual(ok(await other.get('/api/settings/work-settings')), WORK_DEFAULTS, 'per organisation');
  });

  it('refuse bad work settings, naming the member, and keep the stored ones', async () => {
    const good = { weekly_hours_limit: 37.5, overtime_multiplier: 1.25, breaks_enabled: true };
    const cases = [
      [{ ...good, weekly_hours_limit: 0 }, 'weekly_hours_limit'],
      [{ ...good, weekly_hours_limit: -8 }, 'weekly_hours_limit'],
      [{ ...good, weekly_hours_limit: 168.5 }, 'weekly_hours_limit'],
      [{ ...good, weekly_hours_limit: '40' }, 'weekly_hours_limit'],
      [{ ...good, weekly_hours_limit: null }, 'weekly_hours_limit'],
      [{ overtime_multiplier: 1.5, breaks_enabled: false }, 'weekly_hours_limit'],
      [{ ...good, overtime_multiplier: 0.99 }, 'overtime_multiplier'],
      [{ ...good, overtime_multiplier: 10.01 }, 'overtime_multiplier'],
      [{ ...good, overtime_multiplier: true }, 'overtime_multiplier'],
      [{ weekly_hours_limit: 40, breaks_enabled: false }, 'overtime_multiplier'],
      [{ ...good, breaks_enabled: 1 }, 'breaks_enabled'],
      [{ weekly_hours_limit: 40, overtime_multiplier: 1.5 }, 'breaks_enabled'],
    ];
    for (const [body, member] of cases) refused(await org.put('/api/settings/work-settings', body), 400, member);
    assert.deepEqual(ok(await org.get('/api/settings/work-settings')), good);
  });

  it('store the whole shift policy and answer it', async () => {
    const cases = [
      {
        cancel_cutoff_minutes: 10080,
        edit_cutoff_minutes: 60,
        reassign_cutoff_minutes: 1,
        open_shift_auto_approve: true,
        no_show_auto_flag: false,
        no_show_grace_after_end_minutes: 1440,
        late_threshold_minutes: 240,
      },
      { ...POLICY_DEFAULTS, no_show_grace_after_end_minutes: 0, late_threshold_minutes: 0 },
    ];
    for (const body of cases) {
      assert.deepEqual(ok(await org.put('/api/settings/shift-policy', body)), body);
      assert.deepEqual(ok(await org.get('/api/settings/shift-policy')), body);
    }
    assert.deepEqual(ok(await other.get('/api/settings/shift-policy')), POLICY_DEFAULTS, 'per organisation');
  });

  it('refuse a policy with any member missing or out of bounds, keeping the stored one', async () => {
    const stored = { ...POLICY_DEFAULTS, edit_cutoff_minutes: 30 };
    ok(await org.put('/api/settings/shift-policy', stored));
    const cases = [];
    for (const member of Object.keys(POLICY_DEFAULTS)) {
      const { [member]: _, ...rest } = stored;
      cases.push([rest, member]);
      cases.push([{ ...stored, [member]: null }, member]);
      cases.push([{ ...stored, [member]: '5' }, member]);
    }
    for (const member of ['cancel_cutoff_minutes', 'edit_cutoff_minutes', 'reassign_cutoff_minutes']) {
      cases.push([{ ...stored, [member]: -1 }, member], [{ ...stored, [member]: 10081 }, member], [{ ...stored, [member]: 1.5 }, member]);
    }
    cases.push(
      [{ ...stored, no_show_grace_after_end_minutes: 1441 }, 'no_show_grace_after_end_minutes'],
      [{ ...stored, no_show_grace_after_end_minutes: -1 }, 'no_show_grace_after_end_minutes'],
      [{ ...stored, late_threshold_minutes: 241 }, 'late_threshold_minutes'],
      [{ ...stored, cancel_cutoff_minutes: 2 ** 64 }, 'cancel_cutoff_minutes'],
      [{ ...stored, open_shift_auto_approve: 1 }, 'open_shift_auto_approve'],
      [{ ...stored, no_show_auto_flag: 'true' }, 'no_show_auto_flag'],
    );
    for (const [body, member] of cases) {
      refused(await org.put('/api/settings/shift-policy', body), 400, member);
    }
    assert.deepEqual(ok(await org.get('/api/settings/shift-policy')), stored);
  });

  it('are changed by roles holding settings.manage and read by any signed-in user', async () => {
    const manager = await org.member('manager');
    const scheduler = await org.member('scheduler');
    const officeUser = await org.member('office_user');
    const work = { weekly_hours_limit: 38, overtime_multiplier: 2, breaks_enabled: false };
    const policy = { ...POLICY_DEFAULTS, cancel_cutoff_minutes: 45 };
    const grant = (role, granted) =>
      org.put('/api/permissions/roles', { role, permission: 'settings.manage', granted });
    // By default only the owner holds the key: a manager's rank is not enough.
    for (const who of [manager, scheduler, officeUser]) {
      refused(await who.put('/api/settings/work-settings', work), 403);
      refused(await who.put('/api/settings/shift-policy', policy), 403);
    }
    // Granted to a scheduler, the key is enough; revoked from a manager, the rank does not help.
    ok(await grant('scheduler', true));
    ok(await grant('manager', false));
    assert.deepEqual(ok(await scheduler.put('/api/settings/work-settings', work)), work);
    assert.deepEqual(ok(await scheduler.put('/api/settings/shift-policy', policy)), policy);
    refused(await manager.put('/api/settings/work-settings', work), 403);
    refused(await manager.put('/api/settings/shift-policy', policy), 403);
    assert.deepEqual(ok(await officeUser.get('/api/settings/work-settings')), work);
    assert.deepEqual(ok(await officeUser.get('/api/settings/shift-policy')), policy);
    for (const path of ['/api/settings/work-settings', '/api/settings/shift-policy']) {
      assert.equal((await server.api('GET', path)).status, 401);
      assert.equal((await server.api('PUT', path, { body: work })).status, 401);
    }
  });
});
