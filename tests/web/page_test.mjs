// The web page in headless Chromium: every sample at several sizes and view settings set
// through the page's controls and keys, compared pixel for pixel with rorezivi-cli render;
// the information box, the pen-width dialog, the About dialog and the open dialog by keys
// alone, the browser's file chooser, a damaged file dropped on the window, the downloads,
// zooming and panning by the mouse and the keys, a picture named in the address, the
// hourglass, the canvas and the screen at device pixel ratios of 1 to 3 and at 200 % zoom,
// F10, the page served by python3 -m http.server, and no request beyond the page's own
// files.
//   node page_test.mjs PAGE_DIR RORZIVI_CLI WORK_DIR
import fs from 'node:fs';
import path from 'node:path';
import crypto from 'node:crypto';
import { execFileSync, spawn } from 'node:child_process';
import { serve, launch, readPng, within, tally, sleep } from './harness.mjs';

const [pageDir, cli, work] = process.argv.slice(2).map((p) => path.resolve(p));
const samples = fs.readdirSync(path.join(pageDir, 'examples')).filter((n) => n.endsWith('.zo')).sort();
const { ok, fail, check, finish } = tally();

// The page is served from a copy that has one more entry in its samples list: a file whose
// name is not a ZO name (though it holds ".zo"), which "All files" lists and the ZO filter
// leaves out.
const site = path.join(work, 'site');
fs.cpSync(pageDir, site, { recursive: true });
const notZo = 'drawing.zo.txt';
fs.writeFileSync(path.join(site, 'examples', notZo), 'not a picture\n');
const index = JSON.parse(fs.readFileSync(path.join(site, 'examples', 'index.json'), 'utf8'));
index.push({ name: notZo, size: 14 });
fs.writeFileSync(path.join(site, 'examples', 'index.json'), JSON.stringify(index));

const server = await serve(site);
const { browser, close } = await launch();
// A browser in the given languages: the page speaks the first it has a catalogue for.
const speak = (p, languages) =>
  p.evaluateOnNewDocument((l) => { Object.defineProperty(navigator, 'languages', { get: () => l }); }, languages);
const page = await browser.newPage();
// The checks below read the program's own (Russian) texts: the browser speaks Russian.
await speak(page, ['ru-RU', 'ru']);
await page.setViewport({ width: 2000, height: 1300 });
const foreign = [], allowed = [server.origin + '/', 'blob:', 'data:'];
page.on('request', (r) => { if (!allowed.some((a) => r.url().startsWith(a))) foreign.push(r.url()); });
page.on('pageerror', (e) => fail(`error in the page: ${e.message}`));
const T = 20000;
const inPage = (fn, ...args) => within(T, 'the page', page.evaluate(fn, ...args));
const idle = () => inPage(() => rorezivi.idle());
const state = () => inPage(() => rorezivi.state());
async function until(what, cond) {
  for (let i = 0; i < 200; ++i) { if (await cond()) return true; await sleep(25); }
  fail(`${what}: did not happen within 5 s`);
  return false;
}

// The page with a client area of 640x480 CSS pixels unless the query names a size or the
// page's own choice ('&size=' alone).
async function load(query = '') {
  if (!/[?&]size=/.test(query)) query += (query ? '&' : '?') + 'size=640x480';
  await within(T, 'loading the page', page.goto(`${server.origin}/index.html${query}`));
  await inPage(() => rorezivi.ready);
  await idle();
}

// Drops the file on the window as a person would: a drop event with the file on #client.
async function dropFile(name, bytes) {
  await inPage((name, bytes) => {
    const dt = new DataTransfer();
    dt.items.add(new File([new Uint8Array(bytes)], name));
    document.getElementById('client').dispatchEvent(new DragEvent('drop', { dataTransfer: dt, bubbles: true, cancelable: true }));
  }, name, [...bytes]);
}

async function clickMenu(top, ...path) {
  const bar = await page.$$('#menubar .bar-item');
  for (const b of bar) {
    if ((await b.evaluate((n) => n.textContent)) === top) {
      const box = await b.boundingBox();
      await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
      break;
    }
  }
  for (const [depth, item] of path.entries()) {
    const rows = await page.$$(`.popup:nth-of-type(${depth + 1}) .item`);
    let found = false;
    for (const r of await page.$$('.popup .item')) {
      if ((await r.evaluate((n) => n.querySelector('.text').textContent)) !== item) continue;
      const box = await r.boundingBox();
      if (depth + 1 < path.length) await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
      else await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
      found = true;
      break;
    }
    if (!found) { fail(`menu item ${top} / ${path.join(' / ')} not found (${rows.length})`); return false; }
  }
  await sleep(20);
  await idle();
  return true;
}

function cliPixels(file, options) {
  const out = path.join(work, 'cli.png');
  execFileSync(cli, ['render', file, '-o', out, ...options], { stdio: ['ignore', 'ignore', 'inherit'] });
  return readPng(fs.readFileSync(out));
}

async function compareWithCli(what, file, options) {
  const want = cliPixels(file, options);
  const got = await inPage(() => rorezivi.digest());
  const sha = crypto.createHash('sha256').update(want.data).digest('hex');
  if (got.width === want.width && got.height === want.height && got.sha256 === sha) { ok(`${what}: identical to render ${options.join(' ')}`); return; }
  const shown = await inPage(() => { const p = rorezivi.pixels(); return { width: p.width, height: p.height, data: [...p.data] }; });
  let differ = 0;
  if (shown.width === want.width && shown.height === want.height)
    for (let i = 0; i < want.data.length; i += 4) if (want.data[i] !== shown.data[i] || want.data[i + 1] !== shown.data[i + 1] || want.data[i + 2] !== shown.data[i + 2]) ++differ;
  fail(`${what}: the page shows ${shown.width}x${shown.height}, render ${want.width}x${want.height}; ${differ} pixels differ`);
}

