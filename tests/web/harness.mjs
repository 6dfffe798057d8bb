// What the web page's tests and benchmark share: a static server of the built page that
// notes every request, headless Chromium started with a fresh profile, a PNG reader, and
// bounded waits.
import http from 'node:http';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { execFileSync } from 'node:child_process';
import puppeteer from 'puppeteer-core';

const TYPES = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.mjs': 'text/javascript', '.css': 'text/css',
  '.wasm': 'application/wasm', '.json': 'application/json', '.zo': 'application/octet-stream',
  '.webmanifest': 'application/manifest+json', '.svg': 'image/svg+xml', '.png': 'image/png' };

// Serves the folder on 127.0.0.1 at a free port; `requests` lists every path asked for.
export async function serve(root) {
  const requests = [];
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://127.0.0.1');
    requests.push(url.pathname);
    let rel;
    try { rel = path.normalize(decodeURIComponent(url.pathname)).replace(/^([/\\])+/, ''); } catch (e) {
      res.writeHead(400); res.end(); return;  // a malformed escape names no file
    }
    const file = path.join(root, rel === '' ? 'index.html' : rel);
    if (!file.startsWith(root + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404); res.end(); return;
    }
    res.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(res);
  });
  await new Promise((r) => server.listen(0, '127.0.0.1', r));
  const { port } = server.address();
  return { origin: `http://127.0.0.1:${port}`, requests, close: () => new Promise((r) => server.close(r)) };
}

// Chromium from RZ_CHROMIUM, else the first of chromium and chromium-browser on PATH.
export function chromiumPath() {
  if (process.env.RZ_CHROMIUM) return process.env.RZ_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    try { return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim(); } catch (e) { /* next */ }
  }
  throw new Error('no chromium on PATH (scripts/install-deps installs it; RZ_CHROMIUM names another)');
}

export async function launch() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'rz-chromium-'));
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--disable-default-apps', '--mute-audio', `--user-data-dir=${profile}`];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: chromiumPath(), headless: true, args,
    userDataDir: profile, protocolTimeout: 60000 });
  return { browser, close: async () => { await browser.close(); fs.rmSync(profile, { recursive: true, force: true }); } };
}

// A PNG file's pixels as RGBA: 8-bit greyscale, RGB, RGBA or palette images of any bit
// depth, not interlaced (what the program's writer makes).
export function readPng(bytes) {
  const u = new Uint8Array(bytes);
  const dv = new DataView(u.buffer, u.byteOffset, u.byteLength);
  let at = 8, width = 0, height = 0, depth = 0, type = 0, palette = null;
  const idat = [];
  while (at < u.length) {
    const len = dv.getUint32(at), kind = String.fromCharCode(...u.subarray(at + 4, at + 8));
    const data = u.subarray(at + 8, at + 8 + len);
    if (kind === 'IHDR') {
      width = dv.getUint32(at + 8); height = dv.getUint32(at + 12); depth = data[8]; type = data[9];
      if (data[12] !== 0) throw new Error('interlaced PNG');
    } else if (kind === 'PLTE') palette = data;
    else if (kind === 'IDAT') idat.push(data);
    at += 12 + len;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const channels = { 0: 1, 2: 3, 3: 1, 6: 4 }[type];
  const bpp = Math.max(1, (channels * depth) >> 3), stride = (width * channels * depth + 7) >> 3;
  const out = new Uint8Array(width * height * 4);
  let prev = new Uint8Array(stride), p = 0;
  for (let y = 0; y < height; ++y) {
    const f = raw[p++], line = new Uint8Array(raw.subarray(p, p + stride));
    p += stride;
    for (let i = 0; i < stride; ++i) {
      const a = i >= bpp ? line[i - bpp] : 0, b = prev[i], c = i >= bpp ? prev[i - bpp] : 0;
      let v = 0;
      if (f === 1) v = a; else if (f === 2) v = b; else if (f === 3) v = (a + b) >> 1;
      else if (f === 4) { const q = a + b - c, pa = Math.abs(q - a), pb = Math.abs(q - b), pc = Math.abs(q - c); v = pa <= pb && pa <= pc ? a : pb <= pc ? b : c; }
      line[i] = (line[i] + v) & 255;
    }
    for (let x = 0; x < width; ++x) {
      const o = (y * width + x) * 4;
      if (type === 3) {
        const bit = x * depth, idx = (line[bit >> 3] >> (8 - depth - (bit & 7))) & ((1 << depth) - 1);
        out.set([palette[idx * 3], palette[idx * 3 + 1], palette[idx * 3 + 2], 255], o);
      } else if (type === 2) out.set([line[x * 3], line[x * 3 + 1], line[x * 3 + 2], 255], o);
      else if (type === 6) out.set(line.subarray(x * 4, x * 4 + 4), o);
      else out.set([line[x], line[x], line[x], 255], o);
    }
    prev = line;
  }
  return { width, height, data: out };
}

// Resolves with the promise's value, or fails after ms milliseconds.
export function within(ms, what, promise) {
  let timer;
  return Promise.race([promise.finally(() => clearTimeout(timer)),
    new Promise((_, reject) => { timer = setTimeout(() => reject(new Error(`${what}: no answer within ${ms} ms`)), ms); })]);
}

// A test's tally: ok and fail print a line each ("ok: …", "FAIL: …"), check prints the one its
// condition chooses, and finish prints the count and ends the process, with status 1 after
// any failure.
export function tally() {
  let failures = 0;
  const ok = (what) => console.log(`ok: ${what}`);
  const fail = (what) => { console.log(`FAIL: ${what}`); ++failures; };
  const check = (cond, what) => (cond ? ok(what) : fail(what));
  const finish = () => {
    console.log(failures ? `${failures} failed` : 'all passed');
    process.exit(failures ? 1 : 0);
  };
  return { ok, fail, check, finish };
}

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
