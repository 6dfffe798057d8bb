// The web page as people reach it, in headless Chromium: by a screen reader and the keyboard
// (axe-core finds no critical or serious fault idle, with a menu open, in each dialog and
// box; the roles, names and states; the menu bar by Tab and arrows, the mnemonics, the
// focus ring), the keys and states around the window (the toolbar's buttons, F10 and
// starting again, the drop highlight, the cursor over a box, a file of another site), in a
// frame of another page (the README's snippet as pasted, &embed following the frame, no
// focus taken), on a phone (390x844 by touch: fitting, pinch, pan, double tap, the menu
// button, dialogs within 360 pixels), and offline and shared (the service worker, the
// manifest and icons, the preview tags, the address following the picture, the downloads'
// names, the page's compressed size).
//   node reach_test.mjs PAGE_DIR RORZIVI_CLI WORK_DIR README
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import crypto from 'node:crypto';
import { execFileSync } from 'node:child_process';
import { fileURLToPath } from 'node:url';
import { serve, launch, readPng, within, tally, sleep } from './harness.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const [pageDir, cli, work, readme] = process.argv.slice(2).map((p) => path.resolve(p));
const samples = fs.readdirSync(path.join(pageDir, 'examples')).filter((n) => n.endsWith('.zo')).sort();
const showcase = 'vga_showcase.zo', showcaseFile = path.join(pageDir, 'examples', showcase);
const { ok, fail, check, finish } = tally();
const T = 20000;

const server = await serve(pageDir);
const { browser, close } = await launch();
const page = await browser.newPage();
// The checks below read the program's own (Russian) texts: the browser speaks Russian, in
// the page and in the frames.
await page.evaluateOnNewDocument(() => { Object.defineProperty(navigator, 'languages', { get: () => ['ru-RU', 'ru'] }); });
const errors = (p) => p.on('pageerror', (e) => fail(`error in the page: ${e.message}`));
errors(page);
const inPage = (fn, ...args) => within(T, 'the page', page.evaluate(fn, ...args));
const idle = () => inPage(() => rorezivi.idle());
const state = () => inPage(() => rorezivi.state());
async function until(what, cond) {
  for (let i = 0; i < 200; ++i) { if (await cond()) return true; await sleep(25); }
  fail(`${what}: did not happen within 5 s`);
  return false;
}
async function load(query = '') {
  await within(T, 'loading the page', page.goto(`${server.origin}/index.html${query}`));
  await inPage(() => rorezivi.ready);
  await idle();
}
const open = (name) => inPage((b, n) => rorezivi.open(b, n), [...fs.readFileSync(path.join(pageDir, 'examples', name))], name);
const press = async (key, mods = []) => {
  for (const m of mods) await page.keyboard.down(m);
  await page.keyboard.press(key);
  for (const m of mods.reverse()) await page.keyboard.up(m);
};
function cliPixels(file, size) {
  const out = path.join(work, 'reach.png');
  execFileSync(cli, ['render', file, '-o', out, '--size', size], { stdio: ['ignore', 'ignore', 'inherit'] });
  return readPng(fs.readFileSync(out));
}
const sha = (data) => crypto.createHash('sha256').update(data).digest('hex');
const digest = () => inPage(() => rorezivi.digest());

// ---- a screen reader and the keyboard ------------------------------------------------------
const axeSource = fs.readFileSync(path.join(here, 'node_modules', 'axe-core', 'axe.min.js'), 'utf8');
async function axe(what) {
  if (!(await inPage(() => typeof window.axe !== 'undefined'))) await page.addScriptTag({ content: axeSource });
  const found = await inPage(async () => {
    const r = await axe.run(document, { resultTypes: ['violations'] });
    return r.violations.filter((v) => v.impact === 'critical' || v.impact === 'serious')
      .map((v) => `${v.impact} ${v.id}: ${v.nodes.map((n) => n.target.join(' ')).slice(0, 3).join(', ')}`);
  });
  check(found.length === 0, `axe-core, ${what}: no critical or serious violation${found.length ? ' (' + found.join('; ') + ')' : ''}`);
}
const focused = () => inPage(() => { const a = document.activeElement;
  return { id: a.id, role: a.getAttribute('role'), text: a.textContent, tag: a.tagName }; });

