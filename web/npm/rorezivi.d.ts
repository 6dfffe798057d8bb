// The types of the npm package's module (rorezivi.mjs, docs/javascript.md).

export type Status = 'invalid' | 'beyond_limits' | 'unreadable' | 'unwritable' | 'no_memory' | 'bad_argument';

export class RoreziviError extends Error {
  readonly status: Status;
}

/** Bounds on opening and painting; a field of 0 (or left out) sets no bound. */
export interface Limits {
  bytes?: number;
  commands?: number;
  side?: number;
  paintMs?: number;
}

/** The options of `rorezivi-cli render`; all optional. */
export interface Options {
  width?: number;
  height?: number;
  fitInBox?: boolean;
  windowWidth?: number;
  windowHeight?: number;
  aspect?: [number, number];
  lineWidth?: number;
  proportional?: boolean;
  inverse?: boolean;
  raster?: boolean;
  preset?: boolean;
  /** 'painted' (the default), 'none', '#rgb', '#rrggbb' or 0xRRGGBB. */
  background?: 'painted' | 'none' | string | number;
}

/** As `rorezivi-cli check --json`; kind and message are null for a valid picture. */
export interface Verdict {
  valid: boolean;
  kind: string | null;
  offset: number;
  command: number;
  message: string | null;
}

/** The fields of `rorezivi-cli info --json`. */
export interface Info {
  file_length: number;
  format: 'new' | 'old';
  screen_height: number;
  charset: number;
  program: string | null;
  program_shown: string;
  picture_name: string | null;
  picture_name_shown: string;
  colours: number;
  commands: number;
  stream_offset: number;
}

/** Shaped as the browser's ImageData: RGBA, alpha not premultiplied. */
export interface Image {
  width: number;
  height: number;
  data: Uint8ClampedArray;
}

export interface Picture {
  readonly verdict: Verdict;
  readonly info: Info | null;
  size(options?: Options): { width: number; height: number };
  render(options?: Options): Image;
  close(): void;
}

type Bytes = Uint8Array | ArrayBuffer;

export interface Library {
  readonly version: string;
  readonly interface: [number, number];
  readonly imageLimits: Required<Limits>;
  isZo(bytes: Bytes): boolean;
  open(bytes: Bytes, settings?: { limits?: Limits }): Picture;
  render(bytes: Bytes, options?: Options, settings?: { limits?: Limits }):
    { verdict: Verdict; info: Info | null; image: Image | null };
}

export function load(): Promise<Library>;