// The cw x ch client area (640x480 unless given) against the part at (vx, vy) of the
// rendering at aw x ah: a zoomed view.
async function compareWithCrop(what, file, aw, ah, vx, vy, cw = 640, ch = 480) {
  const full = cliPixels(file, ['--size', `${aw}x${ah}`]);
  const want = new Uint8Array(cw * ch * 4);
  for (let y = 0; y < ch; ++y) want.set(full.data.subarray(((vy + y) * aw + vx) * 4, ((vy + y) * aw + vx + cw) * 4), y * cw * 4);
  const got = await inPage(() => { const p = rorezivi.pixels(); return { width: p.width, height: p.height, data: [...p.data] }; });
  let differ = got.width === cw && got.height === ch ? 0 : -1;
  if (!differ) for (let i = 0; i < want.length; i += 4) if (want[i] !== got.data[i] || want[i + 1] !== got.data[i + 1] || want[i + 2] !== got.data[i + 2]) ++differ;
  check(differ === 0, `${what}: the part at ${vx},${vy} of the ${aw}x${ah} rendering (${differ} pixels differ)`);
}

// ---- every sample at several sizes and settings, through the page's controls and keys ----
// Each case: the size chosen in the page's size list, then what the person does, and the
// options of rorezivi-cli render that give the same view.
const cases = [
  { name: 'as the program starts', size: 'program', act: async () => {}, options: ['--size', '640x480'] },
  { name: 'Insert, small window', size: '320x240', act: async () => { await page.keyboard.press('Insert'); await idle(); }, options: ['--size', '320x240', '--invers'] },
  { name: 'proportional from the menu, wide window', size: '1920x1080', act: async () => { await clickMenu('Параметры', 'Пропорционально'); }, options: ['--size', '1920x1080', '--propor'] },
  { name: 'F7 width 5 with Enter', size: '800x600', act: async () => {
    await page.keyboard.press('F7'); await idle();
    await page.keyboard.type('5'); await idle();
    await page.keyboard.press('Enter'); await idle();
  }, options: ['--size', '800x600', '--line-width', '5'] },
  { name: 'F11 preset', size: '640x480', act: async () => { await page.keyboard.press('F11'); await idle(); }, options: ['--size', '640x480', '--preset'] },
  { name: 'very thick lines from the menu, inverse', size: '1024x768', act: async () => {
    await clickMenu('Параметры', 'Толщина линий', 'Толстенные');
    await page.keyboard.press('Insert'); await idle();
  }, options: ['--size', '1024x768', '--line-width', '16', '--invers'] },
];

await load();
for (const sample of samples) {
  const bytes = fs.readFileSync(path.join(pageDir, 'examples', sample));
  for (const c of cases) {
    await load();
    await page.select('#size', c.size);
    await idle();
    await inPage((b, n) => rorezivi.open(b, n), [...bytes], sample);
    await c.act();
    const s = await state();
    if (s.caption !== `RoRezivi - ${sample}` || s.modal) fail(`${sample}, ${c.name}: caption '${s.caption}', modal ${s.modal}`);
    await compareWithCli(`${sample}, ${c.name}`, path.join(pageDir, 'examples', sample), c.options);
  }
}

// ---- the menu as the program defines it ----------------------------------------------------
await load();
{
  const s = await state();
  const bar = s.menu.map((m) => m.text);
  check(JSON.stringify(bar) === JSON.stringify(['Файл', 'Параметры', '&?']), `menu bar ${JSON.stringify(bar)}`);
  const labels = await page.$$eval('#menubar .bar-item', (n) => n.map((x) => x.innerHTML));
  check(labels[2] === '<u>?</u>', `the mnemonic of "?" is underlined: ${labels[2]}`);
  const find = (items, id) => items.flatMap((m) => (m.kind === 'popup' ? find(m.items, id) : m.id === id ? [m] : []));
  check(find(s.menu, 307)[0]?.checked === true, 'Тонкие checked at start');
  check(find(s.menu, 315)[0]?.grayed === true, 'Растровый шрифт greyed at start');
  // Alt+? and the arrows reach "Пропорционально" without a pointer.
  await page.keyboard.down('Alt'); await page.keyboard.press('?'); await page.keyboard.up('Alt');
  const opened = await inPage(() => rorezivi.log.filter((e) => e.what === 'popup').pop()?.text);
  check(opened === '&?', `Alt+? opens the "?" popup (${opened})`);
  await page.keyboard.press('ArrowLeft');
  await page.keyboard.press('ArrowDown');
  await page.keyboard.press('Enter');
  await idle();
  check(find((await state()).menu, 312)[0]?.checked === true, 'keyboard only: Параметры / Пропорционально chosen');
}

// ---- F2: the information box ---------------------------------------------------------------
{
  await load();
  await page.keyboard.press('F2'); await idle();
  let box = await inPage(() => rorezivi.log.filter((e) => e.what === 'box').pop());
  check(box && box.caption === 'О файле' && box.icon === 'information' &&
    box.text === '   СВОЙСТВА ЭКРАНА\n\nРазмеры внутренней области окна - 640*480\nAspect ratio - 1*1\n\n   НЕТ ОТКРЫТОГО ФАЙЛА',
  `F2 without a picture: ${JSON.stringify(box)}`);
  await page.keyboard.press('Enter'); await idle();
  check((await state()).modal === null, 'Enter closes the box');
  const sample = 'vga_showcase.zo';
  const size = fs.statSync(path.join(pageDir, 'examples', sample)).size;
  await inPage((b, n) => rorezivi.open(b, n), [...fs.readFileSync(path.join(pageDir, 'examples', sample))], sample);
  await page.keyboard.press('F2'); await idle();
  box = await inPage(() => rorezivi.log.filter((e) => e.what === 'box').pop());
  const shown = await page.$eval('.modal.box .text', (n) => n.textContent);
  check(box.caption === `О файле ${sample}` && shown.includes(`Длина файла - ${size}\n`) &&
    shown.includes('СВОЙСТВА ФАЙЛА') && shown.includes('Количество цветов - '), `F2 with ${sample}: ${JSON.stringify(shown)}`);
  await page.keyboard.press('Escape'); await idle();
  check((await state()).modal === null, 'Escape closes the box');
}

