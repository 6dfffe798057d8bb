// The web page's figures in headless Chromium, from one run: the compressed size of the
// module and its script, the time from the page's start to the first picture shown (on a
// desktop's screen, and on a phone's of 390 x 844 at a device pixel ratio of 3, where the
// page fits the picture to the screen at its device resolution), and a repaint of a
// 1920 x 1080 view of the largest sample (the clock of headless Chromium is coarse, so many
// paints are timed together).
//   node bench_page.mjs PAGE_DIR
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { serve, launch, within } from './harness.mjs';

const pageDir = path.resolve(process.argv[2]);
const gz = (f) => zlib.gzipSync(fs.readFileSync(path.join(pageDir, f)), { level: 9 }).length;
const parts = ['rorezivi.wasm', 'rorezivi.js', 'page.js', 'index.html', 'page.css'];
const sizes = Object.fromEntries(parts.map((f) => [f, gz(f)]));
const moduleAndScript = sizes['rorezivi.wasm'] + sizes['rorezivi.js'] + sizes['page.js'];
console.log(`compressed (gzip -9): module ${sizes['rorezivi.wasm']} B, its loader ${sizes['rorezivi.js']} B, ` +
  `page script ${sizes['page.js']} B: ${(moduleAndScript / 1024).toFixed(1)} KB together ` +
  `(${(moduleAndScript / (400 * 1024) * 100).toFixed(0)}% of 400 KB)`);

const samples = fs.readdirSync(path.join(pageDir, 'examples')).filter((n) => n.endsWith('.zo'));
const largest = samples.sort((a, b) => fs.statSync(path.join(pageDir, 'examples', b)).size -
  fs.statSync(path.join(pageDir, 'examples', a)).size)[0];

const server = await serve(pageDir);
const { browser, close } = await launch();
const page = await browser.newPage();
await page.setViewport({ width: 2000, height: 1300 });
const firsts = [];
for (let run = 0; run < 5; ++run) {
  await within(20000, 'loading', page.goto(`${server.origin}/index.html?file=examples/${largest}`));
  await within(20000, 'the first picture', page.evaluate(() => rorezivi.ready));
  firsts.push(await page.evaluate(() => rorezivi.presentTimes[rorezivi.presentTimes.length - 1]));
}
firsts.sort((a, b) => a - b);
const first = firsts[Math.floor(firsts.length / 2)];
console.log(`first picture (${largest}) after ${first.toFixed(1)} ms from the page's start ` +
  `(median of ${firsts.length} loads; ${(first / 300 * 100).toFixed(0)}% of 300 ms)`);

// A phone: the fitted client area is the screen's width in CSS pixels, three device pixels
// to each.
const phone = await browser.newPage();
await phone.setViewport({ width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
const phoneFirsts = [];
let phoneCanvas = '';
for (let run = 0; run < 5; ++run) {
  await within(20000, 'loading on a phone', phone.goto(`${server.origin}/index.html?file=examples/${largest}`));
  await within(20000, 'the first picture on a phone', phone.evaluate(() => rorezivi.ready));
  phoneFirsts.push(await phone.evaluate(() => rorezivi.presentTimes[rorezivi.presentTimes.length - 1]));
  phoneCanvas = await phone.evaluate(() => {
    const c = document.getElementById('canvas');
    return `${c.width}x${c.height}`;
  });
}
phoneFirsts.sort((a, b) => a - b);
const phoneFirst = phoneFirsts[Math.floor(phoneFirsts.length / 2)];
console.log(`first picture (${largest}) on a 390x844 phone at ratio 3 (a ${phoneCanvas} canvas) after ` +
  `${phoneFirst.toFixed(1)} ms from the page's start (median of ${phoneFirsts.length} loads)`);
await phone.close();

await page.goto(`${server.origin}/index.html?file=examples/${largest}&size=1920x1080`);
await page.evaluate(() => rorezivi.ready);
const count = 100;
await page.evaluate((n) => rorezivi.repaint(n), 10);
const ms = await page.evaluate((n) => rorezivi.repaint(n), count);
console.log(`repaint of ${largest} at 1920x1080: ${(ms / count).toFixed(2)} ms a paint over ${count} paints ` +
  `(${(ms / count / (1000 / 60) * 100).toFixed(0)}% of a 60 Hz frame)`);
await close();
await server.close();
