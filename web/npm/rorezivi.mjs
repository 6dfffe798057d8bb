// The npm package's module: ZO pictures from JavaScript, in Node and in browsers. It wraps
// librorezivi's C interface compiled to WebAssembly (rorezivi-core.mjs, the WebAssembly
// embedded in it): open a picture's bytes, read its verdict and description, and paint it to
// an ImageData-shaped RGBA image. Nothing is fetched or read from disk at run time.
import createCore from './rorezivi-core.mjs';

const STATUS = ['ok', 'invalid', 'beyond_limits', 'unreadable', 'unwritable', 'no_memory',
  'bad_argument'];
const RGBA = 4;
const BACKGROUND = { painted: 0, none: 1, colour: 2 };

// The sizes and offsets of the C structures in 32-bit WebAssembly (include/rorezivi.h).
const LIMITS = { size: 24, bytes: 0, commands: 8, side: 12, paintMs: 16 };
const OPTIONS_SIZE = 56;  // 13 ints, then the colour
const VERDICT = { size: 20, valid: 0, kind: 4, offset: 8, command: 12, message: 16 };
const INFO_SIZE = 48;
const ERROR_SIZE = 516;  // the status, then 512 bytes of message

// A call that failed: `status` is the status's name ("invalid", "beyond_limits", ...).
export class RoreziviError extends Error {
  constructor(status, message) {
    super(message || STATUS[status] || `status ${status}`);
    this.name = 'RoreziviError';
    this.status = STATUS[status] || String(status);
  }
}

// '#rgb', '#rrggbb' or 0xRRGGBB as the number the library takes.
function colourOf(value) {
  if (typeof value === 'number' && Number.isInteger(value) && value >= 0 && value <= 0xffffff) return value;
  const m = /^#([0-9a-f]{3}|[0-9a-f]{6})$/i.exec(String(value));
  if (!m) throw new RoreziviError(6, `not a colour: ${value} (use 'none', '#rgb', '#rrggbb' or 0xRRGGBB)`);
  const hex = m[1].length === 3 ? m[1].replace(/./g, '$&$&') : m[1];
  return parseInt(hex, 16);
}

