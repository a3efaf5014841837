// Address search: the offline city search (the default) and a
// Nominatim-compatible service, played here by a small HTTP peer on loopback
// that answers canned places, a 500, a reply too slow to wait for and
// unreadable bodies.
import { describe, it, before, after } from 'node:test';
import assert from 'node:assert/strict';
import http from 'node:http';
import { TestServer, freePort, uniqueEmail, useServer } from './harness.mjs';

const search = (server, who, query) => server.api('GET', `/api/geocode/search${query}`, { token: who.token });
const q = (text, limit) => `?q=${encodeURIComponent(text)}${limit === undefined ? '' : `&limit=${encodeURIComponent(limit)}`}`;

describe('offline city search', () => {
  const server = useServer();
  let owner;
  before(async () => {
    owner = await server.signUpAndVerify('Geo Org', uniqueEmail('geo'), 'Tandor-pass-2026');
  });

  it('finds real cities with coordinates, context and zone', async () => {
    const cases = [
      ['London', 'United Kingdom', [51, 52], [-1, 1], 'Europe/London'],
      ['New York', 'United States', [40, 41.5], [-75, -73], 'America/New_York'],
      ['Sydney', 'Australia', [-34.5, -33], [150, 152], 'Australia/Sydney'],
      ['  london  ', 'United Kingdom', [51, 52], [-1, 1], 'Europe/London'],
      ['London, Ontario', 'Canada', [42, 44], [-82, -80], 'America/Toronto'],
    ];
    for (const [text, country, [latLo, latHi], [lonLo, lonHi], zone] of cases) {
      const r = await search(server, owner, q(text));
      assert.equal(r.status, 200, `${text}: ${r.text}`);
      assert.ok(r.json.length >= 1 && r.json.length <= 5, `${text}: ${r.text}`);
      const [first] = r.json;
      assert.ok(first.latitude >= latLo && first.latitude <= latHi, `${text}: ${JSON.stringify(first)}`);
      assert.ok(first.longitude >= lonLo && first.longitude <= lonHi, `${text}: ${JSON.stringify(first)}`);
      assert.match(first.context, new RegExp(`, ${country}`), text);
      assert.equal(first.address, `${first.label}, ${first.context}`);
      assert.equal(first.timezone, zone);
      assert.equal(typeof first.latitude, 'number');
    }
  });

  it('answers nothing below three characters and nothing for unknown places', async () => {
    for (const text of ['', 'ab', '  ab  ', 'zzzqqqxx']) {
      const r = await search(server, owner, q(text));
      assert.equal(r.status, 200, `${text}: ${r.text}`);
      assert.deepEqual(r.json, [], text);
    }
    assert.deepEqual((await search(server, owner, '')).json, []);
  });

  it('honours the limit, within 1 to 20, and refuses a limit that is not a number', async () => {
    for (const [limit, expected] of [[undefined, 5], [2, 2], [1, 1], [0, 1], [-3, 1], [100, 20], ['99999999999999999999', 20]]) {
      const r = await search(server, owner, q('san', limit));
      assert.equal(r.status, 200, `${limit}: ${r.text}`);
      assert.equal(r.json.length, expected, `limit ${limit}`);
    }
    for (const limit of ['abc', '5x', '2.5', '-']) {
      const r = await search(server, owner, q('London', limit));
      assert.equal(r.status, 400, `${limit}: ${r.text}`);
      assert.match(r.json.error, /limit/);
    }
  });

  it('needs a signed-in user', async () => {
    assert.equal((await server.api('GET', `/api/geocode/search${q('London')}`)).status, 401);
  });
});

// The stand-in for a Nominatim service: behaviour chosen by the query text.
function startPeer() {
  const requests = [];
  const places = [
    { place_id: 1, lat: '51.5073219', lon: '-0.1276474', display_name: 'London, Greater London, England, United Kingdom', address: {} },
    { place_id: 2, lat: '42.9832406', lon: '-81.243372', display_name: 'London, Southwestern Ontario, Ontario, Canada' },
    { place_id: 3, lat: 'not a number', lon: '1', display_name: 'Broken Place' },
    { place_id: 4, lat: '10', lon: '20', display_name: 'Nowhere' },
  ];
  const peer = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://peer');
    requests.push({ path: url.pathname, params: Object.fromEntries(url.searchParams), headers: req.headers });
    const text = url.searchParams.get('q') ?? '';
    const send = (status, body) => {
      res.writeHead(status, { 'Content-Type': 'application/json' });
      res.end(body);
    };
    if (text === 'fail500') return send(500, '{"error":"internal"}');
    if (text === 'garbage') return send(200, '<html>not json');
    if (text === 'an object') return send(200, '{"places": []}');
    if (text === 'slowly') {
      const timer = setTimeout(() => send(200, JSON.stringify(places)), 8000);
      res.on('close', () => clearTimeout(timer));
      return undefined;
    }
    return send(200, JSON.stringify(places));
  });
  return new Promise((resolve) => {
    peer.listen(0, '127.0.0.1', () => resolve({ peer, requests, port: peer.address().port }));
  });
}

