// Requests from other loopback source addresses. The server keys its per-client
// limits on the peer address, and a server listening on 127.0.0.1 is reached
// from any address of 127.0.0.0/8, so each case can be a client of its own
// instead of needing a server of its own.
import http from 'node:http';

let clients = 0;

// A source address no other call of this process has used: 127.0.1.1 onwards
// (127.0.0.1 is the harness's own).
export function newClientAddress() {
  clients += 1;
  return `127.0.${1 + Math.floor(clients / 250)}.${1 + (clients % 250)}`;
}

// Like TestServer.api, sent from `localAddress`. Resolves to { status, json,
// text, headers } with headers a Headers object.
export function apiFrom(server, localAddress, method, urlPath, { body, token } = {}) {
  const payload = body === undefined ? undefined : JSON.stringify(body);
  const headers = {};
  if (payload !== undefined) {
    headers['Content-Type'] = 'application/json';
    headers['Content-Length'] = Buffer.byteLength(payload);
  }
  if (token !== undefined) headers.Authorization = `Bearer ${token}`;
  return new Promise((resolve, reject) => {
    const req = http.request(
      { host: '127.0.0.1', port: server.port, method, path: urlPath, headers, localAddress, agent: false },
      (res) => {
        const chunks = [];
        res.on('data', (c) => chunks.push(c));
        res.on('end', () => {
          const text = Buffer.concat(chunks).toString('utf8');
          let json;
          try {
            json = text ? JSON.parse(text) : undefined;
          } catch {
            json = undefined;
          }
          const h = new Headers();
          for (const [name, value] of Object.entries(res.headers)) h.set(name, [value].flat().join(', '));
          resolve({ status: res.statusCode, json, text, headers: h });
        });
        res.on('error', reject);
      },
    );
    req.on('error', reject);
    if (payload !== undefined) req.write(payload);
    req.end();
  });
}

// A client of its own: call(method, path, options) sent from a fresh address.
export function newClient(server) {
  const address = newClientAddress();
  return {
    address,
    call: (method, urlPath, options) => apiFrom(server, address, method, urlPath, options),
  };
}