await page.setViewport({ width: 1200, height: 900 });
{
  await load(`?file=examples/${showcase}`);
  await axe('idle with a picture');
  const img = await inPage(() => { const c = document.getElementById('canvas'); return { role: c.getAttribute('role'), name: c.getAttribute('aria-label') }; });
  check(img.role === 'img' && img.name === `RoRezivi - ${showcase}: «Витрина RoRezivi»`, `the canvas is an image named by caption and picture: ${JSON.stringify(img)}`);
  const marks = await inPage(() => ['main', 'header'].map((t) => document.querySelectorAll(t).length));
  check(marks[0] === 1 && marks[1] === 1, `landmarks: main ${marks[0]}, header ${marks[1]}`);

  // Shift+Tab from the window reaches the menu bar; the arrows go along it; Enter opens.
  check((await focused()).id === 'canvas', 'the window has the focus at start');
  await press('Tab', ['Shift']);
  let f = await focused();
  check(f.role === 'menuitem' && f.text === 'Файл', `Shift+Tab from the window: the menu bar's "Файл" (${JSON.stringify(f)})`);
  const tabStops = await inPage(() => [...document.querySelectorAll('#menubar [role=menuitem]')].map((b) => b.tabIndex));
  check(JSON.stringify(tabStops) === '[0,-1,-1]', `one tab stop in the menu bar (${tabStops})`);
  await press('ArrowRight');
  f = await focused();
  check(f.text === 'Параметры', `ArrowRight: ${f.text}`);
  const ring = await inPage(() => getComputedStyle(document.activeElement).outlineStyle);
  check(ring !== 'none', `the focused bar item shows a focus ring (${ring})`);
  await press('Enter');
  f = await focused();
  check(f.role === 'menuitem' && f.text.startsWith('Толщина линий'), `Enter opens "Параметры", the focus on its first item (${JSON.stringify(f)})`);
  const states = await inPage(() => ({
    bar: document.querySelector('#menubar [aria-expanded=true]')?.textContent,
    menu: document.querySelector('.popup[role=menu]')?.getAttribute('aria-labelledby'),
    items: [...document.querySelectorAll('.popup [role^=menuitem]')].map((r) => [r.getAttribute('role'), r.getAttribute('aria-checked'), r.getAttribute('aria-disabled'), r.querySelector('.text').textContent]),
  }));
  check(states.bar === 'Параметры' && states.menu === 'bar-1', `the open popup is labelled by its bar item (${states.bar}, ${states.menu})`);
  const want = [['menuitem', null, null, 'Толщина линий'], ['menuitemcheckbox', 'false', null, 'Пропорционально'],
    ['menuitemcheckbox', 'false', null, 'Инверсия'], ['menuitemcheckbox', 'false', 'true', 'Растровый шрифт']];
  check(JSON.stringify(states.items) === JSON.stringify(want), `roles and states of the items: ${JSON.stringify(states.items)}`);
  await press('ArrowRight');
  const sub = await inPage(() => [...document.querySelectorAll('.popup')[1].querySelectorAll('[role^=menuitem]')].map((r) => `${r.getAttribute('role')}:${r.getAttribute('aria-checked')}`));
  check(sub.join(' ') === 'menuitemcheckbox:true menuitemcheckbox:false menuitemcheckbox:false menuitemcheckbox:false menuitem:null',
    `the sub-menu: Тонкие checked, Конкретно... a command (${sub.join(' ')})`);
  await axe('with a menu and its sub-menu open');
  await press('Escape');
  await press('Escape');
  f = await focused();
  check(f.text === 'Параметры' && !(await inPage(() => document.querySelector('.popup'))), `Escape twice: the popups closed, the focus on the bar (${f.text})`);
  await press('Escape');
  check((await focused()).id === 'canvas', 'Escape on the bar: back to the window');
  // Tab from the window's client area leaves the window to the page; the ring shows there.
  await press('Tab', ['Shift']);
  await press('Tab');
  const clientRing = await inPage(() => getComputedStyle(document.getElementById('client')).outlineStyle);
  check((await focused()).id === 'canvas' && clientRing === 'solid', `Tab back to the window: a ring around the client area (${clientRing})`);

  // Mnemonics for every top menu, by the key's place too (Alt+A is Ф in the Russian layout).
  const underlined = await inPage(() => [...document.querySelectorAll('#menubar .bar-item')].map((b) => b.querySelector('u')?.textContent));
  check(JSON.stringify(underlined) === JSON.stringify(['Ф', 'П', '?']), `each top menu has a mnemonic: ${underlined}`);
  for (const [code, menu] of [['KeyA', 'Файл'], ['KeyG', 'Параметры']]) {
    await press(code, ['Alt']);
    const opened = await inPage(() => rorezivi.log.filter((e) => e.what === 'popup').pop()?.text);
    check(opened === menu && (await focused()).role?.startsWith('menuitem'), `Alt+${code.slice(3)} opens ${opened}`);
    await press('Escape'); await press('Escape');
  }

  // Each dialog and box: a name, a role, the field labelled, and no violation.
  await press('F7'); await idle();
  const f7 = await inPage(() => { const d = document.querySelector('.modal.dialog'), i = d.querySelector('input');
    const name = (ids) => (ids || '').split(' ').map((id) => document.getElementById(id)?.textContent).join(' ');
    return { role: d.getAttribute('role'), title: name(d.getAttribute('aria-labelledby')), label: name(i.getAttribute('aria-labelledby')), unit: name(i.getAttribute('aria-describedby')) }; });
  check(f7.role === 'dialog' && f7.title === 'RoRezivi: Ширина пера' && f7.label === 'Ширина пера' && f7.unit === 'пикселов',
    `F7: a dialog named by its caption, the field labelled "Ширина пера" and described "пикселов" (${JSON.stringify(f7)})`);
  const snap = await page.accessibility.snapshot({ root: await page.$('.modal.dialog input') });
  check(snap?.name === 'Ширина пера', `the browser names the field "${snap?.name}"`);
  await axe('the F7 dialog');
  await press('Escape'); await idle();
  await press('F2'); await idle();
  const box = await inPage(() => { const d = document.querySelector('.modal.box');
    return { role: d.getAttribute('role'), title: document.getElementById(d.getAttribute('aria-labelledby')).textContent, text: document.getElementById(d.getAttribute('aria-describedby')).textContent }; });
  check(box.role === 'alertdialog' && box.title === `О файле ${showcase}` && box.text.includes('СВОЙСТВА ФАЙЛА'), `F2: an alert dialog with its name and text (${box.role}, ${box.title})`);
  await axe('the F2 box');
  await press('Enter'); await idle();
  await page.keyboard.down('Alt'); await page.keyboard.press('?'); await page.keyboard.up('Alt');
  await press('Enter'); await idle();
  check((await state()).modal === 'dialog', 'Alt+? and Enter open About');
  await axe('the About dialog');
  await press('Escape'); await idle();
  await press('KeyO', ['Control']);
  await until('the open dialog', async () => (await state()).modal === 'open');
  await axe('the open dialog');
  await press('Escape'); await idle();
}

