// HTTP over a bare TCP socket, for what fetch cannot do: send a chosen Host
// header (or none), send malformed requests, connect from a chosen loopback
// address (127.0.0.2, …: Linux routes all of 127/8 to the loopback device),
// and hold a connection open while counting on the server's side of it.
import net from 'node:net';

// { status, headers (lower-case names; repeated ones joined with ", "), body }
// of the first response in `raw`, or null when it is incomplete.
export function parseResponse(raw) {
  const end = raw.indexOf('\r\n\r\n');
  if (end < 0) return null;
  const [statusLine, ...lines] = raw.slice(0, end).split('\r\n');
  const status = Number(statusLine.split(' ')[1]);
  const headers = {};
  for (const line of lines) {
    const colon = line.indexOf(':');
    const name = line.slice(0, colon).trim().toLowerCase();
    const value = line.slice(colon + 1).trim();
    headers[name] = name in headers ? `${headers[name]}, ${value}` : value;
  }
  const length = Number(headers['content-length'] ?? 0);
  const bodyStart = end + 4;
  if (raw.length - bodyStart < length) return null;  // latin1: one character a byte
  const body = raw.slice(bodyStart, bodyStart + length);
  let json;
  try {
    json = JSON.parse(body);
  } catch {
    json = undefined;
  }
  return { status, headers, body, json, rest: raw.slice(bodyStart + length) };
}

export function connect(port, { localAddress } = {}) {
  return new Promise((resolve, reject) => {
    const socket = net.connect({ port, host: '127.0.0.1', localAddress });
    socket.setEncoding('latin1');
    socket.once('connect', () => resolve(socket));
    socket.once('error', reject);
  });
}

// Sends `text` on a new connection and reads until the server closes it;
// halfClose ends our side after the text. Resolves { raw, response (parsed,
// or null), reset (ended by a reset) }.
export async function exchange(port, text, { localAddress, halfClose = false, timeoutMs = 10_000 } = {}) {
  const socket = await connect(port, { localAddress });
  return new Promise((resolve, reject) => {
    let raw = '';
    let reset = false;
    const timer = setTimeout(() => {
      socket.destroy();
      reject(new Error(`the server did not close the connection within ${timeoutMs} ms; read: ${JSON.stringify(raw)}`));
    }, timeoutMs);
    socket.on('data', (chunk) => {
      raw += chunk;
    });
    socket.on('error', () => {
      reset = true;
    });
    socket.on('close', () => {
      clearTimeout(timer);
      resolve({ raw, response: parseResponse(raw), reset });
    });
    if (text) socket.write(text, 'latin1');
    if (halfClose) socket.end();
  });
}

// A keep-alive connection that sends requests one at a time.
export class HeldConnection {
  static async open(port, localAddress) {
    const held = new HeldConnection(await connect(port, { localAddress }));
    return held;
  }

  constructor(socket) {
    this.socket = socket;
    this.buffer = '';
    this.closed = false;
    this.waiters = [];
    socket.on('data', (chunk) => {
      this.buffer += chunk;
      this.wake();
    });
    socket.on('error', () => {});
    socket.on('close', () => {
      this.closed = true;
      this.wake();
    });
  }

  wake() {
    for (const w of this.waiters.splice(0)) w();
  }

  // Sends a GET and resolves its response; rejects if the server closes first.
  async get(path, host = '127.0.0.1') {
    this.socket.write(`GET ${path} HTTP/1.1\r\nHost: ${host}\r\n\r\n`);
    for (;;) {
      const response = parseResponse(this.buffer);
      if (response) {
        this.buffer = response.rest;
        return response;
      }
      if (this.closed) throw new Error(`closed before a reply; read: ${JSON.stringify(this.buffer)}`);
      await new Promise((resolve) => this.waiters.push(resolve));
    }
  }

  // Resolves the bytes received once the server has closed the connection.
  async untilClosed(timeoutMs = 10_000) {
    const deadline = Date.now() + timeoutMs;
    while (!this.closed) {
      if (Date.now() > deadline) throw new Error('the server kept the connection open');
      await new Promise((resolve) => {
        this.waiters.push(resolve);
        setTimeout(resolve, deadline - Date.now());
      });
    }
    return this.buffer;
  }

  close() {
    this.socket.destroy();
  }
}
