// The page offline and installed, from a static copy of the page's folder: after one visit
// every file of the page is kept and the game starts and plays with the server gone; a new
// version of the page replaces the old one whole; Chromium finds the page installable; keeping
// the files waits until the first game has started, even when a maze link must be read first.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { execFileSync } = require('child_process');
const fs = require('fs');
const path = require('path');
const { root, pageDir, useBrowser, waitForGame, walks } = require('./browser_setup.js');
const zlib = require('zlib');
const { serve } = require('../../web/serve.js');
const { precompress } = require('../../web/precompress.js');

// The page's own server is this test's: it serves a copy of the page, and stops and starts again.
const setup = useBrowser(test, { scratch: 'vellomar-offline-', serve: false });
let copy, server, linkServer;

test.before(() => {
  copy = path.join(setup.scratch, 'page');
  fs.cpSync(pageDir, copy, { recursive: true });
});

test.after(async () => {
  for (const running of [server, linkServer]) if (running && running.listening) await stopServing(running);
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

test('installable; after one visit the page plays offline, and a new version replaces the old whole', async () => {
  server = await serve(copy);
  const port = server.address().port;
  const url = `http://127.0.0.1:${port}/`;
  const page = await setup.open(url);
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 30000 });

  const cdp = await page.createCDPSession();
  const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
  assert.deepStrictEqual(installabilityErrors, [], 'Chromium finds the page installable');

  const kept = await caches(page);
  assert.strictEqual(kept.length, 1, 'one version kept');
  // The brotli and gzip copies are the same files as sent.
  assert.deepStrictEqual(kept[0].files.filter((f) => f !== ''),
                         filesIn(copy).filter((f) => f !== 'sw.js' && !/\.(br|gz)$/.test(f)),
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
  precompress(copy);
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

test('with a maze link as the first visit, the service worker registers only after that maze\'s game has started', async () => {
  // A browser context of its own: a first visit, with no worker from the test before.
  setup.context = await setup.browser.createBrowserContext();
  linkServer = await serve(copy);
  const maze = Buffer.from('#####\n#...#\n#.X.#\n#...#\n#####\n');
  const link = `http://127.0.0.1:${linkServer.address().port}/#maze=${zlib.deflateRawSync(maze).toString('base64url')}`;
  const page = await setup.open(link, { beforeLoad: (tab) => tab.evaluateOnNewDocument(() => {
    const container = navigator.serviceWorker;
    const register = container.register.bind(container);
    container.register = (...args) => {
      window.registeredAt = performance.now();
      return register(...args);
    };
  }) });
  await page.evaluate(() => navigator.serviceWorker.ready);
  const { registeredAt, startedAt } = await page.evaluate(() => ({ registeredAt: window.registeredAt, startedAt: vellomar.game.startedAt }));
  // The linked maze is played: the player stands on its 'X'.
  await page.waitForFunction(() => vellomar.game.UTF8ToString(vellomar.game._vellomarState()).startsWith('eye 12.5 12.5 '),
                             { timeout: 30000 });
  assert.ok(registeredAt >= startedAt, `registered at ${registeredAt} ms, the game started at ${startedAt} ms`);
  await stopServing(linkServer);
  await page.close();
});