// ---- keys and states -----------------------------------------------------------------------
{
  await load(`?file=examples/${showcase}`);
  // A click on PNG downloads it, and leaves the keys to the window: Space is no second one.
  await page.click('#save-png');
  await until('the PNG', async () => (await inPage(() => rorezivi.log.filter((e) => e.what === 'download').length)) === 1);
  check((await focused()).id === 'canvas', 'after a click on PNG the window keeps the focus');
  await press('Space'); await sleep(100); await idle();
  check((await inPage(() => rorezivi.log.filter((e) => e.what === 'download').length)) === 1, 'Space after the click downloads nothing');
  const dl = await inPage(() => rorezivi.lastDownload.name);
  check(dl === 'vga_showcase.png', `the download is named after the picture (${dl})`);
  await page.click('#save-svg');
  await until('the SVG', async () => (await inPage(() => rorezivi.lastDownload?.type)) === 'image/svg+xml');
  check((await inPage(() => rorezivi.lastDownload.name)) === 'vga_showcase.svg', 'the SVG is named after the picture');

  // The drop highlight lies over the picture: yellow at the client area's edge on the screen.
  const edge = async () => {
    const shot = readPng(await (await page.$('#client')).screenshot({ type: 'png' }));
    let yellow = 0;
    for (let x = 0; x < shot.width; ++x) { const o = (1 * shot.width + x) * 4; if (shot.data[o] === 255 && shot.data[o + 1] === 255 && shot.data[o + 2] === 0) ++yellow; }
    return yellow / shot.width;
  };
  await page.mouse.move(0, 0);
  await inPage(() => document.getElementById('canvas').blur());
  const before = await edge();
  await inPage(() => document.getElementById('client').dispatchEvent(new DragEvent('dragover', { bubbles: true, cancelable: true, dataTransfer: new DataTransfer() })));
  const during = await edge();
  check(before < 0.05 && during > 0.4, `dragging a file over the window: a dashed yellow edge over the picture (${before.toFixed(2)} then ${during.toFixed(2)} of the edge row)`);
  await inPage(() => document.getElementById('client').dispatchEvent(new DragEvent('dragleave', { bubbles: true })));

  // A damaged file: the box comes while the hourglass is up; its OK keeps the arrow.
  const good = fs.readFileSync(showcaseFile);
  await inPage(() => { window.boxCursor = null; new MutationObserver(() => {
    const ok = document.querySelector('.modal.box button.default');
    if (ok && !window.boxCursor) window.boxCursor = { wait: document.body.classList.contains('wait'), ok: getComputedStyle(ok).cursor, window: getComputedStyle(document.getElementById('client')).cursor };
  }).observe(document.getElementById('modals'), { childList: true, subtree: true }); });
  await inPage((b) => rorezivi.open(b, 'broken.zo'), [...good.subarray(0, Math.floor(good.length / 2) | 1)]);
  await until('the error box', async () => (await state()).modal === 'box');
  const cur = await inPage(() => window.boxCursor);
  check(cur && cur.wait && cur.window === 'wait' && cur.ok !== 'wait', `the error box came with the hourglass on the window (${JSON.stringify(cur)}), its OK shows ${cur?.ok}`);
  await axe('an error box');
  await press('Enter'); await idle();

  // F10 ends the program; the page offers to start it again, and it runs again.
  await press('F10');
  await until('the end', async () => inPage(() => !document.getElementById('ended').hidden));
  check((await focused()).id === 'restart', 'F10: "Запустить снова" has the focus');
  await axe('after F10');
  await press('Enter');
  await inPage(() => rorezivi.ready);
  await idle();
  const s = await state();
  check(s.shown && s.caption === 'RoRezivi' && (await inPage(() => document.getElementById('ended').hidden)), `started again: ${s.caption}, shown ${s.shown}`);
  await press('F2'); await idle();
  check((await state()).modal === 'box', 'the program started again answers F2');
  await press('Enter'); await idle();

  // A file of another site is refused and told of in the error box; nothing is fetched.
  const asked = [];
  page.on('request', (r) => asked.push(r.url()));
  await load('?file=https://example.invalid/x.zo');
  const refused = await inPage(() => rorezivi.log.filter((e) => e.what === 'box').pop());
  check((await state()).modal === 'box' && refused?.text === 'Не могу прочитать файл\nx.zo',
    `another site's file: the error box tells of it (${JSON.stringify(refused?.text)})`);
  check(!asked.some((u) => new URL(u).hostname === 'example.invalid'), 'another site\'s file is not fetched');
  await axe('the box for another site\'s file');
  await press('Enter');
  check((await state()).modal === null && (await focused()).id === 'canvas', 'Enter closes it; the window has the focus');
  page.removeAllListeners('request');
}

