// The screenshots of the web page in docs/: a picture, the menu open, the F2 box.
//   node screenshots.mjs PAGE_DIR DOCS_DIR
import path from 'node:path';
import { serve, launch } from './harness.mjs';

const [pageDir, docs] = process.argv.slice(2).map((p) => path.resolve(p));
const server = await serve(pageDir);
const { browser, close } = await launch();
const page = await browser.newPage();
await page.setViewport({ width: 680, height: 580 });
await page.goto(`${server.origin}/index.html?file=examples/vga_showcase.zo`);
await page.evaluate(() => rorezivi.ready);
await page.screenshot({ path: path.join(docs, 'web-picture.png') });
const bar = (await page.$$('#menubar .bar-item'))[1];
await bar.click();
const rows = await page.$$('.popup .item');
await rows[0].hover();
await new Promise((r) => setTimeout(r, 100));
await page.screenshot({ path: path.join(docs, 'web-menu.png') });
await page.keyboard.press('Escape');
await page.keyboard.press('Escape');
await page.keyboard.press('F2');
await page.evaluate(() => rorezivi.idle());
await page.screenshot({ path: path.join(docs, 'web-info-box.png') });
await close();
await server.close();
