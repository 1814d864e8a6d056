// Headless Chromium driven over the DevTools protocol (node 20 with --experimental-websocket, or a
// small WebSocket client of our own where node has none), and a static server for the site: what the
// browser test and the benchmark share.
import {spawn} from 'node:child_process';
import {randomBytes} from 'node:crypto';
import {connect} from 'node:net';
import {mkdtempSync, rmSync, readFileSync, readdirSync, existsSync, statSync} from 'node:fs';
import {createServer} from 'node:http';
import {gzipSync} from 'node:zlib';
import {tmpdir} from 'node:os';
import {join, extname, normalize} from 'node:path';

const kTypes = {
  '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.wasm': 'application/wasm',
  '.json': 'application/json', '.webmanifest': 'application/manifest+json', '.png': 'image/png',
  '.data': 'application/octet-stream', '.mp3': 'audio/mpeg',
};

// Text frames to and from one ws:// address: enough of the protocol for DevTools.
class SmallWebSocket {
  constructor(url) {
    const u = new URL(url);
    this.buffer = Buffer.alloc(0);
    this.fragments = [];
    this.upgraded = false;
    this.socket = connect(Number(u.port), u.hostname, () => {
      this.socket.write(`GET ${u.pathname}${u.search} HTTP/1.1\r\nHost: ${u.host}\r\nUpgrade: websocket\r\n` +
        `Connection: Upgrade\r\nSec-WebSocket-Key: ${randomBytes(16).toString('base64')}\r\nSec-WebSocket-Version: 13\r\n\r\n`);
    });
    this.socket.on('data', (data) => this.receive(data));
    this.socket.on('error', (err) => this.onerror && this.onerror(err));
  }

  receive(data) {
    this.buffer = Buffer.concat([this.buffer, data]);
    if (!this.upgraded) {
      const end = this.buffer.indexOf('\r\n\r\n');
      if (end < 0) return;
      this.buffer = this.buffer.subarray(end + 4);
      this.upgraded = true;
      if (this.onopen) this.onopen();
    }
    for (;;) {
      if (this.buffer.length < 2) return;
      const fin = (this.buffer[0] & 0x80) !== 0, op = this.buffer[0] & 0x0f;
      let length = this.buffer[1] & 0x7f, at = 2;
      if (length === 126) {
        if (this.buffer.length < 4) return;
        length = this.buffer.readUInt16BE(2);
        at = 4;
      } else if (length === 127) {
        if (this.buffer.length < 10) return;
        length = Number(this.buffer.readBigUInt64BE(2));
        at = 10;
      }
      if (this.buffer.length < at + length) return;
      const payload = this.buffer.subarray(at, at + length);
      this.buffer = this.buffer.subarray(at + length);
      if (op === 8) {
        this.socket.end();
        return;
      }
      if (op === 9) {
        this.frame(10, payload);
      } else if (op <= 2) {
        this.fragments.push(payload);
        if (fin) {
          const text = Buffer.concat(this.fragments).toString();
          this.fragments = [];
          if (this.onmessage) this.onmessage({data: text});
        }
      }
    }
  }

  // A client's frames are masked.
  frame(op, payload) {
    const n = payload.length;
    const head = Buffer.alloc(n < 126 ? 2 : n < 65536 ? 4 : 10);
    head[0] = 0x80 | op;
    if (n < 126) {
      head[1] = 0x80 | n;
    } else if (n < 65536) {
      head[1] = 0x80 | 126;
      head.writeUInt16BE(n, 2);
    } else {
      head[1] = 0x80 | 127;
      head.writeBigUInt64BE(BigInt(n), 2);
    }
    const mask = randomBytes(4);
    const body = Buffer.from(payload);
    for (let i = 0; i < n; ++i) body[i] ^= mask[i & 3];
    this.socket.write(Buffer.concat([head, mask, body]));
  }

  send(text) { this.frame(1, Buffer.from(text)); }
}

const WebSocketClient = globalThis.WebSocket || SmallWebSocket;