// ---- F7: the pen-width dialog, its live check, Cancel and OK -------------------------------
{
  await load();
  await page.keyboard.press('F7'); await idle();
  const okDisabled = () => page.$eval('.modal.dialog button[data-id="1"]', (b) => b.disabled);
  const edit = () => page.$eval('.modal.dialog input', (i) => i.value);
  const caption = await page.$eval('.modal.dialog .title', (n) => n.textContent);
  check(caption === 'RoRezivi: Ширина пера', `F7 caption ${caption}`);
  const texts = await page.$$eval('.modal.dialog .ctl', (n) => n.map((x) => (x.tagName === 'INPUT' ? x.value : x.textContent)));
  check(JSON.stringify(texts) === JSON.stringify(['1', 'Ok', 'Отмена', 'Ширина пера', 'пикселов']), `F7 controls ${JSON.stringify(texts)}`);
  check(await edit() === '1' && await inPage(() => document.activeElement.tagName) === 'INPUT', 'the edit box holds 1 and has the focus');
  for (const [typed, disabled] of [['0', true], ['201', true], ['-5', true], ['abc', true], ['', true], ['200', false], ['1', false], ['12ab', false]]) {
    await page.$eval('.modal.dialog input', (i) => i.select());
    if (typed) await page.keyboard.type(typed); else await page.keyboard.press('Backspace');
    await idle();
    check(await okDisabled() === disabled, `typing '${typed}' ${disabled ? 'disables' : 'enables'} OK`);
  }
  await page.$eval('.modal.dialog input', (i) => i.select());
  await page.keyboard.type('1234567890123456789012345678');
  await idle();
  check((await edit()).length === 25, `the edit box takes at most 25 characters (${(await edit()).length})`);
  // Tab goes round the controls and stays in the dialog; Escape cancels.
  await page.keyboard.press('Tab');
  const focused = await inPage(() => document.activeElement.textContent);
  check(focused === 'Ok' || focused === 'Отмена', `Tab moves to a button (${focused})`);
  await page.keyboard.press('Escape'); await idle();
  const s = await state();
  const find = (items, id) => items.flatMap((m) => (m.kind === 'popup' ? find(m.items, id) : m.id === id ? [m] : []));
  check(s.modal === null && find(s.menu, 316)[0].checked && !find(s.menu, 307)[0].checked, 'Escape cancels; the mark is on 316');
  // OK by Tab then Enter takes the width typed; Cancel by Tab, Tab then Space leaves it.
  const sample = samples[0], file = path.join(pageDir, 'examples', sample);
  await inPage((b, n) => rorezivi.open(b, n), [...fs.readFileSync(file)], sample);
  for (const [typed, tabs, key, width] of [['3', 1, 'Enter', '3'], ['9', 2, 'Space', '3']]) {
    await page.keyboard.press('F7'); await idle();
    await page.keyboard.type(typed); await idle();
    for (let i = 0; i < tabs; ++i) await page.keyboard.press('Tab');
    const button = await inPage(() => document.activeElement.textContent);
    await page.keyboard.press(key); await idle();
    check((await state()).modal === null, `F7, '${typed}', ${key} on ${button}: the dialog closed`);
    await compareWithCli(`F7, '${typed}', ${key} on ${button}`, file, ['--line-width', width]);
  }
}

// ---- About, from the menu ------------------------------------------------------------------
{
  await load();
  await clickMenu('?', 'О программе...');
  const d = await inPage(() => rorezivi.log.filter((e) => e.what === 'dialog').pop());
  check(d && d.template === 401 && d.caption === 'О программе RoRezivi', `About: ${JSON.stringify(d)}`);
  const icon = await page.$eval('.modal.dialog canvas', (c) => [c.width, c.height]);
  check(icon[0] === 32 && icon[1] === 32, `the About dialog shows the 32 x 32 icon (${icon})`);
  await page.keyboard.press('Escape'); await idle();
  check((await state()).modal === null, 'Escape closes About');
  // Its OK by Tab and Enter, from wherever the focus starts.
  await clickMenu('?', 'О программе...');
  for (let i = 0; i < 4 && (await inPage(() => document.activeElement.textContent)) !== 'OK'; ++i) await page.keyboard.press('Tab');
  check(await inPage(() => document.activeElement.matches('.modal.dialog button')), 'Tab reaches About\'s OK');
  await page.keyboard.press('Enter'); await idle();
  const closed = await inPage(() => rorezivi.log.slice(-3).some((e) => e.what === 'dialogClosed'));
  check((await state()).modal === null && closed, 'Enter on OK closes About');
}

