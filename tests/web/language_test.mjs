// The page's own texts in the user's language, in headless Chromium: at ?lang=en no Cyrillic
// is left in any text shown or name given (the toolbar, the open dialog and its messages,
// a menu, a box, the end of the program), axe-core finds nothing in English either, and the
// picture is the same pixels in both languages; by default the page is index.html's own
// Russian; the toolbar's choice loads the page in another language; and the page and the
// program choose the same language for the same browser.
//   node language_test.mjs PAGE_DIR RORZIVI_CLI WORK_DIR
import fs from 'node:fs';
import path from 'node:path';
import crypto from 'node:crypto';
import { execFileSync } from 'node:child_process';
import { fileURLToPath } from 'node:url';
import { serve, launch, readPng, within, tally, sleep } from './harness.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const [pageDir, cli, work] = process.argv.slice(2).map((p) => path.resolve(p));
const { ok, fail, check, finish } = tally();
const T = 20000;
const sample = 'vga_showcase.zo';

// The page served from a copy whose samples list names one file the site lacks: the open
// dialog's "not found" message.
const site = path.join(work, 'lang-site');
fs.cpSync(pageDir, site, { recursive: true });
const list = JSON.parse(fs.readFileSync(path.join(site, 'examples', 'index.json'), 'utf8'));
list.push({ name: 'gone.zo', size: 10 });
fs.writeFileSync(path.join(site, 'examples', 'index.json'), JSON.stringify(list));

const server = await serve(site);
const { browser, close } = await launch();

// A tab whose browser speaks the given languages.
async function tab(languages) {
  const p = await browser.newPage();
  await p.evaluateOnNewDocument((l) => { Object.defineProperty(navigator, 'languages', { get: () => l }); }, languages);
  p.on('pageerror', (e) => fail(`error in the page: ${e.message}`));
  await p.setViewport({ width: 1200, height: 900 });
  const inPage = (fn, ...args) => within(T, 'the page', p.evaluate(fn, ...args));
  const t = {
    p, inPage,
    idle: () => inPage(() => rorezivi.idle()),
    state: () => inPage(() => rorezivi.state()),
    async load(query) {
      await within(T, 'loading the page', p.goto(`${server.origin}/index.html${query}`));
      await inPage(() => rorezivi.ready);
      await t.idle();
    },
    async key(key, mods = []) {
      for (const m of mods) await p.keyboard.down(m);
      await p.keyboard.press(key);
      for (const m of [...mods].reverse()) await p.keyboard.up(m);
      await sleep(20);
      await t.idle();
    },
  };
  return t;
}
async function until(what, cond) {
  for (let i = 0; i < 200; ++i) { if (await cond()) return true; await sleep(25); }
  fail(`${what}: did not happen within 5 s`);
  return false;
}

// Every text the page shows and every name it gives: the text of each rendered element,
// the accessible names and descriptions in attributes, the document's title and
// description, each option of a list (shown when it opens); each with the language it is
// marked as being in.
const shownTexts = (t) => t.inPage(() => {
  const found = [];
  const shown = (e) => e.checkVisibility ? e.checkVisibility() : !!e.offsetParent;
  const walk = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
  for (let n = walk.nextNode(); n; n = walk.nextNode()) {
    const e = n.parentElement;
    if (n.data.trim() && !e.closest('noscript, script') && (shown(e) || e.closest('select'))) found.push({ where: e.id || e.className || e.tagName, text: n.data.trim(), lang: e.closest('[lang]').lang });
  }
  for (const e of document.querySelectorAll('[aria-label], [title], [alt], [placeholder]')) {
    if (!shown(e) && e.id !== 'file-input') continue;
    for (const a of ['aria-label', 'title', 'alt', 'placeholder']) {
      if (e.hasAttribute(a)) found.push({ where: `${e.id || e.tagName}@${a}`, text: e.getAttribute(a), lang: e.closest('[lang]').lang });
    }
  }
  const lang = document.documentElement.lang;
  found.push({ where: 'title', text: document.title, lang });
  for (const m of document.querySelectorAll('meta[name=description], meta[property="og:description"]')) {
    found.push({ where: m.getAttribute('name') || m.getAttribute('property'), text: m.content, lang });
  }
  return found;
});
const cyrillic = (texts) => texts.filter((x) => /\p{Script=Cyrillic}/u.test(x.text));
// The one text of the English page in another language, marked as such: the toolbar's
// Russian named in Russian.
const ownNames = [{ where: 'OPTION', text: 'Русский', lang: 'ru' }];

