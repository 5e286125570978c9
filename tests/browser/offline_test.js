// The page offline and installed, from a static copy of the page's folder: after one visit
// every file of the page is kept and the game starts and plays with the server gone; a new
// version of the page replaces the old one whole; Chromium finds the page installable.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { serve, pageDir, launchChromium, openOn, waitForGame, gameState } = require('./chromium_page.js');

const root = path.resolve(__dirname, '../..');
let scratch, copy, browser, server;

test.before(async () => {
  scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'vellomar-offline-'));
  copy = path.join(scratch, 'page');
  fs.cpSync(pageDir, copy, { recursive: true });
  browser = await launchChromium();
});

test.after(async () => {
  if (browser) await browser.close();
  if (server && server.listening) await stopServing(server);
  fs.rmSync(scratch, { recursive: true, force: true });
});

// Every file of a folder, as paths relative to it.
function filesIn(folder) {
  return fs.readdirSync(folder, { recursive: true }).filter((f) => fs.statSync(path.join(folder, f)).isFile())
    .map((f) => f.split(path.sep).join('/')).sort();
}

// Each cache the page's origin holds, with the paths it keeps.
function caches(page) {
  return page.evaluate(async () => Promise.all((await window.caches.keys()).map(async (name) => ({
    name, files: (await (await window.caches.open(name)).keys()).map((r) => new URL(r.url).pathname.slice(1)).sort(),
  }))));
}

async function stopServing(server) {
  server.closeAllConnections();
  await new Promise((resolve) => server.close(resolve));
}

async function walks(page) {
  const before = await gameState(page);
  for (let i = 0; i < 5; ++i) {
    await page.keyboard.press('i');
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  return (await gameState(page)).x < before.x;
}

test('installable; after one visit the page plays offline, and a new version replaces the old whole', async () => {
  server = await serve(copy);
  const port = server.address().port;
  const url = `http://127.0.0.1:${port}/`;
  const page = await openOn(browser, url);
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 30000 });

  const cdp = await page.createCDPSession();
  const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
  assert.deepStrictEqual(installabilityErrors, [], 'Chromium finds the page installable');

  const kept = await caches(page);
  assert.strictEqual(kept.length, 1, 'one version kept');
  assert.deepStrictEqual(kept[0].files.filter((f) => f !== ''), filesIn(copy).filter((f) => f !== 'sw.js'),
                         'every file of the page is kept');

  // No server at all: the page still loads, and the game starts and plays.
  await stopServing(server);
  await page.reload();
  await waitForGame(page);
  assert.ok(await walks(page), 'the game plays offline');

  // A new version, built as the build makes it, on the same address.
  fs.appendFileSync(path.join(copy, 'play.js'), '\nwindow.vellomarPageVersion = 2;\n');
  execFileSync('cmake', [`-DPAGE_DIR=${copy}`, `-DWORKER=${path.join(root, 'web/offline/service_worker.js')}`,
                         '-P', path.join(root, 'web/offline/write_service_worker.cmake')]);
  server = await serve(copy, port);
  await page.reload();
  // The old version's page loads from its cache, finds the new one and reloads into it.
  await page.waitForFunction(() => window.vellomarPageVersion === 2, { timeout: 60000 });
  await waitForGame(page);
  const after = await caches(page);
  assert.strictEqual(after.length, 1, 'the old version is gone');
  assert.notStrictEqual(after[0].name, kept[0].name);
  const playJs = await page.evaluate(async () => (await (await window.caches.match('play.js')).text()));
  assert.match(playJs, /vellomarPageVersion = 2/, 'the new version\'s files, not the old ones');
  await stopServing(server);
  await page.close();
});