// ---- the open dialog: its filters, the samples, the file chooser, keyboard only ------------
{
  const ctrlO = async (what) => {
    await page.keyboard.down('Control'); await page.keyboard.press('KeyO'); await page.keyboard.up('Control');
    return until(what, async () => (await state()).modal === 'open');
  };
  const lastList = () => inPage(() => rorezivi.log.filter((e) => e.what === 'openList').pop());
  const focused = () => inPage(() => document.activeElement.getAttribute('aria-label') || document.activeElement.textContent);
  const tab = async (n, shift = false) => {
    for (let i = 0; i < n; ++i) {
      if (shift) await page.keyboard.down('Shift');
      await page.keyboard.press('Tab');
      if (shift) await page.keyboard.up('Shift');
    }
  };
  const allNames = [...samples, notZo];
  await load();
  await ctrlO('the open dialog');
  let od = await inPage(() => rorezivi.log.filter((e) => e.what === 'openDialog').pop());
  check(JSON.stringify(od.filters) === JSON.stringify(['Zo files (*.zo)', 'All files (*.*)']) && od.index === 1,
    `Ctrl+O: the filters ${JSON.stringify(od.filters)}, first ${od.index}`);
  let list = await lastList();
  check(JSON.stringify(list.names) === JSON.stringify(samples), `the ZO filter lists the samples and not ${notZo}: ${list.names}`);
  // Tab order: the samples, the file chooser's button, the file types, OK, Cancel.
  check(await focused() === 'Образцы', 'the dialog starts in the samples list');
  await tab(1);
  check(await focused() === 'Файл с компьютера…', `Tab reaches the file chooser's button (${await focused()})`);
  await tab(1);
  const onTypes = await inPage(() => document.activeElement.matches('.modal.open select:not([size])'));
  check(onTypes, 'Tab reaches the file types');
  await page.keyboard.press('ArrowDown'); await idle();
  list = await lastList();
  check(list.index === 2 && JSON.stringify(list.names) === JSON.stringify(allNames), `ArrowDown: "All files" lists ${list.names}`);
  // The browser's chooser gets the file type as a hint: nothing for all files.
  await tab(1, true);
  // Puppeteer turns on catching the chooser as it starts waiting, which may reach the page
  // after the key does: a chooser not caught is dismissed, and the key pressed again.
  const chooserBy = async (key) => {
    for (let i = 0; ; ++i) {
      // Caught at once: the wait may time out while the key is still on its way.
      const opened = page.waitForFileChooser({ timeout: i < 4 ? 2000 : T }).catch((e) => e);
      await page.keyboard.press(key);
      const got = await opened;
      if (!(got instanceof Error)) return got;
      if (i >= 4) throw got;
    }
  };
  let chooser = await chooserBy('Enter');
  let accept = await page.$eval('#file-input', (i) => i.accept);
  check(accept === '' && !chooser.isMultiple(), `"All files": the chooser asks for one file of any type (accept '${accept}')`);
  await chooser.cancel();
  await sleep(50);
  check((await state()).modal === 'open', 'the open dialog stays when the chooser is cancelled');
  await tab(1);
  await page.keyboard.press('ArrowUp'); await idle();
  list = await lastList();
  check(list.index === 1 && JSON.stringify(list.names) === JSON.stringify(samples), `ArrowUp: the ZO filter again (${list.names})`);
  await tab(1, true);
  chooser = await chooserBy('Enter');
  accept = await page.$eval('#file-input', (i) => i.accept);
  check(accept === '.zo', `the ZO filter: the chooser's hint is '${accept}'`);
  const chosen = samples[samples.length - 1];
  await chooser.accept([path.join(pageDir, 'examples', chosen)]);
  await until('the chosen file opened', async () => (await state()).caption === `RoRezivi - ${chosen}`);
  await idle();
  await compareWithCli(`${chosen} from the browser's file chooser`, path.join(pageDir, 'examples', chosen), []);

  await ctrlO('the open dialog again');
  await page.keyboard.press('Escape'); await idle();
  check((await state()).modal === null && (await state()).caption === `RoRezivi - ${chosen}`, 'Escape cancels the open dialog');
  // The second sample, Enter.
  await ctrlO('the open dialog a third time');
  await page.keyboard.press('Home');
  await page.keyboard.press('ArrowDown');
  await page.keyboard.press('Enter');
  await until('the sample opened', async () => (await state()).caption === `RoRezivi - ${samples[1]}`);
  await idle();
  await compareWithCli(`${samples[1]} opened from the open dialog`, path.join(pageDir, 'examples', samples[1]), []);
  // The next dialog starts on that file. "All files" by keys, the first sample, Space on OK.
  await ctrlO('the open dialog a fourth time');
  od = await inPage(() => rorezivi.log.filter((e) => e.what === 'openDialog').pop());
  const selected = await page.$eval('.modal.open select[size]', (s) => s.value);
  check(selected === samples[1] && od.file === samples[1], `the dialog starts on ${selected} (${od.file})`);
  await tab(2);
  await page.keyboard.press('ArrowDown'); await idle();
  await tab(2, true);
  await page.keyboard.press('Home');
  await tab(3);
  check(await focused() === 'OK', `Tab reaches OK (${await focused()})`);
  await page.keyboard.press('Space');
  await until('the first sample opened', async () => (await state()).caption === `RoRezivi - ${samples[0]}`);
  // The second filter is remembered after a choice; Cancel by Tab and Enter.
  await ctrlO('the open dialog a fifth time');
  od = await inPage(() => rorezivi.log.filter((e) => e.what === 'openDialog').pop());
  check(od.index === 2, `after a choice with the second filter the dialog starts with it (${od.index})`);
  await tab(4);
  check(await focused() === 'Отмена', `Tab reaches Cancel (${await focused()})`);
  await page.keyboard.press('Enter'); await idle();
  const done = await inPage(() => rorezivi.log.filter((e) => e.what === 'openDone').pop());
  const s = await state();
  check(s.modal === null && !done.chosen && s.caption === `RoRezivi - ${samples[0]}`, 'Enter on Cancel cancels the open dialog');
  // A file dropped on the open dialog is the one chosen.
  await ctrlO('the open dialog a sixth time');
  await inPage((name, bytes) => {
    const dt = new DataTransfer();
    dt.items.add(new File([new Uint8Array(bytes)], name));
    document.querySelector('.modal.open').dispatchEvent(new DragEvent('drop', { dataTransfer: dt, bubbles: true, cancelable: true }));
  }, samples[2], [...fs.readFileSync(path.join(pageDir, 'examples', samples[2]))]);
  await until('the dropped file opened', async () => (await state()).caption === `RoRezivi - ${samples[2]}`);
  await idle();
  check((await state()).modal === null, `${samples[2]} dropped on the open dialog opens it`);
}

// ---- a damaged file dropped on the window --------------------------------------------------
{
  await load();
  const good = fs.readFileSync(path.join(pageDir, 'examples', samples[0]));
  await inPage((b, n) => rorezivi.open(b, n), [...good], samples[0]);
  const damaged = Buffer.from(good.subarray(0, Math.floor(good.length / 2) | 1));
  await dropFile('broken.zo', damaged);
  await until('the error box', async () => (await state()).modal === 'box');
  const box = await inPage(() => rorezivi.log.filter((e) => e.what === 'box').pop());
  const beeps = await inPage(() => rorezivi.log.filter((e) => e.what === 'beep').map((e) => e.type));
  check(box.caption === 'RoRezivi: Ошибка' && box.icon === 'stop' && box.text === 'Файл\nbroken.zo\nне является верным ZO-файлом',
    `damaged file: ${JSON.stringify(box)}`);
  check(beeps.includes(16), `the error beep came first (${beeps})`);
  await page.keyboard.press('Enter'); await idle();
  const s = await state();
  check(s.modal === null && s.caption === 'RoRezivi', `after the box no picture remains: '${s.caption}'`);
  const plain = await inPage(() => { const d = rorezivi.pixels().data; for (let i = 4; i < d.length; ++i) if (d[i] !== d[i % 4]) return false; return true; });
  check(plain, 'the window is plain grey again');
}