const axeSource = fs.readFileSync(path.join(here, 'node_modules', 'axe-core', 'axe.min.js'), 'utf8');
async function axe(t, what) {
  if (!(await t.inPage(() => typeof window.axe !== 'undefined'))) await t.p.addScriptTag({ content: axeSource });
  const found = await t.inPage(async () => {
    const r = await axe.run(document, { resultTypes: ['violations'] });
    return r.violations.filter((v) => v.impact === 'critical' || v.impact === 'serious')
      .map((v) => `${v.impact} ${v.id}: ${v.nodes.map((n) => n.target.join(' ')).slice(0, 3).join(', ')}`);
  });
  check(found.length === 0, `axe-core, ${what}: no critical or serious violation${found.length ? ' (' + found.join('; ') + ')' : ''}`);
}

// ---- ?lang=en: the page's every text and name in English ------------------------------------
const en = await tab(['ru-RU', 'ru']);
const english = async (what) => {
  const texts = await shownTexts(en);
  const left = cyrillic(texts.filter((x) => x.lang === 'en'));
  check(left.length === 0, `?lang=en, ${what}: no Cyrillic shown${left.length ? ' (' + JSON.stringify(left.slice(0, 6)) + ')' : ''}`);
  const others = texts.filter((x) => x.lang !== 'en');
  check(JSON.stringify(others) === JSON.stringify(ownNames), `?lang=en, ${what}: in another language only ${JSON.stringify(others)}`);
};
{
  await en.load('?lang=en&size=640x480');
  check(await en.inPage(() => document.documentElement.lang) === 'en', '?lang=en: the document is in English');
  const toolbar = await en.inPage(() => ({ menu: document.getElementById('menu-button').getAttribute('aria-label'),
    size: document.getElementById('size-text').textContent, ended: document.getElementById('restart').textContent }));
  check(JSON.stringify(toolbar) === JSON.stringify({ menu: 'Menu', size: 'Window size', ended: 'Start again' }),
    `?lang=en: the toolbar from po/en.po (${JSON.stringify(toolbar)})`);
  await english('idle');
  await axe(en, '?lang=en idle');
  await en.inPage(() => document.getElementById('menu-button').click());
  await en.idle();
  check(await en.inPage(() => !!document.querySelector('.popup')), '?lang=en: the menu button opens a menu');
  await english('a menu open');
  await en.key('Escape'); await en.key('Escape');
  await en.key('F2');
  check((await en.state()).modal === 'box', '?lang=en: F2 shows a box');
  await english('the F2 box');
  await en.key('Enter');

  // The open dialog, then its two messages: nothing chosen, and a sample the site lacks.
  await en.key('KeyO', ['Control']);
  await until('the open dialog', async () => (await en.state()).modal === 'open');
  await english('the open dialog');
  await axe(en, '?lang=en, the open dialog');
  const status = () => en.inPage(() => document.querySelector('.modal.open .status').textContent);
  await en.inPage(() => { document.querySelector('.modal.open select[size]').selectedIndex = -1; });
  await en.inPage(() => rorezivi.openDialog().ok());
  check(await status() === 'Choose a sample or your own file.', `?lang=en: nothing chosen: "${await status()}"`);
  await english('the open dialog, nothing chosen');
  await en.inPage(() => { rorezivi.openDialog().select('gone.zo'); return rorezivi.openDialog().ok(); });
  await until('the not-found message', async () => (await status()).includes('gone.zo'));
  check(await status() === 'gone.zo\nFile not found.', `?lang=en: a sample the site lacks: ${JSON.stringify(await status())}`);
  await english('the open dialog, a file not found');
  await en.key('Escape');

  // F10: the page's own words at the end.
  await en.p.keyboard.press('F10');
  await until('the end', async () => en.inPage(() => !document.getElementById('ended').hidden));
  await english('the program ended');
  await axe(en, '?lang=en, the program ended');
}

