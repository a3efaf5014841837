// Which occurrences of a series an edit, cancel, delete or publish reaches:
// every scope against one small series whose occurrences are in the past,
// before and after the acted-on one, draft, published, cancelled and
// completed. Runs on SQLite and PostgreSQL (TANDOR_TEST_DB).
import assert from 'node:assert/strict';
import { before, describe, test } from 'node:test';
import { useServer } from './harness.mjs';
import { newOrg, ok } from './staff_fixtures.mjs';
import { serverNow } from './schedule_fixtures.mjs';
import { auditActions, dayStart, del, DAY, HOUR, lit, makeSeries, readShifts, sqlValue } from './shift_changes_fixtures.mjs';

// The acted-on occurrence is B (a draft). Scopes reach forward only and leave
// cancelled and completed occurrences alone.
const OCCURRENCES = [
  { key: 'pastPublished', day: -2, status: 'published' },
  { key: 'pastCompleted', day: -1, status: 'completed' },
  { key: 'before', day: 1, status: 'published' },
  { key: 'beforeDraft', day: 2, status: 'draft' },
  { key: 'B', day: 3, status: 'draft' },
  { key: 'cancelled', day: 4, status: 'cancelled' },
  { key: 'after', day: 5, status: 'published' },
  { key: 'afterDraft', day: 6, status: 'draft' },
];

const REACH = {
  this_only: ['B'],
  this_and_future: ['B', 'after', 'afterDraft'],
  all_in_series: ['B', 'before', 'beforeDraft', 'after', 'afterDraft'],
};
const DRAFTS = new Set(['B', 'beforeDraft', 'afterDraft']);

describe('series scopes', () => {
  const server = useServer();
  let org;
  let today;

  before(async () => {
    org = await newOrg(server, 'Scope Org');
    today = await dayStart(server);
  });

  const fixture = () =>
    makeSeries(
      server,
      org,
      OCCURRENCES.map((o) => ({ key: o.key, start: today + o.day * DAY + 9 * HOUR, status: o.status })),
    );

  // action → [call, audit action, what a reached occurrence looks like after]
  const ACTIONS = {
    edit: {
      audit: 'updated',
      call: (id, scope, shift) =>
        org.put(`/api/shifts/${id}`, {
          start_at: shift.start_at,
          end_at: shift.end_at,
          notes: 'Bring the hoist',
          break_minutes: 30,
          scope,
        }),
      reached: (key) => (s) => s && s.notes === 'Bring the hoist' && s.break_minutes === 30,
    },
    cancel: {
      audit: 'cancelled',
      call: (id, scope) => del(server, org, `/api/shifts/${id}`, { scope, reason: ' Client away ', mode: 'cancel' }),
      reached: () => (s) => s && s.status === 'cancelled' && s.cancellation_reason === 'Client away',
    },
    delete: {
      audit: 'deleted',
      call: (id, scope) => del(server, org, `/api/shifts/${id}`, { scope, reason: null, mode: 'delete' }),
      reached: () => (s) => s === null,
    },
    publish: {
      audit: 'published',
      call: (id, scope) => org.post(`/api/shifts/${id}/publish`, { scope }),
      // Only drafts change; the others are left as they were.
      reached: (key) => (s, was) => (DRAFTS.has(key) ? s.status === 'published' : s.status === was.status),
    },
  };

  for (const [action, spec] of Object.entries(ACTIONS)) {
    for (const [scope, reach] of Object.entries(REACH)) {
      test(`${action} with ${scope}`, async () => {
        const { seriesId, ids } = await fixture();
        const was = await readShifts(org, ids);
        const now = await serverNow(server);
        ok(await spec.call(ids.B, scope, was.B));
        const is = await readShifts(org, ids);

        for (const key of Object.keys(ids)) {
          const reached = reach.includes(key);
          if (reached) {
            assert.ok(spec.reached(key)(is[key], was[key]), `${key} should be reached: ${JSON.stringify(is[key])}`);
          } else {
            assert.deepEqual(is[key], was[key], `${key} should be left alone`);
          }
          const audited = auditActions(server, ids[key]).filter((a) => a === spec.audit).length;
          const changed = reached && (action !== 'publish' || DRAFTS.has(key));
          assert.equal(audited, changed ? 1 : 0, `${key}: audit entries "${spec.audit}"`);
        }

        // A series-wide cancel or delete caps the rule at the earliest start
        // it reached; nothing else touches the cap.
        const cap = sqlValue(server, `SELECT capped_before FROM series WHERE id = ${lit(seriesId)}`);
        const capping = (action === 'cancel' || action === 'delete') && scope !== 'this_only';
        if (!capping) {
          assert.equal(cap, null);
        } else if (scope === 'this_and_future') {
          assert.equal(Number(cap), Date.parse(was.B.start_at));
        } else {
          // all_in_series reaches back to now (the acted-on shift is later).
          assert.ok(Number(cap) >= now && Number(cap) < Date.parse(was.before.start_at), `cap ${cap}`);
        }
      });
    }
  }

  test('a cap is never raised by a later, narrower removal', async () => {
    const { seriesId, ids } = await fixture();
    ok(await del(server, org, `/api/shifts/${ids.before}`, { scope: 'this_and_future', reason: null, mode: 'cancel' }));
    const first = sqlValue(server, `SELECT capped_before FROM series WHERE id = ${lit(seriesId)}`);
    ok(await del(server, org, `/api/shifts/${ids.afterDraft}`, { scope: 'this_and_future', reason: null, mode: 'delete' }));
    assert.equal(sqlValue(server, `SELECT capped_before FROM series WHERE id = ${lit(seriesId)}`), first);
  });

  test('publishing again is harmless and a series-wide publish publishes later occurrences too', async () => {
    const { seriesId, ids } = await fixture();
    assert.deepEqual(ok(await org.post(`/api/shifts/${ids.B}/publish`, { scope: 'all_in_series' })), { published: 3 });
    assert.deepEqual(ok(await org.post(`/api/shifts/${ids.B}/publish`, { scope: 'all_in_series' })), { published: 0 });
    assert.deepEqual(ok(await org.post(`/api/shifts/${ids.cancelled}/publish`, {})), { published: 0 });
    assert.equal(Number(sqlValue(server, `SELECT publish FROM series WHERE id = ${lit(seriesId)}`)), 1);
    assert.equal(auditActions(server, ids.B).filter((a) => a === 'published').length, 1);
  });
});