// ---- embedded in another page: the README's snippet as pasted -----------------------------
{
  const snippet = /```html\n(<iframe[\s\S]*?<\/iframe>)\n```/.exec(fs.readFileSync(readme, 'utf8'))?.[1];
  check(!!snippet, `the README has an <iframe> snippet (${snippet?.replace(/\s+/g, ' ')})`);
  const src = /src="([^"]+)"/.exec(snippet || '')[1];
  const host = path.join(work, 'host');
  fs.rmSync(host, { recursive: true, force: true });
  fs.cpSync(pageDir, path.join(host, 'rorezivi'), { recursive: true });
  fs.mkdirSync(path.join(host, 'pictures'));
  // Whatever file the snippet names under pictures/, one of the samples stands there.
  const pictured = decodeURIComponent(/file=\.\.\/pictures\/([^&"]+)/.exec(src)[1]);
  fs.copyFileSync(showcaseFile, path.join(host, 'pictures', pictured));
  fs.writeFileSync(path.join(host, 'index.html'), `<!doctype html><html lang="en"><head><meta charset="utf-8"><title>Host</title></head>
<body><h1>A page with a picture</h1><input id="search" aria-label="search">\n${snippet}\n</body></html>`);
  const hostServer = await serve(host);
  await page.setViewport({ width: 1200, height: 900 });
  await within(T, 'the host page', page.goto(`${hostServer.origin}/index.html`));
  const frameOf = () => page.frames().find((f) => f.url().includes('/rorezivi/'));
  await until('the frame', async () => !!frameOf());
  const frame = frameOf();
  const inFrame = (fn, ...args) => within(T, 'the frame', frame.evaluate(fn, ...args));
  await inFrame(() => rorezivi.ready);
  await inFrame(() => rorezivi.idle());
  const box = await (await page.$('iframe')).boundingBox();
  check(box.width > 300 && box.height > 150, `the snippet's frame is ${box.width}x${box.height}, not 300x150`);
  const fs0 = await inFrame(() => ({ s: rorezivi.state(), toolbar: getComputedStyle(document.getElementById('toolbar')).display,
    room: [innerWidth, innerHeight], win: document.getElementById('window').getBoundingClientRect().toJSON(), focus: document.activeElement.tagName }));
  check(fs0.s.caption === `RoRezivi - ${pictured}` && fs0.toolbar === 'none', `the frame shows ${fs0.s.caption} without the toolbar (${fs0.toolbar})`);
  check(fs0.win.left === 0 && fs0.win.top === 0 && fs0.win.width === fs0.room[0] && fs0.win.height === fs0.room[1],
    `the window fills the frame: ${fs0.win.width}x${fs0.win.height} in ${fs0.room}`);
  const parentFocus = await inPage(() => document.activeElement.tagName);
  check(parentFocus === 'BODY' && fs0.focus === 'BODY', `on load the frame takes no focus (host ${parentFocus}, frame ${fs0.focus})`);
  const want = cliPixels(showcaseFile, `${fs0.s.width}x${fs0.s.height}`);
  const got = await inFrame(() => rorezivi.digest());
  check(got.sha256 === sha(want.data), `the frame's picture is render --size ${fs0.s.width}x${fs0.s.height}`);
  // The frame made larger: the window follows it.
  await inPage(() => { const f = document.querySelector('iframe'); f.style.width = '900px'; f.style.height = '500px'; });
  await sleep(100);
  await inFrame(() => rorezivi.idle());
  const fs1 = await inFrame(() => ({ s: rorezivi.state(), win: document.getElementById('window').getBoundingClientRect().toJSON() }));
  check(fs1.win.width === 900 && fs1.win.height === 500 && fs1.s.width === fs0.s.width + 900 - fs0.room[0] && fs1.s.height === fs0.s.height + 500 - fs0.room[1],
    `the frame made 900x500: the window follows (${fs1.win.width}x${fs1.win.height}, client ${fs1.s.width}x${fs1.s.height})`);
  const want1 = cliPixels(showcaseFile, `${fs1.s.width}x${fs1.s.height}`);
  check((await inFrame(() => rorezivi.digest())).sha256 === sha(want1.data), `after the resize the picture is render --size ${fs1.s.width}x${fs1.s.height}`);
  // A click gives it the focus and its keys.
  const cbox = await (await frame.$('#canvas')).boundingBox();
  await page.mouse.click(cbox.x + 20, cbox.y + 20);
  await press('F2');
  await inFrame(() => rorezivi.idle());
  check((await inFrame(() => rorezivi.state())).modal === 'box', 'after a click in the frame F2 opens the box there');
  await hostServer.close();
}

// ---- a phone: 390x844, touch ---------------------------------------------------------------
{
  await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
  await load(`?file=examples/${showcase}`);
  const g = await inPage(() => ({ s: rorezivi.state(), css: document.getElementById('canvas').getBoundingClientRect().toJSON(),
    menu: document.getElementById('menu-button').getBoundingClientRect().toJSON(), scroll: document.documentElement.scrollWidth }));
  check(g.css.width === 370 && g.s.width === 1110 && g.css.right <= 390 && g.scroll <= 390,
    `the picture fills the phone's width: ${g.css.width}x${g.css.height} CSS pixels, ${g.s.width}x${g.s.height} painted, page ${g.scroll} wide`);
  check(g.menu.width >= 24 && g.menu.right <= 390 && g.menu.top >= 0, 'the menu button is on the screen');
  await page.screenshot({ path: path.join(work, 'phone.png') });
  const normal = await digest();
  const cdp = await page.createCDPSession();
  const touch = (type, points) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points.map(([x, y], id) => ({ x, y, id })) });
  const cx = Math.round(g.css.left + 150), cy = Math.round(g.css.top + 200);
  // Two fingers 100 pixels apart spread to 130 about (cx, cy): one zoom step, as Ctrl+wheel
  // there.
  const pinchTo = async (from, to, steps = 6) => {
    await touch('touchStart', [[cx - from / 2, cy], [cx + from / 2, cy]]);
    for (let i = 1; i <= steps; ++i) { const d = from + (to - from) * i / steps; await touch('touchMove', [[cx - d / 2, cy], [cx + d / 2, cy]]); }
    await touch('touchEnd', []);
    await sleep(50); await idle();
  };
  await pinchTo(100, 130);
  const pinched = await digest();
  await load(`?file=examples/${showcase}`);
  await page.mouse.move(cx, cy);
  await page.keyboard.down('Control'); await page.mouse.wheel({ deltaY: -100 }); await page.keyboard.up('Control');
  await idle();
  const wheeled = await digest();
  check(pinched.sha256 !== normal.sha256 && pinched.sha256 === wheeled.sha256, 'a pinch outwards zooms one step about its centre, as Ctrl+wheel there');
  // One finger drags the zoomed picture as the mouse does.
  const drag = async (dx, dy) => {
    await touch('touchStart', [[cx, cy]]);
    for (let i = 1; i <= 4; ++i) await touch('touchMove', [[cx + dx * i / 4, cy + dy * i / 4]]);
    await touch('touchEnd', []);
    await sleep(50); await idle();
  };
  await drag(-40, -30);
  const panned = await digest();
  await load(`?file=examples/${showcase}`);
  await page.mouse.move(cx, cy);
  await page.keyboard.down('Control'); await page.mouse.wheel({ deltaY: -100 }); await page.keyboard.up('Control');
  await idle();
  await page.mouse.move(cx, cy); await page.mouse.down();
  for (let i = 1; i <= 4; ++i) { await page.mouse.move(cx - 40 * i / 4, cy - 30 * i / 4); }
  await page.mouse.up(); await idle();
  const mouseDragged = await digest();
  check(panned.sha256 !== wheeled.sha256 && panned.sha256 === mouseDragged.sha256, 'one finger pans the zoomed picture as a drag of the mouse');
  // Out and in again by pinching, as the wheel up and down again; then a double tap gives
  // back the normal view.
  await load(`?file=examples/${showcase}`);
  await pinchTo(100, 160);
  const twice = await digest();
  await pinchTo(130, 100);
  const outAndIn = await digest();
  await load(`?file=examples/${showcase}`);
  await page.mouse.move(cx, cy);
  await page.keyboard.down('Control');
  for (const dy of [-100, -100, 100]) { await page.mouse.wheel({ deltaY: dy }); await idle(); }
  await page.keyboard.up('Control');
  await idle();
  const wheelOutAndIn = await digest();
  check(twice.sha256 !== outAndIn.sha256 && outAndIn.sha256 === wheelOutAndIn.sha256, 'a pinch to 1.6 is two steps and one inwards a step back, as the wheel');
  for (let i = 0; i < 2; ++i) { await touch('touchStart', [[cx, cy]]); await touch('touchEnd', []); await sleep(60); }
  await idle();
  const back = await digest();
  const want = cliPixels(showcaseFile, `${back.width}x${back.height}`);
  check(back.sha256 === normal.sha256 && back.sha256 === sha(want.data), 'a double tap gives back the normal view (render at the size)');
  // The menu button opens the menus; a tap on an item chooses it.
  await page.tap('#menu-button');
  const opened = await inPage(() => ({ bar: document.querySelector('#menubar [aria-expanded=true]')?.textContent, popup: !!document.querySelector('.popup') }));
  check(opened.popup && opened.bar === 'Файл', `the menu button opens "${opened.bar}"`);
  await page.tap('#menubar .bar-item:nth-child(2)');
  const items = await page.$$('.popup .item');
  const rowsText = await Promise.all(items.map((r) => r.evaluate((n) => n.querySelector('.text').textContent)));
  const inv = items[rowsText.indexOf('Инверсия')];
  await inv.tap();
  await idle();
  const find = (list, text) => list.flatMap((m) => (m.kind === 'popup' ? find(m.items, text) : (m.text || '').startsWith(text) ? [m] : []));
  check(find((await state()).menu, 'Инверсия')[0]?.checked === true, 'a tap on Параметры / Инверсия checks it');
  await cdp.detach();

  // Every dialog and box within a 360-pixel screen.
  await page.setViewport({ width: 360, height: 640, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
  await load(`?file=examples/${showcase}`);
  const fits = async (what, open) => {
    await open();
    await until(what, async () => (await state()).modal !== null);
    const r = await inPage(() => { const m = [...document.querySelectorAll('#modals .modal')].pop().getBoundingClientRect();
      return { left: m.left, right: m.right, top: m.top, bottom: m.bottom, width: m.width }; });
    check(r.left >= 0 && r.right <= 360 && r.top >= 0 && r.bottom <= 640, `${what} fits 360x640: ${Math.round(r.left)}..${Math.round(r.right)} x ${Math.round(r.top)}..${Math.round(r.bottom)}`);
    await page.screenshot({ path: path.join(work, `narrow-${what.replace(/\W+/g, '-')}.png`) });
    await press('Escape'); await idle();
  };
  await fits('the F7 dialog', () => press('F7'));
  await fits('the F2 box', () => press('F2'));
  await fits('the About dialog', async () => { await page.keyboard.down('Alt'); await page.keyboard.press('?'); await page.keyboard.up('Alt'); await press('Enter'); });
  await fits('the open dialog', () => press('KeyO', ['Control']));
  await fits('an error box', () => inPage((b) => { rorezivi.open(b, 'broken.zo'); }, [1, 2, 3]));
}

// ---- offline and shared --------------------------------------------------------------------
{
  await page.setViewport({ width: 1200, height: 900 });
  // A copy of the page on a server of its own, which then stops.
  const copy = path.join(work, 'offline');
  fs.rmSync(copy, { recursive: true, force: true });
  fs.cpSync(pageDir, copy, { recursive: true });
  const own = await serve(copy);
  const statuses = [];
  const watch = (r) => statuses.push([r.status(), new URL(r.url()).pathname]);
  page.on('response', watch);
  await within(T, 'the copy', page.goto(`${own.origin}/index.html?file=examples/${samples[0]}`));
  await inPage(() => rorezivi.ready);
  await idle();
  page.off('response', watch);
  const bad = statuses.filter(([s]) => s >= 400);
  check(bad.length === 0, `every file the page asks for is there (${bad.map((b) => b.join(' ')).join(', ')})`);
  const head = await inPage(() => ({
    description: document.querySelector('meta[name=description]')?.content,
    theme: document.querySelector('meta[name=theme-color]')?.content,
    og: ['og:title', 'og:description', 'og:image'].map((p) => document.querySelector(`meta[property="${p}"]`)?.content),
    icons: [...document.querySelectorAll('link[rel~=icon], link[rel=apple-touch-icon]')].map((l) => l.href),
    manifest: document.querySelector('link[rel=manifest]')?.href,
  }));
  check(head.description?.length > 20 && /^#[0-9a-f]{6}$/i.test(head.theme || '') && head.og.every(Boolean),
    `description, theme colour and preview tags: ${JSON.stringify(head)}`);
  const icons = [];
  for (const u of [...head.icons, new URL(head.og[2], own.origin + '/').href]) {
    const r = await fetch(u);
    icons.push(`${new URL(u).pathname} ${r.status} ${r.headers.get('content-type')}`);
    if (!r.ok) fail(`icon ${u}: ${r.status}`);
  }
  ok(`icons: ${icons.join(', ')}`);
  const manifest = await (await fetch(head.manifest)).json();
  const sizes = [];
  for (const icon of manifest.icons) {
    const bytes = Buffer.from(await (await fetch(new URL(icon.src, head.manifest))).arrayBuffer());
    if (icon.type === 'image/png') { const p = readPng(bytes); sizes.push(`${p.width}x${p.height}`); if (`${p.width}x${p.height}` !== icon.sizes) fail(`manifest icon ${icon.src} is ${p.width}x${p.height}, says ${icon.sizes}`); }
    else sizes.push(icon.sizes);
  }
  check(manifest.name === 'RoRezivi' && manifest.start_url && sizes.includes('256x256') && sizes.includes('any'), `the manifest: ${manifest.name}, icons ${sizes}`);
  // The service worker keeps the page, the module and the samples.
  await inPage(() => navigator.serviceWorker.ready);
  await until('the worker controls the page', () => inPage(() => !!navigator.serviceWorker.controller));
  const cached = await inPage(async () => {
    const names = [];
    for (const key of await caches.keys()) for (const r of await (await caches.open(key)).keys()) names.push(new URL(r.url).pathname);
    return names;
  });
  const needed = ['/index.html', '/page.js', '/rorezivi.js', '/rorezivi.wasm', '/examples/index.json', ...samples.map((s) => `/examples/${s}`)];
  const missing = needed.filter((n) => !cached.includes(n));
  check(missing.length === 0, `the worker's cache holds the page, the module and the samples (missing: ${missing})`);
  await own.close();
  own.requests.length = 0;
  await within(T, 'the page without its server', page.goto(`${own.origin}/index.html?file=examples/${samples[1]}`));
  await inPage(() => rorezivi.ready);
  await idle();
  check((await state()).caption === `RoRezivi - ${samples[1]}`, `with the server gone the page starts and shows ${samples[1]}`);
  // The address follows the picture opened from the samples, and leaves a person's file out.
  await press('KeyO', ['Control']);
  await until('the open dialog', async () => (await state()).modal === 'open');
  await press('Home'); await press('Enter');
  await until('the first sample', async () => (await state()).caption === `RoRezivi - ${samples[0]}`);
  const addr = await inPage(() => location.search);
  check(addr === `?file=examples/${samples[0]}`, `the address follows the sample opened: ${addr}`);
  await open(samples[2]);
  const addr2 = await inPage(() => location.search);
  check(addr2 === '', `a file of the person's own leaves the address without a file (${addr2})`);
}

// ---- the page's size -----------------------------------------------------------------------
{
  const files = ['index.html', 'page.js', 'page.css', 'rorezivi.js', 'rorezivi.wasm', 'sw.js', 'manifest.webmanifest',
    'icons/rorezivi.svg', 'icons/rorezivi-32.png', 'icons/rorezivi-256.png'];
  const total = files.reduce((n, f) => n + zlib.gzipSync(fs.readFileSync(path.join(pageDir, f)), { level: 9 }).length, 0);
  check(total < 400 * 1024, `the page's files compressed: ${(total / 1024).toFixed(1)} KB (under 400 KB)`);
}

await close();
await server.close();
finish();