// ---- downloads through the program's writers -----------------------------------------------
{
  await load();
  const sample = samples[samples.length - 1];
  const file = path.join(pageDir, 'examples', sample);
  await inPage((b, n) => rorezivi.open(b, n), [...fs.readFileSync(file)], sample);
  await page.keyboard.press('Insert'); await idle();
  await page.click('#save-png');
  await until('the PNG', async () => (await inPage(() => rorezivi.lastDownload?.type)) === 'image/png');
  const png = Buffer.from(await inPage(() => [...rorezivi.lastDownload.bytes]));
  const out = path.join(work, 'want.png');
  execFileSync(cli, ['render', file, '-o', out, '--invers']);
  check(png.equals(fs.readFileSync(out)), `PNG download: the same bytes as render --invers (${png.length})`);
  await page.click('#save-svg');
  await until('the SVG', async () => (await inPage(() => rorezivi.lastDownload?.type)) === 'image/svg+xml');
  const svg = Buffer.from(await inPage(() => [...rorezivi.lastDownload.bytes]));
  execFileSync(cli, ['render', file, '-o', path.join(work, 'want.svg'), '--invers']);
  check(svg.equals(fs.readFileSync(path.join(work, 'want.svg'))), `SVG download: the same bytes as render --invers (${svg.length})`);
}

// ---- zoom and pan by the mouse and the keys -----------------------------------------------
// In the 640x480 client area each zoomed frame is the part at the view of the rendering at
// the zoomed size, as in the desktop window; Ctrl+0 gives back the normal view.
{
  await load();
  const file = path.join(pageDir, 'examples', 'vga_showcase.zo');
  await inPage((b, n) => rorezivi.open(b, n), [...fs.readFileSync(file)], 'vga_showcase.zo');
  const box = await (await page.$('#canvas')).boundingBox();
  const at = (x, y) => [box.x + x, box.y + y];
  const zoomed = (what, aw, ah, vx, vy) => compareWithCrop(what, file, aw, ah, vx, vy);
  const ctrl = async (act) => { await page.keyboard.down('Control'); await act(); await page.keyboard.up('Control'); await idle(); };
  const drag = async (points, upAt = points[points.length - 1]) => {
    await page.mouse.move(...at(...points[0]));
    await page.mouse.down();
    for (const p of points.slice(1)) { await page.mouse.move(...at(...p)); await idle(); }
    await page.mouse.move(...at(...upAt));
    await page.mouse.up();
    await idle();
  };
  const unchanged = async (what, act) => {
    const before = await inPage(() => rorezivi.paints());
    await act();
    await sleep(50);
    await idle();
    check(await inPage(() => rorezivi.paints()) === before, `${what}: nothing painted`);
  };
  await unchanged('a drag at the normal view', () => drag([[300, 300], [250, 260]]));
  await page.mouse.move(...at(20, 20));
  await unchanged('Ctrl+wheel down at the normal view', () => ctrl(() => page.mouse.wheel({ deltaY: 100 })));
  // Ctrl++ ("=" with Ctrl) about the centre: 800x600, at (800*320/640-320, 600*240/480-240).
  await ctrl(() => page.keyboard.press('Equal'));
  await zoomed('Ctrl+=', 800, 600, 80, 60);
  // Ctrl+wheel up about the pointer at (20, 20): 1000x750, the point under the pointer stays:
  // ((80+20)*1000/800-20, (60+20)*750/600-20). The browser does not zoom the page for it.
  await inPage(() => { window.wheelTaken = []; window.addEventListener('wheel', (e) => window.wheelTaken.push(e.defaultPrevented)); });
  await page.mouse.move(...at(20, 20));
  await ctrl(() => page.mouse.wheel({ deltaY: -100 }));
  await zoomed('Ctrl+wheel up at 20,20', 1000, 750, 105, 80);
  check(JSON.stringify(await inPage(() => window.wheelTaken)) === '[true]', 'Ctrl+wheel is kept from the browser');
  await unchanged('the wheel without Ctrl', () => page.mouse.wheel({ deltaY: -100 }));
  // Dragging with the left button: the picture follows the pointer by (-50, -40).
  await drag([[300, 300], [280, 280], [250, 260]]);
  await zoomed('dragging by -50,-40', 1000, 750, 155, 120);
  await page.keyboard.press('ArrowRight'); await idle();
  await zoomed('Right: an eighth of the client further', 1000, 750, 235, 120);
  // The canvas keeps the pointer: a drag released beyond its right edge moves by the whole
  // 100 pixels, and after the release a move over it pans no more.
  await drag([[600, 400], [660, 400]], [700, 400]);
  await zoomed('a drag released outside the canvas', 1000, 750, 135, 120);
  await unchanged('a move after the release', () => page.mouse.move(...at(300, 300)));
  // Ctrl+- about the centre: ((135+320)*800/1000-320, (120+240)*600/750-240).
  await ctrl(() => page.keyboard.press('Minus'));
  await zoomed('Ctrl+-', 800, 600, 44, 48);
  await ctrl(() => page.keyboard.press('Digit0'));
  await compareWithCli('Ctrl+0: the normal view again', file, ['--size', '640x480']);
}

// ---- a picture named in the address; the size chooser following the page -----------------
{
  const sample = samples[0];
  await load(`?file=examples/${sample}`);
  check((await state()).caption === `RoRezivi - ${sample}`, `?file=examples/${sample} opens it`);
  await compareWithCli(`?file=examples/${sample}`, path.join(pageDir, 'examples', sample), []);
  await load(`?file=examples/${sample}&preset&size=800x600`);
  await compareWithCli('?preset&size=800x600', path.join(pageDir, 'examples', sample), ['--size', '800x600', '--preset']);
  await load(`?file=${encodeURIComponent(`${server.origin}/examples/${samples[1]}`)}`);
  check((await state()).caption === `RoRezivi - ${samples[1]}`, 'a file of the same site by its full address opens it');
  await load('?file=https://example.invalid/x.zo');
  check((await state()).caption === 'RoRezivi', 'a file of another site is not fetched');
  await load('?file=examples/missing.zo');
  const box = await inPage(() => rorezivi.log.filter((e) => e.what === 'box').pop());
  // The box names the file as the person named it, not where the page keeps it.
  check(box && box.text === 'Не могу прочитать файл\nmissing.zo', `a missing file of the site: ${JSON.stringify(box)}`);
  await page.keyboard.press('Enter'); await idle();
  await page.select('#size', 'page');
  await idle();
  const s = await state();
  const room = await inPage(() => [document.getElementById('desk').clientWidth, document.getElementById('desk').clientHeight]);
  check(s.canvas[0] === room[0] - 20 && s.canvas[1] === room[1] - 65, `"по странице" fills the page: ${s.canvas} in ${room}`);
}

