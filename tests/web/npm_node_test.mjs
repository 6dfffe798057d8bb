// The npm package in Node, run from a scratch project that installed its tarball: paints
// every sample with a table of options and writes the RGBA beside rorezivi-cli's PNG of the
// same options (tests/scripts/web_npm.sh compares them), and checks verdicts, descriptions
// and errors against the tool's JSON.
// Arguments: rorezivi-cli, the samples' folder, a scratch folder.
import fs from 'node:fs';
import path from 'node:path';
import { execFileSync } from 'node:child_process';
import { load, RoreziviError } from 'rorezivi';

const [cli, samples, out] = process.argv.slice(2);
const rorezivi = await load();
let failed = 0;
const check = (ok, what) => { console.log(`${ok ? 'ok' : 'FAIL'}: ${what}`); if (!ok) failed++; };
const json = (...args) => {
  try { return JSON.parse(execFileSync(cli, args, { encoding: 'utf8' })); } catch (e) { return JSON.parse(e.stdout); }
};

// The same paint, as the tool's arguments and as the module's options.
const CASES = [
  { name: 'default', args: [], options: {} },
  { name: 'width-none', args: ['-W', '160', '--background', 'none'], options: { width: 160, background: 'none' } },
  { name: 'height-inverse-thick', args: ['-H', '200', '--invers', '--line-width', '3'],
    options: { height: 200, inverse: true, lineWidth: 3 } },
  { name: 'window-aspect-propor', args: ['--size', '300x200', '--aspect', '2:1', '--propor'],
    options: { windowWidth: 300, windowHeight: 200, aspect: [2, 1], proportional: true } },
  { name: 'box-colour', args: ['-W', '120', '-H', '150', '--background', '#36c'],
    options: { width: 120, height: 150, background: '#36c' } },
  { name: 'raster', args: ['-W', '320', '--raster'], options: { width: 320, raster: true } },
  { name: 'preset', args: ['--preset'], options: { preset: true } },
];

const names = fs.readdirSync(samples).filter((n) => n.endsWith('.zo')).sort();
const manifest = [];
for (const name of names) {
  const file = path.join(samples, name), bytes = fs.readFileSync(file);
  const picture = rorezivi.open(bytes);
  const info = json('info', '--json', file);
  delete info.file; delete info.file_base64; delete info.valid; delete info.error;
  check(JSON.stringify(picture.info) === JSON.stringify(info), `${name}: info is info --json's`);
  check(picture.verdict.valid && picture.verdict.kind === null, `${name}: valid`);
  check(rorezivi.isZo(bytes), `${name}: isZo`);
  for (const c of CASES) {
    const stem = `${path.basename(name, '.zo')}-${c.name}`;
    const png = path.join(out, `${stem}.png`), rgba = path.join(out, `${stem}.rgba`);
    execFileSync(cli, ['render', file, ...c.args, '-o', png]);
    const image = picture.render(c.options);
    check(image.data instanceof Uint8ClampedArray && image.data.length === image.width * image.height * 4,
      `${stem}: an ImageData-shaped image`);
    fs.writeFileSync(rgba, image.data);
    manifest.push({ png, rgba, width: image.width, height: image.height });
  }
  picture.close();
}
fs.writeFileSync(path.join(out, 'manifest.json'), JSON.stringify(manifest));

// A damaged picture: the tool's verdict, no description, no paint.
const cut = fs.readFileSync(path.join(samples, names[0])).subarray(0, 300);
fs.writeFileSync(path.join(out, 'cut.zo'), cut);
const expected = json('check', '--json', path.join(out, 'cut.zo')).error;
const { verdict, info, image } = rorezivi.render(cut, { width: 100 });
check(!verdict.valid && verdict.kind === expected.kind && verdict.offset === expected.offset &&
  verdict.message === expected.message && info === null && image === null,
  `a cut picture: the verdict of check --json (${verdict.kind} at ${verdict.offset})`);

// Errors, each a RoreziviError with its status.
const throws = (status, what, call) => {
  try { call(); check(false, `${what}: nothing thrown`); } catch (e) {
    check(e instanceof RoreziviError && e.status === status && e.message.length > 0, `${what}: ${e.status}: ${e.message}`);
  }
};
const good = fs.readFileSync(path.join(samples, names[0]));
throws('invalid', 'painting a cut picture', () => rorezivi.open(cut).render());
throws('beyond_limits', 'more bytes than the limit', () => rorezivi.open(good, { limits: { bytes: 100 } }));
throws('beyond_limits', 'a side past the limit', () => rorezivi.open(good, { limits: { side: 64 } }).render({ width: 65 }));
throws('bad_argument', 'a line width out of range', () => rorezivi.open(good).render({ lineWidth: 500 }));
throws('bad_argument', 'a colour that is none', () => rorezivi.open(good).render({ background: 'teal-ish' }));
const closed = rorezivi.open(good);
closed.close();
throws('bad_argument', 'a closed picture', () => closed.render());
check(!rorezivi.isZo(new Uint8Array([1, 2, 3, 4, 5])), 'isZo refuses other bytes');
check(rorezivi.imageLimits.side > 0 && rorezivi.interface[0] === 1, 'the image limits and the interface version');
console.log(`${manifest.length} images painted`);
process.exit(failed ? 1 : 0);
