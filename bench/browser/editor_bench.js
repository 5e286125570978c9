// The maze editor's pace in headless Chromium: how soon after an edit a 500 by 500 grid has been
// re-checked and its findings shown (the goal: within 50 ms), over single-cell clicks on a
// generated labyrinth, and how long a link to that maze is. A benchmark, not a test: it checks
// nothing.
//
//   NODE_PATH=build/browser-node/node_modules node bench/browser/editor_bench.js [EDITS] [KIND]
'use strict';
const path = require('path');
const puppeteer = require('puppeteer-core');
const { serve } = require('../../web/serve.js');
const { pressPlay } = require('../../tests/browser/browser_setup.js');

const edits = Number(process.argv[2] || 40);
const kind = process.argv[3] || 'labyrinth';
const pageDir = path.resolve(__dirname, '../../build-web/page');

const settled = (page) => page.waitForFunction(() => vellomar.editor.report() && !vellomar.editor.checkPending(), { timeout: 60000 });

async function main() {
  const server = await serve(pageDir);
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-sandbox'],
  });
  try {
    const page = await browser.newPage();
    await page.setViewport({ width: 1280, height: 1000 });
    await page.goto(`http://127.0.0.1:${server.address().port}/`);
    await pressPlay(page);
    await page.waitForFunction(() => window.vellomar && vellomar.game && vellomar.game.started, { timeout: 30000 });
    await page.click('#make-maze');
    await settled(page);
    await page.$eval('#editor-gen-size', (e) => { e.value = '500'; });
    await page.select('#editor-gen-kind', kind);
    await page.click('#editor-generate');
    await settled(page);
    const latencies = [], checks = [];
    for (let i = 0; i < edits; ++i) {
      const { x, y } = await page.evaluate((row) => vellomar.editor.pointAt(row, 250), 100 + i * 7);
      await page.keyboard.press(i % 2 ? '.' : '#');
      await page.mouse.click(x, y);
      await settled(page);
      const timing = await page.evaluate(() => ({ ...vellomar.editor.timings }));
      latencies.push(timing.latencyMs);
      checks.push(timing.checkMs);
    }
    const quantile = (values, q) => values.slice().sort((a, b) => a - b)[Math.min(values.length - 1, Math.floor(q * values.length))];
    console.log(`500 by 500 ${kind}, ${edits} edits: findings shown ${quantile(latencies, 0.5).toFixed(1)} ms after the edit ` +
                `(median; 90th percentile ${quantile(latencies, 0.9).toFixed(1)} ms), of which the check ` +
                `${quantile(checks, 0.5).toFixed(1)} ms (median); goal 50 ms`);
    await page.click('#editor-copy-link');
    await page.waitForFunction(() => location.hash.startsWith('#maze='));
    console.log(`its link: ${(await page.evaluate(() => location.href)).length} characters`);
  } finally {
    await browser.close();
    server.close();
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