const addressed = [];  // what the cases below ask the site for
// ---- odd and malformed addresses: every one opens its file or says why in the error box --
{
  // Files whose names hold what an address must escape.
  const bytes = fs.readFileSync(path.join(pageDir, 'examples', samples[0]));
  for (const n of ['a#b.zo', '100%.zo', 'c++.zo', 'My drawing.zo', 'a%20b.zo', 'что?.zo']) fs.writeFileSync(path.join(site, 'examples', n), bytes);
  //     the query                       the request it makes      the file opened, or the name the box tells of
  const cases = [
    ['?file=examples/a%23b.zo', '/examples/a%23b.zo', 'a#b.zo'],
    ['?file=examples/100%25.zo', '/examples/100%25.zo', '100%.zo'],
    ['?file=examples/c%2B%2B.zo', '/examples/c%2B%2B.zo', 'c++.zo'],
    ['?file=examples/My+drawing.zo', '/examples/My%20drawing.zo', 'My drawing.zo'],
    ['?file=examples/My%20drawing.zo', '/examples/My%20drawing.zo', 'My drawing.zo'],
    ['?file=examples/a%2520b.zo', '/examples/a%2520b.zo', 'a%20b.zo'],
    [`?file=examples/${encodeURIComponent('что?.zo')}`, `/examples/${encodeURIComponent('что?.zo')}`, 'что?.zo'],
    ['?file=x%25', '/x%25', null, 'x%'],
    ['?file=%25', '/%25', null, '%'],
    ['?file=%25E0', '/%25E0', null, '%E0'],
    ['?file=examples/a%23', '/examples/a%23', null, 'a#'],
    ['?file=%E0', '/%EF%BF%BD', null, '\ufffd'],
    ['?file=http://[', null, null, '['],
    [`?file=${encodeURIComponent(`${server.origin}/examples/x%E0.zo`)}`, '/examples/x%E0.zo', null, 'x%E0.zo'],
  ];
  for (const [query, asked, opened, told] of cases) {
    const from = server.requests.length;
    await load(query);  // never settles when the page dies on the address
    const s = await state();
    const files = server.requests.slice(from).filter((r) => !/^\/(index\.html|page\.(js|css)|rorezivi\.(js|wasm)|favicon\.ico|examples\/index\.json|sw\.js|manifest\.webmanifest|icons\/[^/]+)$/.test(r));
    check(files.join(' ') === (asked || ''), `${query} asks for ${asked}: ${files.join(' ')}`);
    if (asked) addressed.push(asked);
    if (opened) {
      check(s.caption === `RoRezivi - ${opened}` && s.modal === null, `${query} opens ${opened}: '${s.caption}', ${s.modal}`);
      continue;
    }
    const box = await inPage(() => rorezivi.log.filter((e) => e.what === 'box').pop());
    // The box names the file by its name alone, not where the page keeps it.
    check(s.modal === 'box' && box && box.text.startsWith('Не могу прочитать файл\n') && !box.text.includes('/files/') &&
      (told === '\ufffd' || box.text === `Не могу прочитать файл\n${told}`), `${query} is told of in the error box: ${JSON.stringify(box)}`);
  }
}

// ---- dropped files keep their names, in every script ---------------------------------------
{
  await load();
  const bytes = [...fs.readFileSync(path.join(pageDir, 'examples', samples[0]))];
  await dropFile(samples[0], bytes);
  await until('the plain name opened', async () => (await state()).caption === `RoRezivi - ${samples[0]}`);
  const want = await inPage(() => rorezivi.digest());
  //     the name                 whether code page 1251 holds it (then the caption shows it)
  const names = [['Рисунок.zo', true], ['Ёлка №1.zo', true], ['«Дом» – эскиз.zo', true], ['café.zo', false],
    ['Εικόνα.zo', false], ['图画.zo', false], ['Рђ.zo', true]];
  const other = [...fs.readFileSync(path.join(pageDir, 'examples', samples[1]))];
  for (const [name, held] of names) {
    // Another picture first, so that what is shown after the drop is the dropped file's.
    await dropFile(samples[1], other);
    await until(`${samples[1]} opened`, async () => (await state()).caption === `RoRezivi - ${samples[1]}`);
    await dropFile(name, bytes);
    await until(`${name} dropped is settled`, async () => { const s = await state(); return s.modal === 'box' || s.caption !== `RoRezivi - ${samples[1]}`; });
    await idle();
    const s = await state();
    const box = s.modal === 'box' ? await inPage(() => rorezivi.log.filter((e) => e.what === 'box').pop()) : null;
    check(!box, `${name} dropped opens: ${JSON.stringify(box)}`);
    if (box) { await page.keyboard.press('Enter'); await idle(); continue; }
    const got = await inPage(() => rorezivi.digest());
    check(got.sha256 === want.sha256, `${name} dropped shows the picture`);
    // 'Рђ' is in code page 1251 but its bytes there are UTF-8 too: the program keeps it in UTF-8.
    if (held && name !== 'Рђ.zo') check(s.caption === `RoRezivi - ${name}`, `${name} in the caption: '${s.caption}'`);
  }
}