describe('Nominatim-compatible search', () => {
  // A path prefix and a key on the base URL, as a hosted provider would need.
  const server = new TestServer();
  let peer;
  let owner;
  before(async () => {
    peer = await startPeer();
    server.extraArgs = ['--geocoder-url', `http://127.0.0.1:${peer.port}/geo/?key=s3cret-key`];
    await server.start();
    owner = await server.signUpAndVerify('Nominatim Org', uniqueEmail('nominatim'), 'Tandor-pass-2026');
  });
  after(async () => {
    await server.stop();
    peer.peer.closeAllConnections();
    await new Promise((resolve) => peer.peer.close(resolve));
  });

  it('reads places from the service: label, context, address and coordinates', async () => {
    const text = "Rue de l'Église & Co = 5 + 6";
    const r = await search(server, owner, q(text, 3));
    assert.equal(r.status, 200, r.text);
    assert.deepEqual(r.json, [
      { label: 'London', context: 'Greater London, England, United Kingdom', address: 'London, Greater London, England, United Kingdom', latitude: 51.5073219, longitude: -0.1276474 },
      { label: 'London', context: 'Southwestern Ontario, Ontario, Canada', address: 'London, Southwestern Ontario, Ontario, Canada', latitude: 42.9832406, longitude: -81.243372 },
      // The place with an unreadable latitude is skipped.
      { label: 'Nowhere', address: 'Nowhere', latitude: 10, longitude: 20 },
    ]);

    const seen = peer.requests.at(-1);
    assert.equal(seen.path, '/geo/search');
    assert.deepEqual(seen.params, { key: 's3cret-key', format: 'jsonv2', addressdetails: '1', limit: '3', q: text });
    assert.match(seen.headers['user-agent'], /Tandor Scheduling/);
  });

  it('passes the limit on and keeps to it', async () => {
    const r = await search(server, owner, q('London', 1));
    assert.equal(r.status, 200, r.text);
    assert.equal(r.json.length, 1);
    assert.equal(peer.requests.at(-1).params.limit, '1');
    await search(server, owner, q('London'));
    assert.equal(peer.requests.at(-1).params.limit, '5');
  });

  it('answers 502 "Address lookup unavailable" with a reason when the service fails', async () => {
    const count = peer.requests.length;
    const cases = [
      ['fail500', 'Address lookup unavailable (HTTP 500)'],
      ['garbage', 'Address lookup unavailable (unreadable reply)'],
      ['an object', 'Address lookup unavailable (unreadable reply)'],
      ['slowly', 'Address lookup unavailable (timed out)'],
    ];
    for (const [text, message] of cases) {
      const started = Date.now();
      const r = await search(server, owner, q(text));
      assert.equal(r.status, 502, `${text}: ${r.text}`);
      assert.deepEqual(r.json, { error: message });
      if (text === 'slowly') {
        const waited = Date.now() - started;
        assert.ok(waited >= 4500 && waited < 7500, `waited ${waited} ms`);
      }
    }
    assert.equal(peer.requests.length, count + cases.length);
  });

  it('never writes the configured key to its log', async () => {
    assert.match(server.output, /address search: Nominatim at 127\.0\.0\.1:\d+/);
    assert.match(server.output, /HTTP 500/);
    assert.doesNotMatch(server.output, /s3cret-key/);
  });

  it('looks nothing up below three characters', async () => {
    const count = peer.requests.length;
    assert.deepEqual((await search(server, owner, q(' ab '))).json, []);
    assert.equal(peer.requests.length, count);
  });
});

describe('Nominatim-compatible search with the service down', () => {
  const server = new TestServer();
  let owner;
  before(async () => {
    server.extraArgs = ['--geocoder-url', `http://127.0.0.1:${await freePort()}`];
    await server.start();
    owner = await server.signUpAndVerify('Down Org', uniqueEmail('down'), 'Tandor-pass-2026');
  });
  after(() => server.stop());

  it('answers 502 when nothing listens', async () => {
    const r = await search(server, owner, q('London'));
    assert.equal(r.status, 502, r.text);
    assert.deepEqual(r.json, { error: 'Address lookup unavailable (could not connect)' });
  });
});

describe('a geocoder URL that is not http or https', () => {
  it('stops the server at start', async () => {
    const server = new TestServer({ extraArgs: ['--geocoder-url', 'ftp://example.org'] });
    await assert.rejects(server.start(), /exited early/);
    await server.stop();
  });
});