// Loads the WebAssembly and gives the library's calls. Each call of load() makes a library of
// its own, with its own memory.
export async function load() {
  const core = await createCore();
  const heap = () => core.HEAPU8;
  const view = () => new DataView(core.HEAPU8.buffer);
  const text = (ptr) => (ptr ? core.UTF8ToString(ptr) : null);

  // Runs body with `size` bytes of zeroed WebAssembly memory, freed after.
  function withMemory(size, body) {
    const ptr = core._malloc(Math.max(1, size));
    if (!ptr) throw new RoreziviError(5, 'out of memory');
    try {
      heap().fill(0, ptr, ptr + size);
      return body(ptr);
    } finally {
      core._free(ptr);
    }
  }

  // Runs call(errorPointer) and throws its status, with the library's words, unless ok.
  function checked(call) {
    return withMemory(ERROR_SIZE, (error) => {
      const status = call(error);
      if (status !== 0) throw new RoreziviError(status, text(error + 4));
    });
  }

  function writeLimits(ptr, limits) {
    const v = view();
    v.setBigUint64(ptr + LIMITS.bytes, BigInt(limits.bytes || 0), true);
    v.setInt32(ptr + LIMITS.commands, limits.commands || 0, true);
    v.setInt32(ptr + LIMITS.side, limits.side || 0, true);
    v.setInt32(ptr + LIMITS.paintMs, limits.paintMs || 0, true);
  }

  function readLimits(ptr) {
    const v = view();
    return { bytes: Number(v.getBigUint64(ptr + LIMITS.bytes, true)), commands: v.getInt32(ptr + LIMITS.commands, true),
      side: v.getInt32(ptr + LIMITS.side, true), paintMs: v.getInt32(ptr + LIMITS.paintMs, true) };
  }

  function writeOptions(ptr, o) {
    const aspect = o.aspect || [0, 0];
    let background = BACKGROUND.painted, colour = 0;
    if (o.background === 'none') background = BACKGROUND.none;
    else if (o.background !== undefined && o.background !== null && o.background !== 'painted') {
      background = BACKGROUND.colour;
      colour = colourOf(o.background);
    }
    const ints = [o.width, o.height, o.fitInBox, o.windowWidth, o.windowHeight, aspect[0], aspect[1],
      o.lineWidth, o.proportional, o.inverse, o.raster, o.preset, background];
    const v = view();
    ints.forEach((n, i) => v.setInt32(ptr + 4 * i, Number(n || 0) | 0, true));
    v.setUint32(ptr + 52, colour, true);
  }

  // Runs body(optionsPointer, limitsPointer) with the options and limits laid out for C.
  function withSettings(options, limits, body) {
    return withMemory(OPTIONS_SIZE, (o) => withMemory(LIMITS.size, (l) => {
      writeOptions(o, options || {});
      if (limits) writeLimits(l, limits);
      return body(o, limits ? l : 0);
    }));
  }

  class Picture {
    #handle;
    #limits;

    constructor(handle, limits) {
      this.#handle = handle;
      this.#limits = limits;
    }

    #live() {
      if (!this.#handle) throw new RoreziviError(6, 'the picture is closed');
      return this.#handle;
    }

    // The check's verdict, as `rorezivi-cli check --json` gives it: {valid, kind, offset,
    // command, message}; kind and message are null for a valid picture.
    get verdict() {
      const handle = this.#live();
      return withMemory(VERDICT.size, (p) => {
        core._rorezivi_check(handle, p);
        const v = view();
        return { valid: v.getInt32(p + VERDICT.valid, true) === 1, kind: text(v.getUint32(p + VERDICT.kind, true)),
          offset: v.getUint32(p + VERDICT.offset, true), command: v.getUint32(p + VERDICT.command, true),
          message: text(v.getUint32(p + VERDICT.message, true)) };
      });
    }

    // A valid picture's description, the fields of `rorezivi-cli info --json`; null for a
    // picture that is not valid.
    get info() {
      const handle = this.#live();
      return withMemory(INFO_SIZE, (p) => {
        if (core._rorezivi_describe(handle, p) !== 0) return null;
        const v = view();
        const u32 = (at) => v.getUint32(p + at, true), i32 = (at) => v.getInt32(p + at, true);
        return { file_length: Number(v.getBigUint64(p, true)), format: text(u32(8)), screen_height: i32(12),
          charset: i32(16), program: text(u32(20)), program_shown: text(u32(24)), picture_name: text(u32(28)),
          picture_name_shown: text(u32(32)), colours: i32(36), commands: i32(40), stream_offset: u32(44) };
      });
    }

    // The {width, height} of the image the options make.
    size(options = {}) {
      const handle = this.#live();
      return withSettings(options, this.#limits, (o, l) => withMemory(8, (wh) => {
        checked((error) => core._rorezivi_image_size(handle, o, l, wh, wh + 4, error));
        const v = view();
        return { width: v.getInt32(wh, true), height: v.getInt32(wh + 4, true) };
      }));
    }

    // Paints the picture as `rorezivi-cli render` does with the same options: an
    // ImageData-shaped {width, height, data}, data an RGBA Uint8ClampedArray, alpha not
    // premultiplied. Throws a RoreziviError for a picture that is not valid.
    render(options = {}) {
      const handle = this.#live();
      const { width, height } = this.size(options);
      const stride = width * RGBA, bytes = stride * height;
      return withSettings(options, this.#limits, (o, l) => withMemory(bytes, (pixels) => {
        checked((error) => core._rorezivi_render(handle, o, l, RGBA, pixels, stride, bytes, error));
        return { width, height, data: new Uint8ClampedArray(heap().slice(pixels, pixels + bytes).buffer) };
      }));
    }

    // Frees the picture; later calls on it throw.
    close() {
      if (this.#handle) core._rorezivi_close(this.#handle);
      this.#handle = 0;
    }
  }

  // Opens the picture in `bytes` (a Uint8Array, an ArrayBuffer or a Node Buffer), valid or
  // not; `limits` ({bytes, commands, side, paintMs}, 0 for none) bound opening and painting.
  function open(bytes, { limits } = {}) {
    const u8 = bytes instanceof ArrayBuffer ? new Uint8Array(bytes)
      : new Uint8Array(bytes.buffer, bytes.byteOffset, bytes.byteLength);
    return withMemory(u8.length, (data) => withMemory(LIMITS.size + 4, (l) => {
      heap().set(u8, data);
      if (limits) writeLimits(l, limits);
      const out = l + LIMITS.size;
      checked((error) => core._rorezivi_open_bytes(data, u8.length, limits ? l : 0, out, error));
      return new Picture(view().getUint32(out, true), limits);
    }));
  }

  return {
    // The release ("2.0.0") and the interface's version ([major, minor]).
    version: core.UTF8ToString(core._rorezivi_version()),
    interface: [core._rorezivi_version_major(), core._rorezivi_version_minor()],
    // The bounds the desktop's image loaders use, for bytes from an untrusted source.
    imageLimits: withMemory(LIMITS.size, (p) => { core._rorezivi_image_limits(p); return readLimits(p); }),
    // Whether the bytes begin as a ZO picture does (a match is no verdict).
    isZo: (bytes) => {
      const u8 = new Uint8Array(bytes.buffer || bytes, bytes.byteOffset || 0, Math.min(bytes.byteLength, 16));
      return withMemory(u8.length, (p) => { heap().set(u8, p); return core._rorezivi_is_zo(p, u8.length) === 1; });
    },
    open,
    // Opens, describes and paints in one call, and closes: {verdict, info, image}; info and
    // image are null for a picture that is not valid.
    render(bytes, options = {}, { limits } = {}) {
      const picture = open(bytes, { limits });
      try {
        const verdict = picture.verdict;
        if (!verdict.valid) return { verdict, info: null, image: null };
        return { verdict, info: picture.info, image: picture.render(options) };
      } finally {
        picture.close();
      }
    },
  };
}
