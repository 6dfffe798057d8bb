// The page's side of the web back end: shows the program's window, menu, dialogs and boxes,
// and keeps what the person does in a queue that the program takes from when it waits for
// input. Nothing of the program runs inside these handlers. window.rorezivi is the small
// interface that the tests and the benchmark use (docs/web.md).
'use strict';
(() => {
  // The kinds of queued actions, as src/platform/backends/web/web_backend.cpp numbers them.
  const KIND = { key: 1, menu: 2, resize: 3, expose: 4, dialogText: 5, dialogButton: 6,
    dialogKey: 7, dialogClose: 8, boxClosed: 9, openChosen: 10, openCancelled: 11, drop: 12,
    export: 13, close: 14, wheel: 15, button: 16, move: 17 };
  const VK_RETURN = 0x0D, VK_ESCAPE = 0x1B;
  const KEY_SHIFT = 1, KEY_CTRL = 2, KEY_ALT = 4;
  const MB_ICONHAND = 0x10;
  const $ = (id) => document.getElementById(id);
  const el = (tag, cls, text) => {
    const e = document.createElement(tag);
    if (cls) e.className = cls;
    if (text !== undefined) e.textContent = text;
    return e;
  };

  const log = [];  // what the page showed, for the tests: {what, ...}
  const queue = [];
  let wake = null, current = null, idleWaiters = [], paints = 0, presentWaiters = [];
  const presentTimes = [];  // performance.now() of the latest presents
  function push(kind, numbers, text, files) {
    queue.push({ kind, numbers, text: text || '', files: files || [] });
    if (wake) { const w = wake; wake = null; w(); }
  }

  // ---- the main window ---------------------------------------------------------------------
  const win = { hwnd: 0, width: 0, height: 0, menu: [], shown: false, askedW: 0, askedH: 0 };
  const canvas = $('canvas');
  const ctx = canvas.getContext('2d', { alpha: false, willReadFrequently: true });
  const dpr = () => window.devicePixelRatio || 1;
  const params = new URLSearchParams(location.search);
  // &embed: the window alone, filling the page (a frame of another page).
  const embedded = params.has('embed');
  const framed = (() => { try { return window.self !== window.top; } catch (e) { return true; } })();
  // In a frame the page moves the focus only once the person has given it the focus.
  const mayFocus = () => !framed || document.hasFocus();

  // ---- the page's own texts in the user's language -----------------------------------------
  // The languages asked for, first first: the address's ?lang=, then the browser's ("en-US"
  // as "en_US"). The program is given the same list (speakTheUsersLanguage).
  const wanted = [params.get('lang'), ...(navigator.languages || [navigator.language])]
    .filter((l) => l && /^[A-Za-z]{2,3}([-_][A-Za-z0-9]{2,8})*$/.test(l))
    .map((l) => l.replace(/-/g, '_'));
  // The translations of the page's own texts, by catalogue (po/LL.po) and Russian source
  // text; scripts/build-web fills it in from the catalogues.
  const TEXTS = {};
  // The first language wanted that has a catalogue, by its full name or its language alone,
  // as the program chooses its own (src/platform/catalogue.cpp); none: the Russian source.
  const pageLanguage = (() => {
    for (const w of wanted) {
      for (const name of [w, w.split('_')[0]]) if (Object.hasOwn(TEXTS, name)) return name;
    }
    return '';
  })();
  const texts = TEXTS[pageLanguage] || {};
  const translation = (source) => (Object.hasOwn(texts, source) ? texts[source] : '');
  const tr = (source) => translation(source) || source;
  // index.html's texts, names and descriptions, looked up as scripts/make-pot takes them:
  // blanks squeezed, a text without a translation left as it is.
  (function translatePage() {
    if (!pageLanguage) return;
    document.documentElement.lang = pageLanguage.replace('_', '-');
    const lookUp = (text) => translation(text.trim().split(/\s+/).join(' '));
    const walk = document.createTreeWalker(document.documentElement, NodeFilter.SHOW_TEXT);
    for (let n = walk.nextNode(); n; n = walk.nextNode()) {
      const t = !n.parentElement.closest('noscript, script, style') && lookUp(n.data);
      if (t) n.data = n.data.replace(/^(\s*)[^]*?(\s*)$/, (all, before, after) => before + t + after);
    }
    for (const e of document.querySelectorAll('[title], [aria-label], [alt], [placeholder], meta[content]')) {
      for (const a of ['title', 'aria-label', 'alt', 'placeholder', 'content']) {
        const t = e.hasAttribute(a) && lookUp(e.getAttribute(a));
        if (t) e.setAttribute(a, t);
      }
    }
  })();

  // The window is laid out in CSS pixels, as the rest of the page, and so follows the
  // browser's zoom; the client area is painted at the device's own pixels. The program
  // works in device pixels: a client area of W x H CSS pixels is W*dpr x H*dpr to it.
  // cssW x cssH: the client area's size in CSS pixels as the size choice gives it.
  let cssW = 0, cssH = 0;
  function setClientSize(w, h) {
    cssW = w; cssH = h;
    $('client').style.width = w + 'px';
    $('client').style.height = h + 'px';
    $('window').style.width = w + 'px';
  }

  // The program's client area, in device pixels.
  function requestSize(w, h) {
    w = Math.max(1, Math.min(8192, Math.floor(w)));
    h = Math.max(1, Math.min(8192, Math.floor(h)));
    if (!win.hwnd || (w === win.width && h === win.height)) return;
    win.width = w; win.height = h;
    push(KIND.resize, [win.hwnd, w, h]);
  }
  // The canvas's size in device pixels, from the browser where it tells it (exact at any
  // ratio and zoom), else from the ratio.
  new ResizeObserver((entries) => {
    const e = entries[entries.length - 1];
    const d = e.devicePixelContentBoxSize && e.devicePixelContentBoxSize[0];
    const w = e.contentRect.width * dpr(), h = e.contentRect.height * dpr();
    // A browser that emulates a ratio may give CSS pixels here: then the ratio decides.
    const exact = d && Math.abs(d.inlineSize - w) <= 1 && Math.abs(d.blockSize - h) <= 1;
    if (win.shown) requestSize(exact ? d.inlineSize : Math.round(w), exact ? d.blockSize : Math.round(h));
  }).observe(canvas, { box: 'device-pixel-content-box' });
  // The ratio changes with the browser's zoom and between screens: the same CSS size is
  // then other device pixels.
  (function watchRatio() {
    matchMedia(`(resolution: ${dpr()}dppx)`).addEventListener('change', () => {
      if (win.shown) requestSize(Math.round(cssW * dpr()), Math.round(cssH * dpr()));
      watchRatio();
    }, { once: true });
  })();

  // The room the page leaves the client area, in CSS pixels: the desk less the window's
  // margin and frame.
  function pageRoom() {
    const desk = $('desk'), w = $('window'), c = $('client');
    const margin = embedded ? 0 : 8;
    const frameW = w.hidden ? 4 : w.offsetWidth - c.offsetWidth;
    const frameH = w.hidden ? 49 : w.offsetHeight - c.offsetHeight;
    return [Math.max(1, desk.clientWidth - 2 * margin - frameW),
      Math.max(1, desk.clientHeight - 2 * margin - frameH)];
  }

  function applySizeChoice() {
    const v = embedded ? 'page' : $('size').value;
    if (v === 'program') setClientSize(win.askedW, win.askedH);
    else if (v === 'page') setClientSize(...pageRoom());
    else { const m = /^(\d+)x(\d+)$/.exec(v); if (m) setClientSize(+m[1], +m[2]); }
    // At once, so the program has the size before it next waits; the observer above
    // corrects it where the browser snaps the canvas to other device pixels.
    if (win.shown) requestSize(Math.round(cssW * dpr()), Math.round(cssH * dpr()));
  }
  $('size').addEventListener('change', () => { applySizeChoice(); canvas.focus(); });
  new ResizeObserver(() => { if (embedded || $('size').value === 'page') applySizeChoice(); }).observe($('desk'));

  function drawIcon(target, icon) {
    if (!icon) return;
    target.width = icon.width; target.height = icon.height;
    const c = target.getContext('2d');
    const img = c.createImageData(icon.width, icon.height);
    icon.rgb.forEach((v, i) => {
      img.data[i * 4] = v >> 16; img.data[i * 4 + 1] = (v >> 8) & 255;
      img.data[i * 4 + 2] = v & 255; img.data[i * 4 + 3] = 255;
    });
    c.putImageData(img, 0, 0);
  }

  // The toolbar's choice of language: the browser's, or one of the catalogues' languages,
  // each named in itself. Another choice loads the page anew with it as ?lang= (the rest
  // of the address kept), so that the program starts in it.
  (function languageChoice() {
    const choice = $('language');
    const named = (code) => {
      try {
        const name = new Intl.DisplayNames([code.replace('_', '-')], { type: 'language' }).of(code.replace('_', '-'));
        return name.charAt(0).toLocaleUpperCase(code.replace('_', '-')) + name.slice(1);
      } catch (e) { return code; }
    };
    for (const code of Object.keys(TEXTS).sort()) {
      const o = new Option(named(code), code);
      o.lang = code.replace('_', '-');
      choice.append(o);
    }
    const asked = (params.get('lang') || '').replace(/-/g, '_');
    choice.value = [asked, asked.split('_')[0]].find((n) => n && Object.hasOwn(TEXTS, n)) || '';
    choice.addEventListener('change', () => {
      const q = new URLSearchParams(location.search);
      if (choice.value) q.set('lang', choice.value); else q.delete('lang');
      const search = q.toString().replace(/%2F/gi, '/').replace(/=(&|$)/g, '$1');
      location.assign(location.pathname + (search ? '?' + search : '') + location.hash);
    });
  })();

  // ---- the menu bar and its popups ---------------------------------------------------------
  // The bar is a menu bar for assistive technology too: its items take the focus in turn
  // (Tab reaches the one that had it last, the arrows move along), and an open popup's
  // active item holds the focus. Every top menu has a mnemonic: the program's "&" where it
  // gives one, else the first letter of its name that no other top menu uses.
  let openBar = -1, popup = null, barFocus = 0, focusBack = null;

  function mnemonic(text) {  // [html-free parts, mnemonic letter]
    const at = text.indexOf('&');
    if (at < 0 || at + 1 >= text.length) return { before: text, letter: '', after: '', key: '' };
    return { before: text.slice(0, at), letter: text[at + 1], after: text.slice(at + 2),
      key: text[at + 1].toLowerCase() };
  }
  function labelInto(node, text) {
    const m = mnemonic(text);
    node.append(m.before);
    if (m.letter) node.append(el('u', '', m.letter));
    node.append(m.after);
  }
  // The top menus' texts, each with a mnemonic.
  function withMnemonics(texts) {
    const taken = new Set(texts.map((t) => mnemonic(t).key).filter(Boolean));
    return texts.map((t) => {
      if (mnemonic(t).key) return t;
      const chars = [...t];
      const at = chars.findIndex((c) => /\p{L}/u.test(c) && !taken.has(c.toLowerCase()));
      if (at < 0) return t;
      taken.add(chars[at].toLowerCase());
      return chars.slice(0, at).join('') + '&' + chars.slice(at).join('');
    });
  }
  // The letter that a key gives in the Russian layout, by its place: Alt and the place of a
  // Cyrillic mnemonic open that menu whatever layout is chosen.
  const RUSSIAN = { KeyQ: 'й', KeyW: 'ц', KeyE: 'у', KeyR: 'к', KeyT: 'е', KeyY: 'н', KeyU: 'г',
    KeyI: 'ш', KeyO: 'щ', KeyP: 'з', BracketLeft: 'х', BracketRight: 'ъ', KeyA: 'ф', KeyS: 'ы',
    KeyD: 'в', KeyF: 'а', KeyG: 'п', KeyH: 'р', KeyJ: 'о', KeyK: 'л', KeyL: 'д', Semicolon: 'ж',
    Quote: 'э', KeyZ: 'я', KeyX: 'ч', KeyC: 'с', KeyV: 'м', KeyB: 'и', KeyN: 'т', KeyM: 'ь',
    Comma: 'б', Period: 'ю', Backquote: 'ё' };
  const keyMatches = (e, key) => key && (e.key.toLowerCase() === key || RUSSIAN[e.code] === key);

  const barItems = () => [...$('menubar').children];
  const topIndex = () => win.menu.map((x, i) => (x.kind === 'popup' || x.kind === 'item' ? i : -1)).filter((i) => i >= 0);
  let barTexts = [];

  function buildBar() {
    const bar = $('menubar');
    bar.replaceChildren();
    const tops = topIndex();
    barTexts = withMnemonics(tops.map((i) => win.menu[i].text));
    barFocus = Math.min(barFocus, Math.max(0, tops.length - 1));
    tops.forEach((i, n) => {
      const m = win.menu[i];
      const b = el('div', 'bar-item');
      b.id = 'bar-' + i;
      b.setAttribute('role', 'menuitem');
      b.tabIndex = n === barFocus ? 0 : -1;
      if (m.kind === 'popup') { b.setAttribute('aria-haspopup', 'menu'); b.setAttribute('aria-expanded', 'false'); }
      if (m.grayed) b.setAttribute('aria-disabled', 'true');
      const key = mnemonic(barTexts[n]).key;
      if (key) b.setAttribute('aria-keyshortcuts', 'Alt+' + key.toUpperCase());
      labelInto(b, barTexts[n]);
      b.addEventListener('mousedown', (e) => {
        e.preventDefault();
        if (openBar === i) closePopup(); else openPopup(i, false);
      });
      // Hovering moves along an open bar; a finger's tap is a press alone.
      b.addEventListener('pointerenter', (e) => { if (e.pointerType === 'mouse' && openBar >= 0 && openBar !== i) openPopup(i, false); });
      bar.append(b);
      b.dataset.index = i;
    });
    if (openBar >= 0) {
      // The menu changed while open: shown again at the same place in the bar.
      const at = openBar;
      openPopup(at, false);
    }
  }

  // The bar's item n takes the focus and the one place in the tab order.
  function focusBar(n) {
    const items = barItems();
    if (!items.length) return;
    barFocus = (n + items.length) % items.length;
    items.forEach((b, k) => { b.tabIndex = k === barFocus ? 0 : -1; });
    items[barFocus].focus();
  }

  function selectable(items) {
    return items.map((it, i) => (it.kind === 'item' && !it.grayed && !it.disabled) ||
      it.kind === 'popup' ? i : -1).filter((i) => i >= 0);
  }

  // The open popups: the bar's popup first, then any popup opened from an item of it.
  const levels = [];  // {items, node, active}

  function openPopup(i, byKey) {
    const from = document.activeElement;
    const back = focusBack || (from && !$('menubar').contains(from) && !levels.some((l) => l.node.contains(from)) ? from : canvas);
    closePopup(false);
    const m = win.menu[i];
    if (!m) return;
    if (m.kind === 'item') { choose(m); return; }
    focusBack = back;
    openBar = i;
    const barItem = $('bar-' + i);
    barItem.classList.add('open');
    barItem.setAttribute('aria-expanded', 'true');
    barFocus = barItems().indexOf(barItem);
    barItems().forEach((b, k) => { b.tabIndex = k === barFocus ? 0 : -1; });
    const r = barItem.getBoundingClientRect();
    addLevel(m.items, r.left, r.bottom, byKey, barItem);
    log.push({ what: 'popup', text: m.text });
  }

  // A command that opens a window (its text ends in "...") is a plain item; every other
  // item may carry the program's check mark, so it is a check item with its state.
  const isCommand = (it) => /(\.\.\.|…)\s*(\t|$)/.test(it.text);

  function addLevel(items, x, y, byKey, opener) {
    const node = el('div', 'popup');
    node.setAttribute('role', 'menu');
    node.setAttribute('aria-labelledby', opener.id);
    node.id = opener.id + '-menu';
    opener.setAttribute('aria-controls', node.id);
    const level = { items, node, active: -1 };
    const depth = levels.length;
    items.forEach((it, k) => {
      if (it.kind === 'separator') { const sep = el('div', 'sep'); sep.setAttribute('role', 'separator'); node.append(sep); return; }
      const row = el('div', 'item');
      row.id = node.id + '-' + k;
      row.tabIndex = -1;
      if (it.kind === 'popup') {
        row.setAttribute('role', 'menuitem');
        row.setAttribute('aria-haspopup', 'menu');
        row.setAttribute('aria-expanded', 'false');
      } else if (isCommand(it)) {
        row.setAttribute('role', 'menuitem');
      } else {
        row.setAttribute('role', 'menuitemcheckbox');
        row.setAttribute('aria-checked', it.checked ? 'true' : 'false');
      }
      row.dataset.k = k;
      if (it.grayed || it.disabled) { row.classList.add('grayed'); row.setAttribute('aria-disabled', 'true'); }
      const parts = it.text.split('\t');
      const check = el('span', 'check', it.checked ? '✓' : '');
      check.setAttribute('aria-hidden', 'true');
      row.append(check);
      const left = el('span', 'text');
      labelInto(left, parts[0].replace(/ +$/, ''));
      const short = el('span', 'short', it.kind === 'popup' ? '▸' : parts[1] || '');
      if (it.kind === 'popup') short.setAttribute('aria-hidden', 'true');
      else if (parts[1]) row.setAttribute('aria-keyshortcuts', parts[1].trim());
      row.append(left, short);
      row.addEventListener('mouseup', () => enter(depth, k));
      row.addEventListener('mouseenter', () => { setActive(depth, k); if (it.kind === 'popup') enter(depth, k); else closeAfter(depth); });
      node.append(row);
    });
    $('popups').append(node);
    // Within the page, also on a narrow one.
    node.style.left = Math.max(0, Math.min(x, document.documentElement.clientWidth - node.offsetWidth)) + 'px';
    node.style.top = y + 'px';
    levels.push(level);
    popup = levels[0].node;
    const sel = selectable(items);
    setActive(depth, byKey && sel.length ? sel[0] : -1);
  }

  function closeAfter(depth) {
    while (levels.length > depth + 1) {
      const l = levels.pop();
      const opener = document.querySelector(`[aria-controls="${l.node.id}"]`);
      if (opener) opener.setAttribute('aria-expanded', 'false');
      l.node.remove();
    }
    const l = levels[depth];
    if (l && l.active >= 0) l.node.querySelector(`[data-k="${l.active}"]`).focus({ preventScroll: true });
  }

  // An item chosen at that level: a popup opens beside it, an enabled item is chosen.
  function enter(depth, k) {
    const it = levels[depth] && levels[depth].items[k];
    if (!it || it.grayed || it.disabled) return;
    if (it.kind === 'popup') {
      if (levels.length > depth + 1 && levels[depth + 1].items === it.items) return;
      closeAfter(depth);
      const rowNode = levels[depth].node.querySelector(`[data-k="${k}"]`);
      rowNode.setAttribute('aria-expanded', 'true');
      const row = rowNode.getBoundingClientRect();
      addLevel(it.items, row.right - 4, row.top, true, rowNode);
      return;
    }
    choose(it);
  }

  function setActive(depth, k) {
    const level = levels[depth];
    if (!level) return;
    level.active = k;
    for (const row of level.node.querySelectorAll('.item')) {
      row.classList.toggle('active', +row.dataset.k === k);
      if (+row.dataset.k === k) row.focus({ preventScroll: true });
    }
  }

  // Closes the popups; the focus goes back to the bar (toBar) or where it was before.
  function closePopup(toBar) {
    const hadFocus = levels.some((l) => l.node.contains(document.activeElement));
    while (levels.length) levels.pop().node.remove();
    popup = null;
    for (const b of barItems()) { b.classList.remove('open'); if (b.hasAttribute('aria-haspopup')) b.setAttribute('aria-expanded', 'false'); }
    openBar = -1;
    if (toBar === true) focusBar(barFocus);
    else if (toBar === false) { /* another popup opens */ }
    else if (hadFocus || !document.activeElement || document.activeElement === document.body) {
      (focusBack && focusBack.isConnected ? focusBack : canvas).focus({ preventScroll: true });
    }
    if (toBar !== false) focusBack = null;
  }

  function choose(item) {
    closePopup();
    if (item.kind === 'item') push(KIND.menu, [win.hwnd, item.id]);
  }

  function popupKey(e) {
    const depth = levels.length - 1, level = levels[depth];
    const sel = selectable(level.items);
    const at = sel.indexOf(level.active);
    const tops = topIndex();
    const ti = tops.indexOf(openBar);
    const current = level.items[level.active];
    switch (e.key) {
      case 'ArrowDown': if (sel.length) setActive(depth, sel[(at + 1) % sel.length]); break;
      case 'ArrowUp': if (sel.length) setActive(depth, sel[(at - 1 + sel.length) % sel.length]); break;
      case 'ArrowRight':
        if (current && current.kind === 'popup') enter(depth, level.active);
        else openPopup(tops[(ti + 1) % tops.length], true);
        break;
      case 'ArrowLeft':
        if (depth > 0) closeAfter(depth - 1);
        else openPopup(tops[(ti - 1 + tops.length) % tops.length], true);
        break;
      case 'Home': if (sel.length) setActive(depth, sel[0]); break;
      case 'End': if (sel.length) setActive(depth, sel[sel.length - 1]); break;
      case 'Enter': case ' ': if (level.active >= 0) enter(depth, level.active); break;
      case 'Escape': if (depth > 0) closeAfter(depth - 1); else closePopup(true); break;
      case 'Tab': closePopup(); return false;
      case 'Alt': closePopup(); break;
      default: {
        const hit = level.items.findIndex((it) => it.kind !== 'separator' && !it.grayed && !it.disabled &&
          keyMatches(e, mnemonic(it.text).key));
        if (hit >= 0) enter(depth, hit);
        else return false;
      }
    }
    return true;
  }

  // Keys on a bar item with no popup open: the arrows along the bar, Down, Enter and Space
  // open, Escape goes back to the window.
  function barKey(e) {
    const n = barItems().indexOf(document.activeElement), tops = topIndex();
    switch (e.key) {
      case 'ArrowRight': focusBar(n + 1); break;
      case 'ArrowLeft': focusBar(n - 1); break;
      case 'Home': focusBar(0); break;
      case 'End': focusBar(tops.length - 1); break;
      case 'ArrowDown': case 'ArrowUp': case 'Enter': case ' ': openPopup(tops[n], true); break;
      case 'Escape': canvas.focus(); break;
      default: return false;
    }
    return true;
  }
  document.addEventListener('mousedown', (e) => {
    if (levels.length && !levels.some((l) => l.node.contains(e.target)) && !$('menubar').contains(e.target)) closePopup();
  });

  // ---- keys of the main window -------------------------------------------------------------
  function virtualKey(e) {
    const c = e.code || '';
    let m;
    if ((m = /^Key([A-Z])$/.exec(c))) return m[1].charCodeAt(0);
    if ((m = /^Digit([0-9])$/.exec(c))) return m[1].charCodeAt(0);
    if ((m = /^Numpad([0-9])$/.exec(c))) return 0x60 + +m[1];
    // By the key's place, as the program's zoom keys are: "=" (with Shift "+") and "-".
    const placed = { Equal: 0xBB, Minus: 0xBD, NumpadAdd: 0x6B, NumpadSubtract: 0x6D };
    if (placed[c]) return placed[c];
    if ((m = /^F([0-9]+)$/.exec(e.key)) && +m[1] >= 1 && +m[1] <= 24) return 0x6F + +m[1];
    const named = { ' ': 0x20, Backspace: 0x08, Tab: 0x09, Enter: VK_RETURN, Escape: VK_ESCAPE,
      Shift: 0x10, Control: 0x11, Alt: 0x12, PageUp: 0x21, PageDown: 0x22, End: 0x23,
      Home: 0x24, ArrowLeft: 0x25, ArrowUp: 0x26, ArrowRight: 0x27, ArrowDown: 0x28,
      Insert: 0x2D, Delete: 0x2E };
    return named[e.key] || 0;
  }
  const modifiers = (e) => (e.shiftKey ? KEY_SHIFT : 0) | (e.ctrlKey ? KEY_CTRL : 0) | (e.altKey ? KEY_ALT : 0);

  document.addEventListener('keydown', (e) => {
    if (modalStack.length) { modalKey(e); return; }
    if (!win.shown) return;
    if (popup) { if (popupKey(e)) e.preventDefault(); return; }
    if ($('menubar').contains(e.target) && barKey(e)) { e.preventDefault(); return; }
    if (e.target && (e.target.tagName === 'SELECT' || e.target.tagName === 'BUTTON') &&
        (e.key === 'Enter' || e.key === ' ' || e.key.startsWith('Arrow'))) return;
    if (e.altKey && !e.ctrlKey) {
      // Alt and a top menu's mnemonic letter open that menu.
      const n = barTexts.findIndex((t) => keyMatches(e, mnemonic(t).key));
      if (n >= 0) { openPopup(topIndex()[n], true); e.preventDefault(); return; }
    }
    const vk = virtualKey(e);
    if (!vk) return;
    push(KIND.key, [win.hwnd, vk, modifiers(e)]);
    // The browser's own meaning of the program's keys (F7, F10, F11, Ctrl+O, ...) is left out.
    if (vk >= 0x70 || vk === 0x2D || e.ctrlKey || vk === VK_RETURN || vk === VK_ESCAPE) e.preventDefault();
  });

  // ---- the mouse in the client area -------------------------------------------------------
  // The wheel anywhere over the canvas and the left button pressed, dragged and released, at
  // client pixels; the program decides what they do. The canvas holds the pointer while the
  // button is down, so a drag that leaves it still moves and ends in the program.
  function clientPoint(e) {
    const r = canvas.getBoundingClientRect();
    return [Math.floor((e.clientX - r.left) * canvas.width / (r.width || 1)),
      Math.floor((e.clientY - r.top) * canvas.height / (r.height || 1))];
  }
  const WHEEL_DELTA = 120;
  // The turn in the services' units: WHEEL_DELTA a notch, positive away from the person. A
  // browser gives pixels (about 100 a notch), lines (3 a notch) or pages.
  const wheelDelta = (e) => Math.round(-e.deltaY * (e.deltaMode === 1 ? WHEEL_DELTA / 3 :
    e.deltaMode === 2 ? WHEEL_DELTA : WHEEL_DELTA / 100));
  let pressed = null;  // the pointer holding the left button, while it is down
  canvas.addEventListener('wheel', (e) => {
    if (!win.shown || modalStack.length) return;
    // Ctrl+wheel is the program's zoom, not the browser's.
    if (e.ctrlKey) e.preventDefault();
    const delta = wheelDelta(e) || (e.deltaY < 0 ? 1 : e.deltaY > 0 ? -1 : 0);
    if (delta) push(KIND.wheel, [win.hwnd, ...clientPoint(e), delta, modifiers(e)]);
  }, { passive: false });
  canvas.addEventListener('pointerdown', (e) => {
    if (e.pointerType === 'touch') { touchDown(e); return; }
    if (e.button !== 0 || pressed !== null || !win.shown || modalStack.length || popup) return;
    e.preventDefault();
    canvas.focus();
    canvas.setPointerCapture(e.pointerId);
    pressed = e.pointerId;
    push(KIND.button, [win.hwnd, ...clientPoint(e), 1, modifiers(e)]);
  });
  canvas.addEventListener('pointermove', (e) => {
    if (touches.has(e.pointerId)) touchMove(e);
    else if (e.pointerId === pressed) push(KIND.move, [win.hwnd, ...clientPoint(e), 1, modifiers(e)]);
  });
  const release = (e) => {
    if (touches.has(e.pointerId)) { touchUp(e); return; }
    if (e.pointerId !== pressed) return;
    pressed = null;
    if (canvas.hasPointerCapture(e.pointerId)) canvas.releasePointerCapture(e.pointerId);
    push(KIND.button, [win.hwnd, ...clientPoint(e), 0, modifiers(e)]);
  };
  canvas.addEventListener('pointerup', (e) => { if (e.button === 0 || touches.has(e.pointerId)) release(e); });

  // Touch: one finger drags as the left button does (it pans a zoomed picture); two fingers
  // pinch, and every step of 1.25 in their distance is a notch of Ctrl+wheel at the centre
  // where they began, the zoom steps of the wheel; a double tap is Ctrl+0, the normal view.
  const ZOOM_STEP = 1.25, TAP_MS = 300, TAP_MOVE = 10, DOUBLE_TAP_MS = 400, DOUBLE_TAP_NEAR = 30;
  const touches = new Map();  // pointer id -> {x, y, x0, y0, t0, moved}
  let pinch = null, lastTap = null;
  const centre = () => {
    const [a, b] = [...touches.values()];
    return { clientX: (a.x + b.x) / 2, clientY: (a.y + b.y) / 2, d: Math.hypot(a.x - b.x, a.y - b.y) };
  };
  function touchDown(e) {
    if (!win.shown || modalStack.length || popup || touches.size >= 2) return;
    e.preventDefault();
    touches.set(e.pointerId, { x: e.clientX, y: e.clientY, x0: e.clientX, y0: e.clientY, t0: performance.now(), moved: false });
    if (touches.size === 1) {
      pressed = e.pointerId;
      push(KIND.button, [win.hwnd, ...clientPoint(e), 1, 0]);
    } else {
      // A second finger: the drag ends where the first finger is, the pinch begins.
      const [first] = touches.keys();
      const f = touches.get(first);
      if (pressed === first) { pressed = null; push(KIND.button, [win.hwnd, ...clientPoint({ clientX: f.x, clientY: f.y }), 0, 0]); }
      // The zoom goes about the centre where the pinch began: the fingers' events come one
      // by one, and between them the centre is where neither finger is.
      const c = centre();
      pinch = { base: Math.max(1, c.d), at: clientPoint(c) };
      for (const t of touches.values()) t.moved = true;
    }
  }
  function touchMove(e) {
    const t = touches.get(e.pointerId);
    t.x = e.clientX; t.y = e.clientY;
    if (Math.hypot(t.x - t.x0, t.y - t.y0) > TAP_MOVE) t.moved = true;
    if (pinch && touches.size === 2) {
      const d = centre().d;
      while (d >= pinch.base * ZOOM_STEP) { pinch.base *= ZOOM_STEP; push(KIND.wheel, [win.hwnd, ...pinch.at, WHEEL_DELTA, KEY_CTRL]); }
      while (d <= pinch.base / ZOOM_STEP) { pinch.base /= ZOOM_STEP; push(KIND.wheel, [win.hwnd, ...pinch.at, -WHEEL_DELTA, KEY_CTRL]); }
    } else if (e.pointerId === pressed) {
      push(KIND.move, [win.hwnd, ...clientPoint(e), 1, 0]);
    }
  }
  function touchUp(e) {
    const t = touches.get(e.pointerId);
    touches.delete(e.pointerId);
    if (e.pointerId === pressed) { pressed = null; push(KIND.button, [win.hwnd, ...clientPoint(e), 0, 0]); }
    if (touches.size === 0) pinch = null;
    const now = performance.now();
    if (t.moved || now - t.t0 > TAP_MS || e.type !== 'pointerup') { lastTap = null; return; }
    if (lastTap && now - lastTap.t < DOUBLE_TAP_MS && Math.hypot(t.x - lastTap.x, t.y - lastTap.y) < DOUBLE_TAP_NEAR) {
      lastTap = null;
      push(KIND.key, [win.hwnd, 0x30, KEY_CTRL]);
    } else {
      lastTap = { t: now, x: t.x, y: t.y };
    }
  }
  canvas.addEventListener('pointercancel', release);
  canvas.addEventListener('lostpointercapture', release);

  // ---- files: dropped on the window, or chosen ---------------------------------------------
  async function filesOf(list) {
    const out = [];
    for (const f of list) out.push({ name: f.name, bytes: new Uint8Array(await f.arrayBuffer()) });
    return out;
  }
  const client = $('client');
  client.addEventListener('dragover', (e) => { e.preventDefault(); client.classList.add('drop-target'); });
  client.addEventListener('dragleave', () => client.classList.remove('drop-target'));
  client.addEventListener('drop', async (e) => {
    e.preventDefault();
    client.classList.remove('drop-target');
    const files = await filesOf(e.dataTransfer.files);
    if (files.length && !modalStack.length) { addressFile = { name: null }; push(KIND.drop, [win.hwnd], '', files); }
  });
  $('window').addEventListener('dragover', (e) => e.preventDefault());

  // The file shown, by the caption the program gives it ("RoRezivi - NAME"); '' for none.
  let firstCaption = null;
  const pictureFile = () => {
    const c = $('caption').textContent, lead = (firstCaption || '') + ' - ';
    return firstCaption && c.startsWith(lead) ? c.slice(lead.length) : '';
  };

  // Downloads are named after the picture shown: NAME.png for NAME.zo.
  function download(name, type, bytes) {
    const file = pictureFile();
    if (file) name = file.replace(/\.[^.]*$/, '') + name.slice(name.lastIndexOf('.'));
    rorezivi.lastDownload = { name, type, bytes };
    log.push({ what: 'download', name, type, size: bytes.length });
    const url = URL.createObjectURL(new Blob([bytes], { type }));
    const a = el('a');
    a.href = url; a.download = name;
    document.body.append(a); a.click(); a.remove();
    setTimeout(() => URL.revokeObjectURL(url), 10000);
  }
  $('save-png').addEventListener('click', () => { if (!modalStack.length && win.shown) push(KIND.export, [win.hwnd, 0]); });
  $('save-svg').addEventListener('click', () => { if (!modalStack.length && win.shown) push(KIND.export, [win.hwnd, 1]); });
  // A click on the toolbar's buttons leaves the focus where it was (in the window), so that
  // Space and Enter keep going to the program; from the keyboard they take it as usual.
  for (const b of ['save-png', 'save-svg', 'menu-button']) $(b).addEventListener('mousedown', (e) => e.preventDefault());
  $('menu-button').addEventListener('click', () => {
    if (!win.shown || modalStack.length) return;
    if (popup) closePopup(); else openPopup(topIndex()[0], true);
  });

  // ---- modal windows -----------------------------------------------------------------------
  // Dialog units: a quarter of the font's average character width across, an eighth of its
  // height down, averaged over the Latin and Cyrillic letters as the texts are Russian.
  const font = (() => {
    const c = document.createElement('canvas').getContext('2d');
    c.font = '12px sans-serif';
    const letters = 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz' +
      'АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдежзийклмнопрстуфхцчшщъыьэюя';
    const avg = Math.max(1, Math.round(c.measureText(letters).width / letters.length));
    return { avg, height: 15, x: (d) => Math.floor((d * avg + 2) / 4), y: (d) => Math.floor((d * 15 + 4) / 8) };
  })();

  const modalStack = [];  // {kind, node, id, onKey}
  let modalCount = 0;

  function clientOrigin() {
    const r = client.getBoundingClientRect();
    return [r.left, r.top, r.width, r.height];
  }

  function frame(kind, caption, onClose) {
    const node = el('div', 'modal ' + kind);
    node.setAttribute('role', kind === 'box' ? 'alertdialog' : 'dialog');
    node.setAttribute('aria-modal', 'true');
    const id = 'modal-' + (++modalCount);
    node.id = id;
    node.setAttribute('aria-labelledby', id + '-title');
    const cap = el('div', 'caption');
    const title = el('span', 'title', caption);
    title.id = id + '-title';
    cap.append(title);
    const x = el('button', 'close', '×');
    x.type = 'button'; x.tabIndex = -1; x.title = tr('Закрыть');
    x.addEventListener('click', onClose);
    cap.append(x);
    node.append(cap);
    const body = el('div', 'body');
    node.append(body);
    $('modals').append(node);
    $('modals').classList.add('shade');
    closePopup();
    return { node, body };
  }

  function place(node, x, y, centre) {
    const [ox, oy, ow, oh] = clientOrigin();
    const { width: w, height: h } = node.getBoundingClientRect();
    let px = centre ? ox + (ow - w) / 2 : ox + x, py = centre ? oy + (oh - h) / 2 : oy + y;
    px = Math.max(0, Math.min(px, document.documentElement.clientWidth - w));
    py = Math.max(0, Math.min(py, document.documentElement.clientHeight - h));
    node.style.left = px + 'px'; node.style.top = py + 'px';
  }

  function pushModal(m) { modalStack.push(m); }
  function removeModal(m) {
    const i = modalStack.indexOf(m);
    if (i >= 0) modalStack.splice(i, 1);
    m.node.remove();
    if (!modalStack.length) { $('modals').classList.remove('shade'); if (mayFocus()) canvas.focus(); }
    else focusFirst(modalStack[modalStack.length - 1].node);
  }
  const focusables = (node) => [...node.querySelectorAll('button:not(.close), input, select, [tabindex="0"]')]
    .filter((e) => !e.disabled && e.offsetParent !== null && !e.hidden);
  function focusFirst(node) { const f = focusables(node); if (f.length) f[0].focus(); }

  function modalKey(e) {
    const m = modalStack[modalStack.length - 1];
    if (e.key === 'Tab') {
      // The focus goes round the modal window's controls and stays in it.
      const f = focusables(m.node);
      if (f.length) {
        let i = f.indexOf(document.activeElement);
        i = e.shiftKey ? (i <= 0 ? f.length - 1 : i - 1) : (i + 1) % f.length;
        f[i].focus();
      }
      e.preventDefault();
      return;
    }
    if (m.onKey(e)) e.preventDefault();
  }

  // A dialog box from its template, controls placed in dialog units.
  const dialogs = new Map();
  function showDialog(d) {
    const m = { kind: 'dialog', id: d.hwnd, controls: new Map() };
    const f = frame('dialog', d.caption, () => push(KIND.dialogClose, [d.hwnd]));
    m.node = f.node;
    f.body.style.width = font.x(d.cx) + 'px';
    f.body.style.height = font.y(d.cy) + 'px';
    for (const c of d.controls) {
      let n;
      const box = [font.x(c.x), font.y(c.y), Math.max(1, font.x(c.cx)), Math.max(1, font.y(c.cy))];
      if (c.class === 'BUTTON') {
        n = el('button', 'ctl', c.text.replace(/&(.)/, '$1'));
        n.type = 'button';
        if ((c.style & 0x0F) === 1) n.classList.add('default');
        n.addEventListener('click', () => push(KIND.dialogButton, [d.hwnd, c.id]));
      } else if (c.class === 'EDIT') {
        n = el('input', 'ctl');
        n.type = 'text';
        n.value = c.text;
        if (c.limit > 0) n.maxLength = c.limit;
        n.addEventListener('input', () => push(KIND.dialogText, [d.hwnd, c.id], n.value));
      } else if (c.icon) {
        n = el('canvas', 'ctl');
        drawIcon(n, c.icon);
        box[2] = c.icon.width; box[3] = c.icon.height;
      } else {
        n = el('div', 'ctl static', c.text);
        n.style.textAlign = (c.style & 0x0F) === 2 ? 'right' : (c.style & 0x0F) === 1 ? 'center' : 'left';
      }
      Object.assign(n.style, { left: box[0] + 'px', top: box[1] + 'px', width: box[2] + 'px', height: box[3] + 'px' });
      n.dataset.id = c.id;
      if ('disabled' in n) n.disabled = !c.enabled;
      n.id = f.node.id + '-c' + c.hwnd;
      if (c.icon) n.setAttribute('aria-hidden', 'true');
      f.body.append(n);
      m.controls.set(c.hwnd, { node: n, control: c });
    }
    labelEdits(d.controls, m.controls);
    m.onKey = (e) => {
      if (e.key === 'Escape') { push(KIND.dialogKey, [d.hwnd, VK_ESCAPE]); return true; }
      if (e.key === 'Enter') {
        const a = document.activeElement;
        if (a && a.tagName === 'BUTTON' && f.node.contains(a)) push(KIND.dialogButton, [d.hwnd, +a.dataset.id]);
        else push(KIND.dialogKey, [d.hwnd, VK_RETURN]);
        return true;
      }
      return false;
    };
    place(f.node, font.x(d.x), font.y(d.y), false);
    pushModal(m);
    dialogs.set(d.hwnd, m);
    // The focus on the first tab stop, its text selected, as typing replaces it.
    const focus = [...m.controls.values()].find((k) => k.control.id === d.focus);
    if (focus && mayFocus()) { focus.node.focus(); if (focus.node.select) focus.node.select(); }
    log.push({ what: 'dialog', template: d.template, caption: d.caption });
  }

  // An edit box is named by the static texts on its row: the nearest on its left names it,
  // the nearest on its right (a unit) describes it.
  function labelEdits(controls, nodes) {
    const node = (c) => nodes.get(c.hwnd).node;
    const statics = controls.filter((c) => c.class !== 'BUTTON' && c.class !== 'EDIT' && !c.icon && c.text);
    for (const e of controls.filter((c) => c.class === 'EDIT')) {
      const row = statics.filter((s) => s.y < e.y + e.cy && e.y < s.y + s.cy);
      const left = row.filter((s) => s.x + s.cx <= e.x + 2).sort((a, b) => b.x - a.x)[0];
      const right = row.filter((s) => s.x >= e.x + e.cx - 2).sort((a, b) => a.x - b.x)[0];
      const named = left || right || statics[0];
      if (named) node(e).setAttribute('aria-labelledby', node(named).id);
      if (right && right !== named) node(e).setAttribute('aria-describedby', node(right).id);
    }
  }

  function dialogChanged(d) {
    const m = dialogs.get(d.hwnd);
    if (!m) return;
    for (const c of d.controls) {
      const k = m.controls.get(c.hwnd);
      if (!k) continue;
      if ('disabled' in k.node) k.node.disabled = !c.enabled;
      if (c.class === 'EDIT') {
        if (c.limit > 0) k.node.maxLength = c.limit;
        if (k.node.value !== c.text) k.node.value = c.text;
      } else if (!c.icon && k.control.text !== c.text) {
        k.node.textContent = c.class === 'BUTTON' ? c.text.replace(/&(.)/, '$1') : c.text;
      }
      k.control = c;
    }
  }

  function closeDialog(hwnd) {
    const m = dialogs.get(hwnd);
    if (!m) return;
    dialogs.delete(hwnd);
    removeModal(m);
    log.push({ what: 'dialogClosed' });
  }

  function signIcon(kind) {
    const c = el('canvas', 'sign');
    c.setAttribute('aria-hidden', 'true');
    c.width = 32; c.height = 32;
    const g = c.getContext('2d');
    g.fillStyle = kind === 'stop' ? '#c80000' : '#1446c8';
    g.beginPath(); g.arc(16, 16, 15, 0, 7); g.fill();
    g.fillStyle = g.strokeStyle = '#fff';
    if (kind === 'stop') {
      g.lineWidth = 4; g.lineCap = 'round';
      g.beginPath(); g.moveTo(9, 9); g.lineTo(23, 23); g.moveTo(9, 23); g.lineTo(23, 9); g.stroke();
    } else {
      g.beginPath(); g.arc(16, 8, 3, 0, 7); g.fill();
      g.fillRect(13, 13, 6, 13); g.fillRect(11, 24, 10, 2);
    }
    return c;
  }

  function showMessageBox(b) {
    const m = { kind: 'box', id: b.box };
    const done = () => { if (m.closed) return; m.closed = true; removeModal(m); log.push({ what: 'boxClosed' }); push(KIND.boxClosed, [b.box]); };
    const f = frame('box', b.caption, done);
    m.node = f.node;
    if (b.icon !== 'none') f.body.append(signIcon(b.icon));
    const text = el('div', 'text', b.text);
    text.id = f.node.id + '-text';
    f.node.setAttribute('aria-describedby', text.id);
    f.body.append(text);
    const buttons = el('div', 'buttons');
    const ok = el('button', 'default', 'OK');
    ok.type = 'button';
    ok.addEventListener('click', done);
    buttons.append(ok);
    f.node.append(buttons);
    m.onKey = (e) => { if (e.key === 'Enter' || e.key === 'Escape') { done(); return true; } return false; };
    place(f.node, 0, 0, true);
    pushModal(m);
    if (mayFocus()) ok.focus();
    log.push({ what: 'box', icon: b.icon, caption: b.caption, text: b.text });
  }

  // ---- the open dialog ---------------------------------------------------------------------
  // A browser shows no folders of the person's machine: the dialog offers the page's sample
  // pictures, filtered by the file type chosen, and the browser's own file chooser, which
  // takes the file type as a hint only.
  let samples = null;
  const samplesReady = fetch('examples/index.json').then((r) => (r.ok ? r.json() : []))
    .catch(() => []).then((list) => { samples = Array.isArray(list) ? list : []; });

  function globRegex(patterns) {
    const parts = patterns.split(';').map((p) => p.trim()).filter(Boolean);
    if (parts.some((p) => p === '*.*' || p === '*')) return /^/;
    const rx = parts.map((p) => p.replace(/[.+^${}()|[\]\\]/g, '\\$&').replace(/\*/g, '.*').replace(/\?/g, '.'));
    return new RegExp('^(?:' + rx.join('|') + ')$', 'i');
  }
  const acceptOf = (patterns) => (/(^|;)\s*\*(\.\*)?\s*(;|$)/.test(patterns) ? '' :
    patterns.split(';').map((p) => p.trim().replace(/^\*/, '')).filter((p) => /^\.[^*?]+$/.test(p)).join(','));

  async function beginOpenDialog(r) {
    await samplesReady;
    const m = { kind: 'open', id: r.dialog };
    const filters = r.filters.length ? r.filters : [{ text: tr('Все файлы (*.*)'), pattern: '*.*' }];
    let finished = false;
    const finish = (files, index) => {
      if (finished) return;
      finished = true;
      removeModal(m);
      log.push({ what: 'openDone', chosen: !!files, index });
      if (files) push(KIND.openChosen, [r.dialog, index], '', files);
      else push(KIND.openCancelled, [r.dialog]);
    };
    const f = frame('open', r.title || tr('Открыть'), () => finish(null));
    m.node = f.node;
    const nameLabel = el('label', '', tr('Образцы на этой странице:'));
    const list = el('select');
    list.size = 8;
    list.setAttribute('aria-label', tr('Образцы'));
    nameLabel.append(list);
    const right = el('div');
    const pick = el('button', '', tr('Файл с компьютера…'));
    pick.type = 'button';
    right.append(el('div', '', tr('Свой файл:')), pick);
    const typeLabel = el('label', '', tr('Тип файлов:'));
    const types = el('select');
    filters.forEach((flt, i) => types.append(new Option(flt.text, String(i + 1))));
    types.value = String(Math.min(Math.max(1, r.index), filters.length));
    typeLabel.append(types);
    const status = el('div', 'status');
    status.setAttribute('role', 'status');
    const note = el('div', 'note', tr('Файл можно и бросить на это окно.'));
    f.body.append(nameLabel, right, typeLabel, el('div'), note, status);
    const buttons = el('div', 'buttons');
    const ok = el('button', 'default', 'OK'), cancel = el('button', '', tr('Отмена'));
    ok.type = cancel.type = 'button';
    buttons.append(ok, document.createTextNode(' '), cancel);
    f.node.append(buttons);

    const initial = (r.file || '').split('/').pop();
    const refill = () => {
      const rx = globRegex(filters[+types.value - 1].pattern);
      const keep = list.value || initial;
      list.replaceChildren();
      for (const s of samples.filter((s) => rx.test(s.name))) list.append(new Option(s.name, s.name));
      list.value = keep;
      if (list.selectedIndex < 0 && list.options.length) list.selectedIndex = 0;
      log.push({ what: 'openList', names: [...list.options].map((o) => o.value), index: +types.value });
    };
    refill();
    types.addEventListener('change', refill);
    const openSample = async () => {
      const name = list.value;
      if (!name) { status.textContent = tr('Выберите образец или свой файл.'); return; }
      try {
        const res = await fetch('examples/' + encodeURIComponent(name));
        if (!res.ok) throw new Error(res.status);
        addressFile = { name, value: 'examples/' + name };
        finish([{ name, bytes: new Uint8Array(await res.arrayBuffer()) }], +types.value);
      } catch (err) {
        status.textContent = name + '\n' + tr('Файл не найден.');
      }
    };
    const input = $('file-input');
    pick.addEventListener('click', () => {
      input.accept = acceptOf(filters[+types.value - 1].pattern);
      input.value = '';
      input.onchange = async () => { if (input.files.length) { addressFile = { name: null }; finish(await filesOf([input.files[0]]), +types.value); } };
      input.click();
    });
    list.addEventListener('dblclick', openSample);
    ok.addEventListener('click', openSample);
    cancel.addEventListener('click', () => finish(null));
    f.node.addEventListener('dragover', (e) => e.preventDefault());
    f.node.addEventListener('drop', async (e) => {
      e.preventDefault();
      const files = await filesOf(e.dataTransfer.files);
      if (files.length) { addressFile = { name: null }; finish(files.slice(0, 1), +types.value); }
    });
    m.onKey = (e) => {
      if (e.key === 'Escape') { finish(null); return true; }
      if (e.key === 'Enter') {
        const a = document.activeElement;
        if (a === cancel) finish(null);
        else if (a === pick) pick.click();
        else openSample();
        return true;
      }
      return false;
    };
    place(f.node, 0, 0, true);
    pushModal(m);
    if (mayFocus()) list.focus();
    log.push({ what: 'openDialog', filters: filters.map((x) => x.text), index: +types.value, file: r.file });
    m.select = (name) => { list.value = name; };
    m.chooseType = (i) => { types.value = String(i); refill(); };
    m.ok = openSample;
  }

  // ---- what the back end calls -------------------------------------------------------------
  const calls = {
    createWindow(a) {
      // The size the program asks for is taken in CSS pixels, as a desktop scaled for a
      // sharp screen takes it.
      win.hwnd = a.hwnd; win.askedW = win.width = a.width; win.askedH = win.height = a.height;
      setCaption(a);
      setClientSize(a.width, a.height);
      drawIcon($('window-icon'), a.icon);
    },
    showWindow() {
      $('window').hidden = false;
      win.shown = true;
      canvas.tabIndex = 0;
      // In a frame the page takes the focus only when the person gives it. The ring shows
      // once the keyboard moves the focus, not around the picture at the start.
      if (mayFocus()) canvas.focus({ focusVisible: false });
      applySizeChoice();
      if (startFiles) { push(KIND.drop, [win.hwnd], '', startFiles); startFiles = null; }
      if (startPreset) push(KIND.key, [win.hwnd, 0x7A, 0]);
      startPreset = false;
    },
    destroyWindow() {
      $('window').hidden = true;
      win.shown = false;
      closePopup();
      log.push({ what: 'destroyed' });
      // The program has ended: the page says so and offers to start it again.
      $('ended').hidden = false;
      if (mayFocus()) $('restart').focus();
    },
    setCaption,
    setMenu(a) { win.menu = a.menu; buildBar(); },
    setCursor(a) { document.body.classList.toggle('wait', a.wait); log.push({ what: 'cursor', wait: a.wait }); },
    beep(a) {
      log.push({ what: 'beep', type: a.type });
      try {
        const ac = new AudioContext();
        const o = ac.createOscillator(), g = ac.createGain();
        o.frequency.value = a.type === MB_ICONHAND ? 220 : 660;
        g.gain.value = 0.05;
        o.connect(g).connect(ac.destination);
        o.start(); o.stop(ac.currentTime + 0.12);
        o.onended = () => ac.close();
      } catch (e) { /* no sound on this browser */ }
    },
    showDialog, dialogChanged, closeDialog: (a) => closeDialog(a.hwnd), showMessageBox,
    beginOpenDialog,
  };
  // The canvas is an image named by the window's caption and the picture's own name.
  function setCaption(a) {
    if (firstCaption === null) firstCaption = a.caption;
    $('caption').textContent = a.caption;
    document.title = a.caption;
    canvas.setAttribute('aria-label', a.picture ? `${a.caption}: «${a.picture}»` : a.caption);
    log.push({ what: 'caption', caption: a.caption });
    followAddress();
  }

  // The address names the picture shown while it is a file of the site (from the address
  // or the samples), so that it can be shared or kept; a file of the person's has none.
  let addressFile = { name: null, value: params.get('file') };
  function followAddress() {
    if (!win.shown) return;
    const file = pictureFile(), q = new URLSearchParams(location.search);
    if (file && file === addressFile.name) q.set('file', addressFile.value); else q.delete('file');
    const search = q.toString().replace(/%2F/gi, '/').replace(/=(&|$)/g, '$1');
    if ('?' + search !== location.search && !(search === '' && location.search === '')) {
      try { history.replaceState(history.state, '', location.pathname + (search ? '?' + search : '') + location.hash); } catch (e) { /* not allowed here */ }
    }
  }

  // In CSS pixels, the unit of the size the program asks for.
  const metrics = { 0: () => screen.width, 1: () => screen.height,
    4: () => 20, 15: () => 24, 16: () => pageRoom()[0], 17: () => pageRoom()[1] + 24,
    32: () => 4, 33: () => 4 };

  const page = {
    metric: (i) => Math.floor(metrics[i] ? metrics[i]() : 0),
    call(what, arg) { calls[what](arg); },
    present(hwnd, rgba, w, h) {
      if (canvas.width !== w || canvas.height !== h) { canvas.width = w; canvas.height = h; }
      ctx.putImageData(new ImageData(rgba, w, h), 0, 0);
      ++paints;
      presentTimes.push(performance.now());
      if (presentTimes.length > 100) presentTimes.shift();
      const ws = presentWaiters; presentWaiters = [];
      ws.forEach((r) => r());
    },
    download,
    waitForInput() {
      if (queue.length) return Promise.resolve();
      const ws = idleWaiters; idleWaiters = [];
      ws.forEach((r) => r());
      return new Promise((r) => { wake = r; });
    },
    nextInput() { current = queue.shift() || null; return current; },
    currentText() { return current ? current.text : ''; },
    currentFiles() { return current ? current.files : []; },
  };

  // ---- the tests' and the benchmark's interface (docs/web.md) ------------------------------
  const idle = () => new Promise((r) => { if (wake && !queue.length) r(); else idleWaiters.push(r); });
  const rorezivi = {
    log,
    lastDownload: null,
    // Resolves once the program waits for input with nothing left to do.
    idle,
    // Gives the bytes to the window as a dropped file named `name`; resolves when settled.
    open(bytes, name) { addressFile = { name: null }; push(KIND.drop, [win.hwnd], '', [{ name, bytes: new Uint8Array(bytes) }]); return idle(); },
    // The client area as shown: {width, height, data} with data RGBA, 4 bytes a pixel.
    pixels() { const d = ctx.getImageData(0, 0, canvas.width, canvas.height); return { width: d.width, height: d.height, data: d.data }; },
    // The SHA-256 of pixels().data in hex, and the size.
    async digest() {
      const p = rorezivi.pixels();
      const h = new Uint8Array(await crypto.subtle.digest('SHA-256', p.data));
      return { width: p.width, height: p.height, sha256: [...h].map((b) => b.toString(16).padStart(2, '0')).join('') };
    },
    // Repaints the whole client area `count` times; resolves with the milliseconds taken.
    async repaint(count) {
      const t0 = performance.now();
      for (let i = 0; i < count; ++i) {
        const painted = new Promise((r) => presentWaiters.push(r));
        push(KIND.expose, [win.hwnd]);
        await painted;
      }
      return performance.now() - t0;
    },
    paints: () => paints,
    // performance.now() of the latest paints shown (at most 100).
    presentTimes,
    state() {
      const top = modalStack[modalStack.length - 1];
      return { caption: $('caption').textContent, menu: win.menu, width: win.width, height: win.height,
        modal: top ? top.kind : null, wait: document.body.classList.contains('wait'),
        shown: win.shown, canvas: [canvas.width, canvas.height], waiting: !!wake, queued: queue.length };
    },
    // The open dialog's samples list and file type, for tests without a pointer.
    openDialog: () => modalStack.find((m) => m.kind === 'open') || null,
    ready: null,
  };
  window.rorezivi = rorezivi;

  // ---- start: a picture named in the address, then the program ------------------------------
  let startFiles = null, startPreset = params.has('preset');
  if (embedded) document.body.classList.add('embed');
  const size = params.get('size');
  if (size && [...$('size').options].some((o) => o.value === size)) $('size').value = size;
  else if (size && /^\d+x\d+$/.test(size)) { $('size').append(new Option(size.replace('x', ' × '), size)); $('size').value = size; }

  // What ?file= names: the value as the query gives it, decoded once (a blank as %20 or +,
  // '+' itself as %2B), is a path of this site whose every character is its own ('#', '%',
  // '?' too), or a whole address beginning with a scheme. The address to fetch and the name
  // the file is shown by; url null when it is refused (another site, no address at all).
  function addressedFile(value) {
    const scheme = /^[a-z][a-z0-9+.-]*:/i.test(value);
    const lastPart = (p) => p.split('/').pop() || 'picture';
    let url = null;
    try {
      url = new URL(scheme ? value : value.split('/').map(encodeURIComponent).join('/'), location.href);
    } catch (e) {
      return { url: null, name: lastPart(value) };
    }
    let name = lastPart(value);
    if (scheme) {
      name = lastPart(url.pathname);
      try { name = decodeURIComponent(name); } catch (e) { /* kept as the address spells it */ }
    }
    // Only this site's files: an address elsewhere is refused, so the page fetches nothing
    // from other hosts.
    if (url.origin !== location.origin) {
      console.warn('RoRezivi: not this site\'s file:', value);
      url = null;
    }
    return { url, name };
  }

  // The file named in the address, fetched; one that cannot be (refused, missing) reaches
  // the program as a name without a file, which it reports as unreadable. Never throws.
  async function fileFromAddress() {
    const value = params.get('file');
    if (!value) return;
    const { url, name } = addressedFile(value);
    let bytes = null;
    try {
      if (url) {
        const r = await fetch(url);
        if (!r.ok) throw new Error(r.status);
        bytes = new Uint8Array(await r.arrayBuffer());
      }
    } catch (e) { /* reported by the program */ }
    startFiles = [{ name, bytes }];
  }

  // The program reads the user's language as it reads it everywhere, from its environment:
  // the languages wanted (above); none leaves the plain locale, where the program's own
  // texts show.
  function speakTheUsersLanguage(env) {
    for (const name of ['LANGUAGE', 'LC_ALL', 'LC_MESSAGES']) delete env[name];
    env.LANG = wanted.length ? `${wanted[0]}.UTF-8` : 'C.UTF-8';
    if (wanted.length) env.LANGUAGE = wanted.join(':');
  }

  const addressFetched = fileFromAddress();
  const loader = document.createElement('script');
  loader.src = 'rorezivi.js';
  // Starts the program; resolves once it has shown its window and waits for input.
  function start() {
    const first = new Promise((r) => idleWaiters.push(r));
    return window.createRorezivi({ page, print: (t) => console.log(t), printErr: (t) => console.warn(t),
      preRun: [(m) => speakTheUsersLanguage(m.ENV)] })
      .then(() => first);
  }
  rorezivi.ready = new Promise((resolve, reject) => {
    loader.onload = async () => {
      await addressFetched;
      if (startFiles) addressFile.name = startFiles[0].name;
      start().then(resolve, reject);
    };
    loader.onerror = () => reject(new Error('rorezivi.js did not load'));
  });
  document.head.append(loader);
  // Kept for use without a network (sw.js); a page opened from files has no worker.
  if ('serviceWorker' in navigator && /^https?:$/.test(location.protocol)) {
    navigator.serviceWorker.register('sw.js').catch(() => { /* not allowed here */ });
  }
  // After F10: the program once more, as at the page's start without a file.
  $('restart').addEventListener('click', () => {
    $('ended').hidden = true;
    queue.length = 0;
    Object.assign(win, { hwnd: 0, width: 0, height: 0, menu: [], shown: false });
    rorezivi.ready = start();
    log.push({ what: 'restarted' });
  });
})();