// ---- the hourglass while a file loads ------------------------------------------------------
{
  await load();
  // The body's class as it changes, beside what the log says the program asked for.
  await inPage(() => {
    window.waitSeen = [];
    new MutationObserver((records) => {
      for (const r of records) window.waitSeen.push(/(^| )wait( |$)/.test(r.oldValue || ''));
      window.waitSeen.push(document.body.classList.contains('wait'));
    }).observe(document.body, { attributes: true, attributeFilter: ['class'], attributeOldValue: true });
    window.logFrom = rorezivi.log.length;
  });
  const sample = samples[0];
  await inPage((b, n) => rorezivi.open(b, n), [...fs.readFileSync(path.join(pageDir, 'examples', sample))], sample);
  await sleep(20);
  const seen = await inPage(() => ({ log: rorezivi.log.slice(window.logFrom).filter((e) => e.what === 'cursor' || e.what === 'caption')
    .map((e) => (e.what === 'cursor' ? `wait ${e.wait}` : 'caption')), body: window.waitSeen, cursor: getComputedStyle(document.body).cursor }));
  const order = seen.log.join(', ');
  check(seen.log[0] === 'wait true' && seen.log[seen.log.length - 1] === 'wait false' && seen.log.includes('caption'),
    `loading: the hourglass first and the arrow last (${order})`);
  check(seen.body.includes(true) && seen.body[seen.body.length - 1] === false && seen.cursor !== 'wait',
    `the body showed the wait cursor while loading and not after (${seen.body}, now ${seen.cursor})`);
}

// ---- CSS pixels laid out, device pixels painted -----------------------------------------
// A client area of 640x480 CSS pixels at each ratio holds 640r x 480r canvas pixels, the
// program's own, identical to render at that size, and the screen shows them one for one.
async function screenAgainst(what, file, w, h) {
  const shot = readPng(await (await page.$('#canvas')).screenshot({ type: 'png' }));
  const want = cliPixels(file, ['--size', `${w}x${h}`]);
  let differ = shot.width === want.width && shot.height === want.height ? 0 : -1;
  if (!differ) for (let i = 0; i < want.data.length; i += 4) if (shot.data[i] !== want.data[i] || shot.data[i + 1] !== want.data[i + 1] || shot.data[i + 2] !== want.data[i + 2]) ++differ;
  check(differ === 0, `${what}: the screen shows ${shot.width}x${shot.height} pixels identical to render --size ${w}x${h} (${differ} differ)`);
}
const geometry = () => inPage(() => { const c = document.getElementById('canvas'), r = c.getBoundingClientRect();
  return { ratio: devicePixelRatio, store: [c.width, c.height], css: [r.width, r.height], size: [rorezivi.state().width, rorezivi.state().height],
    toolbar: document.getElementById('toolbar').getBoundingClientRect().height, bar: document.querySelector('#menubar .bar-item').getBoundingClientRect().height }; });
{
  const sample = samples[samples.length - 1], file = path.join(pageDir, 'examples', sample);
  for (const ratio of [1, 1.5, 2, 3]) {
    await page.setViewport({ width: 1000, height: 700, deviceScaleFactor: ratio });
    await load();
    await inPage((b, n) => rorezivi.open(b, n), [...fs.readFileSync(file)], sample);
    const g = await geometry(), w = Math.round(640 * ratio), h = Math.round(480 * ratio);
    check(g.ratio === ratio && g.store[0] === w && g.store[1] === h && g.size[0] === w && g.size[1] === h && g.css[0] === 640 && g.css[1] === 480,
      `ratio ${ratio}: 640x480 CSS pixels hold ${g.store} canvas pixels, the program's ${g.size}`);
    await compareWithCli(`ratio ${ratio}`, file, ['--size', `${w}x${h}`]);
    if (Number.isInteger(ratio)) await screenAgainst(`ratio ${ratio}`, file, w, h);
  }
  // The pointer's CSS pixels are two client pixels each: Ctrl+wheel at CSS (10, 10) zooms
  // about client (20, 20), from 1280x960 to 1600x1200 at (20*1600/1280-20, 20*1200/960-20).
  await page.setViewport({ width: 1000, height: 700, deviceScaleFactor: 2 });
  await load();
  await inPage((b, n) => rorezivi.open(b, n), [...fs.readFileSync(file)], sample);
  const box = await (await page.$('#canvas')).boundingBox();
  await page.mouse.move(box.x + 10, box.y + 10);
  await page.keyboard.down('Control'); await page.mouse.wheel({ deltaY: -100 }); await page.keyboard.up('Control');
  await idle();
  await compareWithCrop('ratio 2: Ctrl+wheel at 10,10 CSS pixels', file, 1600, 1200, 5, 5, 1280, 960);
  // The browser's zoom at 200 %: the same window of 2000x1300 device pixels becomes 1000x650
  // CSS pixels at a ratio of 2. The toolbar, the menu bar and the client area keep their
  // CSS sizes (so each is twice as large on the screen) and the picture is painted anew
  // at the device's pixels.
  await page.setViewport({ width: 2000, height: 1300, deviceScaleFactor: 1 });
  await load();
  await inPage((b, n) => rorezivi.open(b, n), [...fs.readFileSync(file)], sample);
  const at100 = await geometry();
  await page.setViewport({ width: 1000, height: 650, deviceScaleFactor: 2 });
  await sleep(100);
  await idle();
  const at200 = await geometry();
  check(at200.toolbar === at100.toolbar && at200.bar === at100.bar && at200.css[0] === 640 && at200.store[0] === 1280 && at200.store[1] === 960,
    `200 % zoom: toolbar ${at100.toolbar} and menu bar ${at100.bar} CSS pixels high as at 100 %, the canvas ${at200.store} for ${at200.css} CSS pixels`);
  await compareWithCli('200 % zoom', file, ['--size', '1280x960']);
  await screenAgainst('200 % zoom', file, 1280, 960);
  // By default the window fills the page: the client area takes the desk less the
  // window's margin and frame, at the device's pixels.
  await page.setViewport({ width: 1000, height: 700, deviceScaleFactor: 2 });
  await load('?size=');
  const room = await inPage(() => { const d = document.getElementById('desk'), w = document.getElementById('window'), c = document.getElementById('client');
    return [d.clientWidth - 16 - (w.offsetWidth - c.offsetWidth), d.clientHeight - 16 - (w.offsetHeight - c.offsetHeight)]; });
  const fit = await geometry();
  check(fit.css[0] === room[0] && fit.css[1] === room[1] && fit.store[0] === 2 * room[0] && fit.store[1] === 2 * room[1],
    `by default the client area fills the page: ${fit.css} CSS pixels (room ${room}) painted at ${fit.store}`);
  await page.setViewport({ width: 2000, height: 1300, deviceScaleFactor: 1 });
}