// Serves `dir` on a free port of 127.0.0.1; `down()` makes every request fail (the network off),
// `hold()` keeps some waiting (a slow download).
// With `link` ({bitsPerSecond, latencyMs}) every answer waits the latency and all of them share one
// link of that speed, as a slow network would: the browser's own emulation leaves out what a service
// worker fetches.
export async function serveSite(dir, link = null) {
  const state = {down: false, hold: null, held: [], served: [], linkFreeAt: 0};
  const zipped = new Map();
  // Compressing a pack takes a while and holds up every other answer: a slow link's figures must not
  // count it, so its files are compressed before the first request.
  if (link) {
    for (const entry of readdirSync(dir, {recursive: true})) {
      const file = join(dir, entry);
      if (statSync(file).isFile()) zipped.set(file, gzipSync(readFileSync(file)));
    }
  }
  const server = createServer((req, res) => {
    if (state.down) {
      req.socket.destroy();
      return;
    }
    const path = normalize(decodeURIComponent(new URL(req.url, 'http://x').pathname)).replace(/^\/+/, '');
    if (state.hold && path.startsWith(state.hold)) {
      state.held.push((failing) => serve(path, req, res, failing));
      return;
    }
    serve(path, req, res);
  });
  function serve(path, req, res, missing = false) {
    let file = join(dir, path || 'index.html');
    if (existsSync(file) && statSync(file).isDirectory()) file = join(file, 'index.html');
    if (missing || !file.startsWith(dir) || !existsSync(file)) {
      res.writeHead(404);
      res.end();
      return;
    }
    const headers = {'Content-Type': kTypes[extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-cache'};
    let body = readFileSync(file);
    // As a web server would: compressed where the browser takes it.
    if (/\bgzip\b/.test(req.headers['accept-encoding'] || '')) {
      if (!zipped.has(file)) zipped.set(file, gzipSync(body));
      body = zipped.get(file);
      headers['Content-Encoding'] = 'gzip';
    }
    state.served.push({path, bytes: body.length});
    if (!link) {
      res.writeHead(200, headers);
      res.end(body);
      return;
    }
    setTimeout(() => {
      res.writeHead(200, headers);
      send(res, body, 0);
    }, link.latencyMs);
  }
  // One piece at a time, each when the shared link is free for it.
  function send(res, body, at) {
    const piece = body.subarray(at, at + 16384);
    const now = Date.now();
    state.linkFreeAt = Math.max(now, state.linkFreeAt) + piece.length * 8 * 1000 / link.bitsPerSecond;
    setTimeout(() => {
      if (at + piece.length >= body.length) {
        res.end(piece);
      } else {
        res.write(piece);
        send(res, body, at + piece.length);
      }
    }, state.linkFreeAt - now);
  }
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    down: (on) => { state.down = on; },
    // Requests for paths under `prefix` wait until release(), which serves them, or answers them
    // 404 as a lost download would.
    hold: (prefix) => { state.hold = prefix; },
    release: (failing = false) => {
      state.hold = null;
      for (const answer of state.held.splice(0)) answer(failing);
    },
    // What was sent since the last call: each file's path and its bytes on the wire.
    served: () => state.served.splice(0),
    close: () => new Promise((resolve) => { server.closeAllConnections(); server.close(resolve); }),
  };
}

// One headless Chromium with one page, spoken to through flattened sessions.
export class Browser {
  static async launch() {
    const profile = mkdtempSync(join(tmpdir(), 'melonade-chromium-'));
    const proc = spawn('chromium', ['--headless=new', '--no-sandbox', '--remote-debugging-port=0',
      `--user-data-dir=${profile}`, '--no-first-run', '--disable-gpu', '--mute-audio', 'about:blank'], {stdio: ['ignore', 'ignore', 'pipe']});
    const wsUrl = await new Promise((resolve, reject) => {
      let text = '';
      const timer = setTimeout(() => reject(new Error('chromium did not start: ' + text)), 30000);
      proc.stderr.on('data', (chunk) => {
        text += chunk;
        const m = /DevTools listening on (ws:\/\/\S+)/.exec(text);
        if (m) { clearTimeout(timer); resolve(m[1]); }
      });
      proc.on('exit', (code) => reject(new Error('chromium exited with ' + code + ': ' + text)));
    });
    const browser = new Browser(proc, profile, new WebSocketClient(wsUrl));
    await new Promise((resolve, reject) => {
      browser.ws.onopen = resolve;
      browser.ws.onerror = () => reject(new Error('no DevTools connection'));
    });
    return browser;
  }

  constructor(proc, profile, ws) {
    this.proc = proc;
    this.profile = profile;
    this.ws = ws;
    this.nextId = 1;
    this.pending = new Map();
    this.listeners = [];
    ws.onmessage = (event) => {
      const msg = JSON.parse(event.data);
      if (msg.id && this.pending.has(msg.id)) {
        const {resolve, reject} = this.pending.get(msg.id);
        this.pending.delete(msg.id);
        if (msg.error) reject(new Error(msg.error.message)); else resolve(msg.result);
      } else if (msg.method) {
        for (const l of this.listeners) l(msg);
      }
    };
  }

  send(method, params = {}, sessionId) {
    const id = this.nextId++;
    this.ws.send(JSON.stringify({id, method, params, sessionId}));
    return new Promise((resolve, reject) => this.pending.set(id, {resolve, reject}));
  }

  // A page with a phone's metrics or a desktop's, console and exceptions collected.
  async newPage({width, height, scale, mobile}) {
    const {targetId} = await this.send('Target.createTarget', {url: 'about:blank'});
    const {sessionId} = await this.send('Target.attachToTarget', {targetId, flatten: true});
    const page = new Page(this, sessionId);
    this.listeners.push((msg) => { if (msg.sessionId === sessionId) page.onEvent(msg); });
    await page.send('Runtime.enable');
    await page.send('Page.enable');
    await page.send('Network.enable');
    await page.send('Emulation.setDeviceMetricsOverride', {width, height, deviceScaleFactor: scale, mobile});
    if (mobile) await page.send('Emulation.setTouchEmulationEnabled', {enabled: true, maxTouchPoints: 5});
    return page;
  }

  async close() {
    try { await this.send('Browser.close'); } catch { /* already gone */ }
    await new Promise((resolve) => { if (this.proc.exitCode !== null) resolve(); else this.proc.on('exit', resolve); });
    rmSync(this.profile, {recursive: true, force: true});
  }
}

class Page {
  constructor(browser, sessionId) {
    this.browser = browser;
    this.sessionId = sessionId;
    this.console = [];     // {level, text}
    this.exceptions = [];  // text
  }

  send(method, params = {}) { return this.browser.send(method, params, this.sessionId); }

  onEvent(msg) {
    if (msg.method === 'Runtime.consoleAPICalled') {
      const text = msg.params.args.map((a) => a.value !== undefined ? String(a.value) : a.description || '').join(' ');
      this.console.push({level: msg.params.type, text});
    } else if (msg.method === 'Runtime.exceptionThrown') {
      const d = msg.params.exceptionDetails;
      this.exceptions.push((d.exception && d.exception.description) || d.text);
    }
  }

  async goto(url) {
    await this.send('Page.navigate', {url});
  }

  async reload() {
    await this.send('Page.reload', {ignoreCache: false});
  }

  async evaluate(expression) {
    const r = await this.send('Runtime.evaluate', {expression, returnByValue: true, awaitPromise: true});
    if (r.exceptionDetails) throw new Error('evaluate ' + expression + ': ' + r.exceptionDetails.text);
    return r.result.value;
  }

  // Polls `expression` until it is truthy; returns its value, or throws after `seconds`.
  async waitFor(expression, seconds, what) {
    const end = Date.now() + seconds * 1000;
    for (;;) {
      let value;
      try { value = await this.evaluate(expression); } catch { value = undefined; }
      if (value) return value;
      if (Date.now() > end) throw new Error(`${what}: not within ${seconds} s (${expression})`);
      await new Promise((r) => setTimeout(r, 100));
    }
  }

  // Fingers down (each [x, y] in CSS pixels, all at once), held, then lifted.
  async touch(points, holdMs = 120) {
    const touchPoints = points.map(([x, y], i) => ({x, y, id: i, radiusX: 4, radiusY: 4, force: 1}));
    await this.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints});
    await new Promise((r) => setTimeout(r, holdMs));
    await this.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
  }

  async click(x, y) {
    for (const type of ['mousePressed', 'mouseReleased']) {
      await this.send('Input.dispatchMouseEvent', {type, x, y, button: 'left', clickCount: 1});
    }
  }

  async screenshot() {
    const {data} = await this.send('Page.captureScreenshot', {format: 'png'});
    return Buffer.from(data, 'base64');
  }
}
