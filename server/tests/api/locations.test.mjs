// Locations: create, update (time zone, geofence centre), order of adding,
// validation, organisation scoping and the owner-only locations.manage key.
import { describe, it, before } from 'node:test';
import assert from 'node:assert/strict';
import { uniqueEmail, useServer } from './harness.mjs';

const server = useServer();

const member = (owner, role) => server.addMember(owner, role);

const call = (who, method, path, body) => server.api(method, path, { token: who.token, body });
const list = async (who) => {
  const r = await call(who, 'GET', '/api/locations');
  assert.equal(r.status, 200, r.text);
  return r.json;
};

describe('locations', () => {
  let owner;
  let other;
  before(async () => {
    owner = await server.signUpAndVerify('Locations Org', uniqueEmail('locations'), 'Tandor-pass-2026');
    other = await server.signUpAndVerify('Other Locations Org', uniqueEmail('other'), 'Tandor-pass-2026');
  });

  it('are created with or without a zone and a geofence centre, and listed in the order added', async () => {
    assert.deepEqual(await list(owner), []);
    const bodies = [
      { name: ' Brooklyn Office ', address: ' 345 Atlantic Avenue, Brooklyn ', timezone: 'America/New_York', latitude: 40.68617, longitude: -73.98143 },
      { name: 'London Depot', timezone: null, latitude: null, longitude: null },
      { name: 'Zed Yard', address: '', timezone: '' },
      { name: 'Alpha Site', latitude: -90, longitude: 180 },
    ];
    const made = [];
    for (const body of bodies) {
      const r = await call(owner, 'POST', '/api/locations', { org_id: owner.org_id, ...body });
      assert.equal(r.status, 201, `${JSON.stringify(body)}: ${r.text}`);
      made.push(r.json);
    }
    assert.deepEqual(made[0], {
      id: made[0].id,
      name: 'Brooklyn Office',
      address: '345 Atlantic Avenue, Brooklyn',
      timezone: 'America/New_York',
      latitude: 40.68617,
      longitude: -73.98143,
      active: true,
    });
    for (const l of made.slice(1, 3)) {
      assert.deepEqual([l.address, l.timezone, l.latitude, l.longitude], [null, null, null, null], l.name);
    }
    assert.deepEqual([made[3].latitude, made[3].longitude], [-90, 180]);
    // Not by name: by when they were added, even within one millisecond.
    assert.deepEqual(await list(owner), made);
  });

  it('take the whole record on update: zone set and back to the organisation default', async () => {
    const [loc] = await list(owner);
    const path = `/api/locations/${loc.id}`;
    let r = await call(owner, 'PUT', path, { ...loc, timezone: 'Europe/London' });
    assert.equal(r.status, 200, r.text);
    assert.deepEqual(r.json, { ...loc, timezone: 'Europe/London' });

    r = await call(owner, 'PUT', path, { ...loc, timezone: null });
    assert.equal(r.status, 200, r.text);
    assert.equal(r.json.timezone, null);
    assert.deepEqual((await list(owner))[0], { ...loc, timezone: null });
  });

  it('move, clear and set the geofence centre', async () => {
    const loc = (await list(owner))[1];
    const path = `/api/locations/${loc.id}`;
    const steps = [
      [{ address: '1 Long Lane, London', latitude: 51.5007, longitude: -0.0911 }, { address: '1 Long Lane, London', latitude: 51.5007, longitude: -0.0911 }],
      [{ latitude: null, longitude: null }, { address: '1 Long Lane, London', latitude: null, longitude: null }],
      [{ latitude: 0, longitude: 0 }, { address: '1 Long Lane, London', latitude: 0, longitude: 0 }],
    ];
    let current = loc;
    for (const [change, expected] of steps) {
      const r = await call(owner, 'PUT', path, { ...current, ...change });
      assert.equal(r.status, 200, `${JSON.stringify(change)}: ${r.text}`);
      assert.deepEqual(r.json, { ...current, ...expected });
      current = r.json;
    }
    assert.deepEqual((await list(owner))[1], current);
  });

  it('refuse bad input with a sentence and write nothing', async () => {
    const before = await list(owner);
    const pinned = before[0]; // has a centre
    const cases = [
      ['POST', { timezone: 'UTC' }, /^Name /],
      ['POST', { name: '   ' }, /^Name /],
      ['PUT', { ...pinned, name: '' }, /^Name /],
      ['PUT', { ...pinned, name: null }, /^Name /],
      ['POST', { name: 'Mars Base', timezone: 'Mars/Olympus_Mons' }, /^Time zone /],
      ['POST', { name: 'Lower Case', timezone: 'europe/london' }, /^Time zone /],
      ['PUT', { ...pinned, timezone: 'Nowhere/Else' }, /^Time zone /],
      ['POST', { name: 'North', latitude: 91, longitude: 0 }, /^Latitude /],
      ['POST', { name: 'South', latitude: -90.0001, longitude: 0 }, /^Latitude /],
      ['POST', { name: 'West', latitude: 0, longitude: -181 }, /^Longitude /],
      ['PUT', { ...pinned, longitude: 180.5 }, /^Longitude /],
      ['POST', { name: 'Half', latitude: 51.5 }, /^Give both latitude and longitude, or neither\.$/],
      ['POST', { name: 'Half', latitude: 51.5, longitude: null }, /^Give both latitude and longitude, or neither\.$/],
      ['POST', { name: 'Half', longitude: -0.12 }, /^Give both latitude and longitude, or neither\.$/],
      ['PUT', { ...pinned, longitude: null }, /^Give both latitude and longitude, or neither\.$/],
      ['POST', { name: 'Text', latitude: '51.5', longitude: '-0.1' }, /^Latitude /],
      ['PUT', { ...pinned, active: 'no' }, /active/],
      ['PUT', { ...pinned, id: before[1].id }, /id/],
    ];
    for (const [method, body, pattern] of cases) {
      const path = method === 'POST' ? '/api/locations' : `/api/locations/${pinned.id}`;
      const r = await call(owner, method, path, method === 'POST' ? { org_id: owner.org_id, ...body } : body);
      assert.equal(r.status, 400, `${method} ${JSON.stringify(body)}: ${r.text}`);
      assert.match(r.json.error, pattern, `${method} ${JSON.stringify(body)}`);
    }
    assert.deepEqual(await list(owner), before);
  });

  it("keep to the caller's organisation", async () => {
    const theirs = (await call(other, 'POST', '/api/locations', { org_id: other.org_id, name: 'Their Site' })).json;
    assert.equal((await list(owner)).some((l) => l.id === theirs.id), false);

    const r = await call(owner, 'PUT', `/api/locations/${theirs.id}`, { ...theirs, name: 'Taken' });
    assert.equal(r.status, 404, r.text);
    assert.equal((await call(owner, 'PUT', '/api/locations/not-an-id', { name: 'x' })).status, 404);
    assert.deepEqual(await list(other), [theirs]);

    const claimed = await call(owner, 'POST', '/api/locations', { org_id: other.org_id, name: 'Smuggled' });
    assert.equal(claimed.status, 403, claimed.text);
    assert.deepEqual(await list(other), [theirs]);
  });

  it('are changed by the owner only, unless the key is granted', async () => {
    const manager = await member(owner, 'manager');
    const before = await list(owner);
    assert.deepEqual(await list(manager), before);
    for (const [method, path, body] of [
      ['POST', '/api/locations', { org_id: owner.org_id, name: 'By Manager' }],
      ['PUT', `/api/locations/${before[0].id}`, { ...before[0], timezone: 'Asia/Tokyo' }],
    ]) {
      const r = await call(manager, method, path, body);
      assert.equal(r.status, 403, `${method}: ${r.text}`);
      assert.match(r.json.error, /Manage locations/);
    }
    assert.deepEqual(await list(owner), before);

    const grant = await call(owner, 'PUT', '/api/permissions/roles', { role: 'manager', permission: 'locations.manage', granted: true });
    assert.ok(grant.status < 300, grant.text);
    const r = await call(manager, 'POST', '/api/locations', { org_id: owner.org_id, name: 'By Manager' });
    assert.equal(r.status, 201, r.text);

    for (const [method, path] of [['GET', '/api/locations'], ['POST', '/api/locations'], ['PUT', `/api/locations/${before[0].id}`]]) {
      assert.equal((await server.api(method, path, { body: method === 'GET' ? undefined : {} })).status, 401, `${method} ${path}`);
    }
  });
});