// ---- a low page: the program starts with the small window ----------------------------------
{
  await page.setViewport({ width: 1000, height: 450 });
  await load('?size=program');
  const s = await state();
  check(s.width === 320 && s.height === 240 && s.canvas[0] === 320 && s.canvas[1] === 240,
    `a page 450 pixels high: the client area starts at ${s.width} x ${s.height}`);
  await page.setViewport({ width: 2000, height: 1300 });
}

// ---- F10 ends the program ------------------------------------------------------------------
{
  await load();
  await page.keyboard.press('F10');
  await until('the end', async () => (await inPage(() => rorezivi.log.some((e) => e.what === 'destroyed'))));
  const s = await state();
  const hidden = await inPage(() => document.getElementById('window').hidden);
  check(!s.shown && hidden, `F10: the window is gone (shown ${s.shown}, hidden ${hidden})`);
  await page.keyboard.press('F2');
  await sleep(100);
  check((await state()).modal === null && !(await state()).waiting, 'after F10 no key reaches a program');
}

// ---- any static host: python3 -m http.server -----------------------------------------------
{
  const py = spawn('python3', ['-u', '-m', 'http.server', '--bind', '127.0.0.1', '--directory', site, '0'],
    { stdio: ['ignore', 'pipe', 'ignore'] });
  const stop = () => { if (py.exitCode === null) py.kill(); };
  process.on('exit', stop);
  try {
    const port = await within(T, 'python3 -m http.server', new Promise((resolve, reject) => {
      let out = '';
      py.stdout.on('data', (d) => { out += d; const m = /port (\d+)/.exec(out); if (m) resolve(+m[1]); });
      py.on('exit', (code) => reject(new Error(`python3 -m http.server ended (${code})`)));
      py.on('error', reject);
    }));
    const origin = `http://127.0.0.1:${port}`;
    allowed.push(origin + '/');
    const sample = samples[1];
    await within(T, 'loading the page from python', page.goto(`${origin}/?file=examples/${sample}&size=640x480`));
    await inPage(() => rorezivi.ready);
    await idle();
    check((await state()).caption === `RoRezivi - ${sample}`, `python3 -m http.server: ?file=examples/${sample} opens it`);
    await compareWithCli(`python3 -m http.server, ${sample}`, path.join(pageDir, 'examples', sample), []);
    await page.keyboard.down('Control'); await page.keyboard.press('KeyO'); await page.keyboard.up('Control');
    await until('the open dialog from python', async () => (await state()).modal === 'open');
    await page.keyboard.press('Home');
    await page.keyboard.press('Enter');
    await until('the first sample from python', async () => (await state()).caption === `RoRezivi - ${samples[0]}`);
    await idle();
    await compareWithCli(`python3 -m http.server, ${samples[0]} from the open dialog`, path.join(pageDir, 'examples', samples[0]), []);
  } catch (e) {
    fail(`python3 -m http.server: ${e.message}`);
  } finally {
    stop();
  }
}

// ---- the user's language: ?lang= and the browser's ------------------------------------------
{
  const bar = async () => (await state()).menu.map((m) => m.text);
  await load('?lang=en');
  check(JSON.stringify(await bar()) === JSON.stringify(['File', 'Options', '&?']), `?lang=en: menu bar ${JSON.stringify(await bar())}`);
  await page.keyboard.press('F2'); await idle();
  const box = await inPage(() => rorezivi.log.filter((e) => e.what === 'box').pop());
  check(box && box.caption === 'About the file' && box.text.startsWith('   SCREEN PROPERTIES\n') &&
    box.text.endsWith('\n   NO FILE OPEN'), `?lang=en: F2 in English: ${JSON.stringify(box)}`);
  await page.keyboard.press('Enter'); await idle();
  const sample = 'vga_showcase.zo';
  await inPage((b, n) => rorezivi.open(b, n), [...fs.readFileSync(path.join(pageDir, 'examples', sample))], sample);
  await idle();
  await compareWithCli(`?lang=en, ${sample}`, path.join(pageDir, 'examples', sample), []);
  await load('?lang=ru');
  check(JSON.stringify(await bar()) === JSON.stringify(['Файл', 'Параметры', '&?']), `?lang=ru: menu bar ${JSON.stringify(await bar())}`);

  // An English browser: English without ?lang=, Russian with ?lang=ru; a browser without a
  // language the page has a catalogue for shows the program's own texts.
  const cases = [
    { languages: ['en-US', 'en'], query: '', want: ['File', 'Options', '&?'] },
    { languages: ['en-GB'], query: '?lang=ru', want: ['Файл', 'Параметры', '&?'] },
    { languages: ['de-DE', 'fr'], query: '', want: ['Файл', 'Параметры', '&?'] },
    { languages: ['de-DE', 'en'], query: '', want: ['File', 'Options', '&?'] },
  ];
  for (const c of cases) {
    const other = await browser.newPage();
    try {
      await speak(other, c.languages);
      await within(T, 'loading the page', other.goto(`${server.origin}/index.html${c.query}`));
      await within(T, 'the page', other.evaluate(() => rorezivi.ready));
      await within(T, 'the page', other.evaluate(() => rorezivi.idle()));
      const got = (await within(T, 'the page', other.evaluate(() => rorezivi.state()))).menu.map((m) => m.text);
      check(JSON.stringify(got) === JSON.stringify(c.want), `a browser in ${c.languages.join(', ')}${c.query}: menu bar ${JSON.stringify(got)}`);
    } finally {
      await other.close();
    }
  }
}

// ---- nothing from elsewhere ----------------------------------------------------------------
const own = new Set(['/index.html', '/page.js', '/page.css', '/rorezivi.js', '/rorezivi.wasm', '/examples/index.json',
  '/examples/missing.zo', '/favicon.ico', '/sw.js', '/manifest.webmanifest', '/icons/rorezivi.svg', '/icons/rorezivi-32.png',
  '/icons/rorezivi-256.png', `/examples/${notZo}`, ...addressed, ...samples.map((s) => `/examples/${s}`)]);
const unknown = [...new Set(server.requests.filter((r) => !own.has(r)))];
check(foreign.length === 0, `no request to another site (${foreign.join(' ')})`);
check(unknown.length === 0, `only the page's own files were asked for (${unknown.join(' ')})`);

await close();
await server.close();
finish();