// ---- by default: index.html as written, and the same picture in both languages -------------
{
  const ru = await tab(['ru-RU', 'ru']);
  await ru.load('?size=640x480');
  // The page's texts as the source has them: each of the template's texts from index.html
  // is shown or named as it is written.
  const pot = fs.readFileSync(path.join(here, '..', '..', 'po', 'rorezivi.pot'), 'utf8');
  const sources = [...pot.matchAll(/^#: web\/index\.html:\d+\nmsgid "(.*)"$/gm)].map((m) => m[1]);
  const texts = new Set((await shownTexts(ru)).map((x) => x.text.split(/\s+/).join(' ')));
  const missing = sources.filter((s) => !texts.has(s));
  check(sources.length >= 10 && missing.length === 0,
    `by default: index.html's ${sources.length} texts as written${missing.length ? ' (not shown: ' + missing.join(' | ') + ')' : ''}`);
  check(await ru.inPage(() => document.documentElement.lang) === 'ru', 'by default: the document is in Russian');
  await axe(ru, 'by default, idle');

  // The same picture at the same size, in both languages and as rorezivi-cli renders it.
  const bytes = [...fs.readFileSync(path.join(pageDir, 'examples', sample))];
  const shown = [];
  for (const t of [ru, en]) {
    if (t === en) await en.load('?lang=en&size=640x480');
    await t.inPage((b, n) => rorezivi.open(b, n), bytes, sample);
    await t.idle();
    shown.push(await t.inPage(() => rorezivi.digest()));
  }
  const out = path.join(work, 'lang.png');
  execFileSync(cli, ['render', path.join(pageDir, 'examples', sample), '-o', out, '--size', `${shown[0].width}x${shown[0].height}`],
    { stdio: ['ignore', 'ignore', 'inherit'] });
  const want = readPng(fs.readFileSync(out));
  const sha = crypto.createHash('sha256').update(want.data).digest('hex');
  check(shown[0].sha256 === shown[1].sha256 && shown[1].sha256 === sha && shown[1].width === want.width,
    `${sample}: the same pixels in Russian, in English and from render (${shown.map((s) => `${s.width}x${s.height}`).join(', ')})`);
  await ru.p.close();
}
await en.p.close();

// ---- the toolbar's choice: the page anew in the language chosen, the address kept ----------
{
  const t = await tab(['ru-RU', 'ru']);
  await t.load('?size=640x480');
  const choice = () => t.inPage(() => ({ value: document.getElementById('language').value, search: location.search,
    options: [...document.getElementById('language').options].map((o) => [o.value, o.text]),
    menu: document.getElementById('menu-button').getAttribute('aria-label'), bar: rorezivi.state().menu[0].text }));
  let got = await choice();
  check(JSON.stringify(got.options) === JSON.stringify([['', 'язык браузера'], ['en', 'English'], ['ru', 'Русский']]) && got.value === '',
    `the toolbar's languages, each named in itself, the browser's chosen: ${JSON.stringify(got.options)} ${got.value}`);
  const choose = async (value) => {
    await within(T, 'choosing a language', Promise.all([t.p.waitForNavigation(), t.p.select('#language', value)]));
    await t.inPage(() => rorezivi.ready);
    await t.idle();
    return choice();
  };
  got = await choose('en');
  check(got.search === '?size=640x480&lang=en' && got.value === 'en' && got.menu === 'Menu' && got.bar === 'File',
    `English chosen in the toolbar: ${got.search}, page and program in English (${got.menu}, ${got.bar})`);
  got = await choose('');
  check(got.search === '?size=640x480' && got.value === '' && got.menu === 'Меню' && got.bar === 'Файл',
    `the browser's language chosen again: ${got.search}, Russian (${got.menu}, ${got.bar})`);
  await t.p.close();
}

// ---- the page and the program choose alike --------------------------------------------------
{
  const cases = [
    { languages: ['en-US', 'en'], query: '', want: 'en' },
    { languages: ['ru-RU', 'ru'], query: '?lang=en_GB', want: 'en' },
    { languages: ['en-GB'], query: '?lang=ru', want: 'ru' },
    { languages: ['de-DE', 'fr'], query: '', want: 'ru' },
    { languages: ['de-DE', 'en'], query: '', want: 'en' },
    { languages: ['ru', 'en'], query: '', want: 'ru' },
    { languages: ['en'], query: '?lang=de', want: 'en' },
  ];
  const words = { en: { menu: 'Menu', bar: 'File', lang: 'en' }, ru: { menu: 'Меню', bar: 'Файл', lang: 'ru' } };
  for (const c of cases) {
    const t = await tab(c.languages);
    try {
      await t.load(c.query);
      const got = await t.inPage(() => ({ menu: document.getElementById('menu-button').getAttribute('aria-label'),
        bar: rorezivi.state().menu[0].text, lang: document.documentElement.lang }));
      check(JSON.stringify(got) === JSON.stringify(words[c.want]),
        `a browser in ${c.languages.join(', ')}${c.query}: page and program in ${c.want} (${JSON.stringify(got)})`);
    } finally {
      await t.p.close();
    }
  }
}

await close();
await server.close();
finish();
