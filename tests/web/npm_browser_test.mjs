// The npm package in headless Chromium: a page of a scratch project imports the installed
// module, paints a sample into a canvas, and hands back the module's RGBA, which must be
// rorezivi-cli's PNG of the same options; the page fetches nothing but its own files.
// Arguments: the scratch project (the package in its node_modules), a sample, rorezivi-cli,
// a scratch folder.
import fs from 'node:fs';
import path from 'node:path';
import { execFileSync } from 'node:child_process';
import { serve, launch, readPng, within } from './harness.mjs';

const [project, sample, cli, work] = process.argv.slice(2);
fs.copyFileSync(sample, path.join(project, 'sample.zo'));
fs.writeFileSync(path.join(project, 'index.html'), `<!doctype html>
<canvas id="view"></canvas>
<script type="module">
  import { load } from './node_modules/rorezivi/rorezivi.mjs';
  try {
    const rorezivi = await load();
    const bytes = new Uint8Array(await (await fetch('sample.zo')).arrayBuffer());
    const { verdict, info, image } = rorezivi.render(bytes, { width: 320, inverse: true });
    const canvas = document.getElementById('view');
    canvas.width = image.width;
    canvas.height = image.height;
    canvas.getContext('2d').putImageData(new ImageData(image.data, image.width, image.height), 0, 0);
    let text = '';
    for (const b of image.data) text += String.fromCharCode(b);
    window.result = { valid: verdict.valid, name: info.picture_name_shown, width: image.width,
      height: image.height, rgba: btoa(text) };
  } catch (e) {
    window.result = { error: String(e && e.stack || e) };
  }
</script>
`);
const expectedPng = path.join(work, 'browser-cli.png');
execFileSync(cli, ['render', sample, '-W', '320', '--invers', '-o', expectedPng]);
const expected = readPng(fs.readFileSync(expectedPng));

const server = await serve(path.resolve(project));
const chromium = await launch();
let failed = 0;
const check = (ok, what) => { console.log(`${ok ? 'ok' : 'FAIL'}: ${what}`); if (!ok) failed++; };
try {
  const page = await chromium.browser.newPage();
  const outside = [];
  // The embedded WebAssembly comes from a data: address, which asks no server.
  page.on('request', (r) => { if (!/^data:/.test(r.url()) && !r.url().startsWith(server.origin)) outside.push(r.url()); });
  await within(60000, 'the page', page.goto(`${server.origin}/index.html`));
  await within(60000, 'the paint', page.waitForFunction('window.result !== undefined'));
  const result = await page.evaluate('window.result');
  if (result.error) throw new Error(result.error);
  const rgba = Buffer.from(result.rgba, 'base64');
  check(result.valid && result.name.length > 0, `the verdict and the name (${result.name})`);
  check(result.width === expected.width && result.height === expected.height &&
    Buffer.compare(rgba, Buffer.from(expected.data)) === 0,
    `the page's RGBA, ${result.width} x ${result.height}, is render -W 320 --invers's PNG`);
  check(outside.length === 0 && !server.requests.some((p) => p.endsWith('.wasm')),
    `nothing fetched but the page's own files (${server.requests.join(' ')}; elsewhere: ${outside.join(' ').slice(0, 200)})`);
} finally {
  await chromium.close();
  await server.close();
}
process.exit(failed ? 1 : 0);
