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

  function setClientSize(w, h) {  // device pixels
    const c = $('client');
    c.style.width = (w / dpr()) + 'px';
    c.style.height = (h / dpr()) + 'px';
    $('window').style.width = (w / dpr()) + 'px';
  }

  function requestSize(w, h) {
    w = Math.max(1, Math.min(8192, Math.floor(w)));
    h = Math.max(1, Math.min(8192, Math.floor(h)));
    if (!win.hwnd || (w === win.width && h === win.height)) return;
    win.width = w; win.height = h;
    setClientSize(w, h);
    push(KIND.resize, [win.hwnd, w, h]);
  }

  // The room the page leaves the client area, in device pixels.
  function pageRoom() {
    const desk = $('desk');
    const w = desk.clientWidth - 20, h = desk.clientHeight - 20 - 20 - 25;
    return [Math.max(1, Math.floor(w * dpr())), Math.max(1, Math.floor(h * dpr()))];
  }

  function applySizeChoice() {
    const v = $('size').value;
    if (v === 'program') requestSize(win.askedW, win.askedH);
    else if (v === 'page') requestSize(...pageRoom());
    else { const m = /^(\d+)x(\d+)$/.exec(v); if (m) requestSize(+m[1], +m[2]); }
  }
  $('size').addEventListener('change', () => { applySizeChoice(); canvas.focus(); });
  new ResizeObserver(() => { if ($('size').value === 'page') applySizeChoice(); }).observe($('desk'));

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

  // ---- the menu bar and its popups ---------------------------------------------------------
  let openBar = -1, popup = null;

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

  function buildBar() {
    const bar = $('menubar');
    bar.replaceChildren();
    win.menu.forEach((m, i) => {
      if (m.kind !== 'popup' && m.kind !== 'item') return;
      const b = el('div', 'bar-item');
      b.setAttribute('role', 'menuitem');
      labelInto(b, m.text);
      b.addEventListener('mousedown', (e) => {
        e.preventDefault();
        if (openBar === i) closePopup(); else openPopup(i, false);
      });
      b.addEventListener('mouseenter', () => { if (openBar >= 0 && openBar !== i) openPopup(i, false); });
      bar.append(b);
      b.dataset.index = i;
    });
    if (openBar >= 0) {
      // The menu changed while open: shown again at the same place in the bar.
      const at = openBar;
      openPopup(at, false);
    }
  }

  function selectable(items) {
    return items.map((it, i) => (it.kind === 'item' && !it.grayed && !it.disabled) ||
      it.kind === 'popup' ? i : -1).filter((i) => i >= 0);
  }

  // The open popups: the bar's popup first, then any popup opened from an item of it.
  const levels = [];  // {items, node, active}

  function openPopup(i, byKey) {
    closePopup();
    const m = win.menu[i];
    if (!m) return;
    if (m.kind === 'item') { choose(m); return; }
    openBar = i;
    const barItem = $('menubar').querySelector(`[data-index="${i}"]`);
    barItem.classList.add('open');
    const r = barItem.getBoundingClientRect();
    addLevel(m.items, r.left, r.bottom, byKey);
    log.push({ what: 'popup', text: m.text });
  }

  function addLevel(items, x, y, byKey) {
    const node = el('div', 'popup');
    node.setAttribute('role', 'menu');
    const level = { items, node, active: -1 };
    const depth = levels.length;
    items.forEach((it, k) => {
      if (it.kind === 'separator') { node.append(el('div', 'sep')); return; }
      const row = el('div', 'item');
      row.setAttribute('role', it.kind === 'popup' ? 'menuitem' : 'menuitemcheckbox');
      row.dataset.k = k;
      if (it.grayed || it.disabled) row.classList.add('grayed');
      const parts = it.text.split('\t');
      row.append(el('span', 'check', it.checked ? '✓' : ''));
      const left = el('span', 'text');
      labelInto(left, parts[0].replace(/ +$/, ''));
      row.append(left, el('span', 'short', it.kind === 'popup' ? '▸' : parts[1] || ''));
      row.addEventListener('mouseup', () => enter(depth, k));
      row.addEventListener('mouseenter', () => { setActive(depth, k); if (it.kind === 'popup') enter(depth, k); else closeAfter(depth); });
      node.append(row);
    });
    document.body.append(node);
    node.style.left = x + 'px';
    node.style.top = y + 'px';
    levels.push(level);
    popup = levels[0].node;
    const sel = selectable(items);
    setActive(depth, byKey && sel.length ? sel[0] : -1);
  }

  function closeAfter(depth) {
    while (levels.length > depth + 1) levels.pop().node.remove();
  }

  // An item chosen at that level: a popup opens beside it, an enabled item is chosen.
  function enter(depth, k) {
    const it = levels[depth] && levels[depth].items[k];
    if (!it || it.grayed || it.disabled) return;
    if (it.kind === 'popup') {
      if (levels.length > depth + 1 && levels[depth + 1].items === it.items) return;
      closeAfter(depth);
      const row = levels[depth].node.querySelector(`[data-k="${k}"]`).getBoundingClientRect();
      addLevel(it.items, row.right - 4, row.top, true);
      return;
    }
    choose(it);
  }

  function setActive(depth, k) {
    const level = levels[depth];
    if (!level) return;
    level.active = k;
    for (const row of level.node.querySelectorAll('.item')) row.classList.toggle('active', +row.dataset.k === k);
  }

  function closePopup() {
    while (levels.length) levels.pop().node.remove();
    popup = null;
    for (const b of $('menubar').children) b.classList.remove('open');
    openBar = -1;
  }

  function choose(item) {
    closePopup();
    if (item.kind === 'item') push(KIND.menu, [win.hwnd, item.id]);
  }

  function popupKey(e) {
    const depth = levels.length - 1, level = levels[depth];
    const sel = selectable(level.items);
    const at = sel.indexOf(level.active);
    const tops = win.menu.map((x, i) => (x.kind === 'popup' || x.kind === 'item' ? i : -1)).filter((i) => i >= 0);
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
      case 'Escape': if (depth > 0) closeAfter(depth - 1); else closePopup(); break;
      case 'Alt': closePopup(); break;
      default: {
        const k = e.key.toLowerCase();
        const hit = level.items.findIndex((it) => it.kind !== 'separator' && !it.grayed && !it.disabled &&
          mnemonic(it.text).key === k);
        if (hit >= 0) enter(depth, hit);
        else return false;
      }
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
    if (e.target && (e.target.tagName === 'SELECT' || e.target.tagName === 'BUTTON') &&
        (e.key === 'Enter' || e.key === ' ' || e.key.startsWith('Arrow'))) return;
    if (e.altKey && e.key.length === 1) {
      // Alt and a popup's mnemonic letter open that popup.
      const k = e.key.toLowerCase();
      const i = win.menu.findIndex((m) => m.kind === 'popup' && mnemonic(m.text).key === k);
      if (i >= 0) { openPopup(i, true); e.preventDefault(); return; }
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
    if (e.button !== 0 || pressed !== null || !win.shown || modalStack.length || popup) return;
    e.preventDefault();
    canvas.focus();
    canvas.setPointerCapture(e.pointerId);
    pressed = e.pointerId;
    push(KIND.button, [win.hwnd, ...clientPoint(e), 1, modifiers(e)]);
  });
  canvas.addEventListener('pointermove', (e) => {
    if (e.pointerId === pressed) push(KIND.move, [win.hwnd, ...clientPoint(e), 1, modifiers(e)]);
  });
  const release = (e) => {
    if (e.pointerId !== pressed) return;
    pressed = null;
    if (canvas.hasPointerCapture(e.pointerId)) canvas.releasePointerCapture(e.pointerId);
    push(KIND.button, [win.hwnd, ...clientPoint(e), 0, modifiers(e)]);
  };
  canvas.addEventListener('pointerup', (e) => { if (e.button === 0) release(e); });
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
    if (files.length && !modalStack.length) push(KIND.drop, [win.hwnd], '', files);
  });
  $('window').addEventListener('dragover', (e) => e.preventDefault());

  function download(name, type, bytes) {
    rorezivi.lastDownload = { name, type, bytes };
    log.push({ what: 'download', name, type, size: bytes.length });
    const url = URL.createObjectURL(new Blob([bytes], { type }));
    const a = el('a');
    a.href = url; a.download = name;
    document.body.append(a); a.click(); a.remove();
    setTimeout(() => URL.revokeObjectURL(url), 10000);
  }
  $('save-png').addEventListener('click', () => { if (!modalStack.length) push(KIND.export, [win.hwnd, 0]); });
  $('save-svg').addEventListener('click', () => { if (!modalStack.length) push(KIND.export, [win.hwnd, 1]); });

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

  function clientOrigin() {
    const r = client.getBoundingClientRect();
    return [r.left, r.top, r.width, r.height];
  }

  function frame(kind, caption, onClose) {
    const node = el('div', 'modal ' + kind);
    node.setAttribute('role', kind === 'box' ? 'alertdialog' : 'dialog');
    node.setAttribute('aria-modal', 'true');
    const cap = el('div', 'caption');
    cap.append(el('span', 'title', caption));
    const x = el('button', 'close', '×');
    x.type = 'button'; x.tabIndex = -1; x.title = 'Закрыть';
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
    const w = node.offsetWidth, h = node.offsetHeight;
    let px = centre ? ox + (ow - w) / 2 : ox + x, py = centre ? oy + (oh - h) / 2 : oy + y;
    px = Math.max(0, Math.min(px, window.innerWidth - w));
    py = Math.max(0, Math.min(py, window.innerHeight - h));
    node.style.left = px + 'px'; node.style.top = py + 'px';
  }

  function pushModal(m) { modalStack.push(m); }
  function removeModal(m) {
    const i = modalStack.indexOf(m);
    if (i >= 0) modalStack.splice(i, 1);
    m.node.remove();
    if (!modalStack.length) { $('modals').classList.remove('shade'); canvas.focus(); }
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
      f.body.append(n);
      m.controls.set(c.hwnd, { node: n, control: c });
    }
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
    if (focus) { focus.node.focus(); if (focus.node.select) focus.node.select(); }
    log.push({ what: 'dialog', template: d.template, caption: d.caption });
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
    f.body.append(el('div', 'text', b.text));
    const buttons = el('div', 'buttons');
    const ok = el('button', 'default', 'OK');
    ok.type = 'button';
    ok.addEventListener('click', done);
    buttons.append(ok);
    f.node.append(buttons);
    m.onKey = (e) => { if (e.key === 'Enter' || e.key === 'Escape') { done(); return true; } return false; };
    place(f.node, 0, 0, true);
    pushModal(m);
    ok.focus();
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
    const filters = r.filters.length ? r.filters : [{ text: 'Все файлы (*.*)', pattern: '*.*' }];
    let finished = false;
    const finish = (files, index) => {
      if (finished) return;
      finished = true;
      removeModal(m);
      log.push({ what: 'openDone', chosen: !!files, index });
      if (files) push(KIND.openChosen, [r.dialog, index], '', files);
      else push(KIND.openCancelled, [r.dialog]);
    };
    const f = frame('open', r.title || 'Открыть', () => finish(null));
    m.node = f.node;
    const nameLabel = el('label', '', 'Образцы на этой странице:');
    const list = el('select');
    list.size = 8;
    list.setAttribute('aria-label', 'Образцы');
    nameLabel.append(list);
    const right = el('div');
    const pick = el('button', '', 'Файл с компьютера…');
    pick.type = 'button';
    right.append(el('div', '', 'Свой файл:'), pick);
    const typeLabel = el('label', '', 'Тип файлов:');
    const types = el('select');
    filters.forEach((flt, i) => types.append(new Option(flt.text, String(i + 1))));
    types.value = String(Math.min(Math.max(1, r.index), filters.length));
    typeLabel.append(types);
    const status = el('div', 'status');
    const note = el('div', 'note', 'Файл можно и бросить на это окно.');
    f.body.append(nameLabel, right, typeLabel, el('div'), note, status);
    const buttons = el('div', 'buttons');
    const ok = el('button', 'default', 'OK'), cancel = el('button', '', 'Отмена');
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
      if (!name) { status.textContent = 'Выберите образец или свой файл.'; return; }
      try {
        const res = await fetch('examples/' + encodeURIComponent(name));
        if (!res.ok) throw new Error(res.status);
        finish([{ name, bytes: new Uint8Array(await res.arrayBuffer()) }], +types.value);
      } catch (err) {
        status.textContent = name + '\nФайл не найден.';
      }
    };
    const input = $('file-input');
    pick.addEventListener('click', () => {
      input.accept = acceptOf(filters[+types.value - 1].pattern);
      input.value = '';
      input.onchange = async () => { if (input.files.length) finish(await filesOf([input.files[0]]), +types.value); };
      input.click();
    });
    list.addEventListener('dblclick', openSample);
    ok.addEventListener('click', openSample);
    cancel.addEventListener('click', () => finish(null));
    f.node.addEventListener('dragover', (e) => e.preventDefault());
    f.node.addEventListener('drop', async (e) => {
      e.preventDefault();
      const files = await filesOf(e.dataTransfer.files);
      if (files.length) finish(files.slice(0, 1), +types.value);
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
    list.focus();
    log.push({ what: 'openDialog', filters: filters.map((x) => x.text), index: +types.value, file: r.file });
    m.select = (name) => { list.value = name; };
    m.chooseType = (i) => { types.value = String(i); refill(); };
    m.ok = openSample;
  }

  // ---- what the back end calls -------------------------------------------------------------
  const calls = {
    createWindow(a) {
      win.hwnd = a.hwnd; win.askedW = win.width = a.width; win.askedH = win.height = a.height;
      setCaption(a);
      setClientSize(a.width, a.height);
      drawIcon($('window-icon'), a.icon);
    },
    showWindow() {
      $('window').hidden = false;
      win.shown = true;
      canvas.tabIndex = 0;
      canvas.focus();
      if ($('size').value !== 'program') applySizeChoice();
      if (startFiles) { push(KIND.drop, [win.hwnd], '', startFiles); startFiles = null; }
      if (startPreset) push(KIND.key, [win.hwnd, 0x7A, 0]);
    },
    destroyWindow() {
      $('window').hidden = true;
      win.shown = false;
      log.push({ what: 'destroyed' });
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
  function setCaption(a) {
    $('caption').textContent = a.caption;
    document.title = a.caption;
    log.push({ what: 'caption', caption: a.caption });
  }

  const metrics = { 0: () => screen.width * dpr(), 1: () => screen.height * dpr(),
    4: () => 20, 15: () => 24, 16: () => pageRoom()[0], 17: () => pageRoom()[1] + 24,
    32: () => 4, 33: () => 4 };

  const page = {
    metric: (i) => Math.floor(metrics[i] ? metrics[i]() : 0),
    call(what, arg) { calls[what](arg); },
    present(hwnd, rgba, w, h) {
      if (canvas.width !== w || canvas.height !== h) {
        canvas.width = w; canvas.height = h;
        canvas.style.width = (w / dpr()) + 'px';
        canvas.style.height = (h / dpr()) + 'px';
      }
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
    open(bytes, name) { push(KIND.drop, [win.hwnd], '', [{ name, bytes: new Uint8Array(bytes) }]); return idle(); },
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
  const params = new URLSearchParams(location.search);
  let startFiles = null, startPreset = params.has('preset');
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
  // the address's ?lang= first, then the browser's languages ("en-US" as "en_US"); none
  // leaves the plain locale, where the program's own texts show.
  function speakTheUsersLanguage(env) {
    const wanted = [params.get('lang'), ...(navigator.languages || [navigator.language])]
      .filter((l) => l && /^[A-Za-z]{2,3}([-_][A-Za-z0-9]{2,8})*$/.test(l))
      .map((l) => l.replace(/-/g, '_'));
    for (const name of ['LANGUAGE', 'LC_ALL', 'LC_MESSAGES']) delete env[name];
    env.LANG = wanted.length ? `${wanted[0]}.UTF-8` : 'C.UTF-8';
    if (wanted.length) env.LANGUAGE = wanted.join(':');
  }

  const addressFile = fileFromAddress();
  const loader = document.createElement('script');
  loader.src = 'rorezivi.js';
  rorezivi.ready = new Promise((resolve, reject) => {
    loader.onload = async () => {
      await addressFile;
      const first = new Promise((r) => idleWaiters.push(r));
      window.createRorezivi({ page, print: (t) => console.log(t), printErr: (t) => console.warn(t),
        preRun: [(m) => speakTheUsersLanguage(m.ENV)] })
        .then(() => first).then(resolve, reject);
    };
    loader.onerror = () => reject(new Error('rorezivi.js did not load'));
  });
  document.head.append(loader);
})();
