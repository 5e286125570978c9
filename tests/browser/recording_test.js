// Recorded games in the page, held to the native programs both ways: a game played in the page
// and saved replays natively with every digest matching, and a native recording replays in the
// page the same way; Time it shows the demo's figures. Run by scripts/test as page_test.js is.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { spawnSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { launchChromium } = require('./chromium_page.js');
const { serve } = require('../../web/serve.js');

const root = path.resolve(__dirname, '../..');
const pageDir = path.join(root, 'build-web/page');
const runDir = path.join(root, 'build/run');
const demo = path.join(root, 'build/demo/vellomar-demo');
const recordings = path.join(root, 'data/recordings');
const shipped = path.join(recordings, 'shipped.rec');

let server, browser, baseUrl, scratch;

test.before(async () => {
  scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'vellomar-recording-'));
  server = await serve(pageDir);
  baseUrl = `http://127.0.0.1:${server.address().port}/`;
  browser = await launchChromium();
});

test.after(async () => {
  if (browser) await browser.close();
  if (server) server.close();
  if (!process.exitCode) fs.rmSync(scratch, { recursive: true, force: true });
});

async function openPage(query) {
  const page = await browser.newPage();
  page.on('pageerror', (error) => console.log(`page error: ${error.message}`));
  await page.goto(baseUrl + query);
  await page.waitForFunction(() => window.vellomarGame && window.vellomarGame.started, { timeout: 30000 });
  return page;
}

// Gives the page a recording through its Watch picker, and waits until the replay has started.
async function watch(page, file) {
  const before = await page.evaluate(() => window.vellomarGame);
  await (await page.$('#recording-file')).uploadFile(file);
  await page.waitForFunction((old) => window.vellomarGame !== old && window.vellomarGame.started,
                             { timeout: 30000 }, before);
}

// The native demo's check of a recording, run where the shipped data is.
function checkNatively(file) {
  return spawnSync(demo, ['check', file], { cwd: runDir, encoding: 'utf8' });
}

test('a game played and saved in the page replays natively with every digest matching', async () => {
  const page = await openPage('?test');
  const ticks = (n) => page.evaluate((count) => window.vellomarGame._vellomarAdvance(count), n);
  await page.evaluate(() => window.vellomarGame._vellomarDrawFrame());
  await page.keyboard.press('t');
  for (let i = 0; i < 12; ++i) {
    await page.keyboard.press('i');
    await ticks(7);
  }
  for (let i = 0; i < 20; ++i) {
    await page.keyboard.press('l');
    await ticks(1);
  }
  await page.keyboard.press('m');
  for (let i = 0; i < 8; ++i) {
    await page.keyboard.press('i');
    await ticks(30);
  }
  await ticks(300);
  // The recording is whole the moment the game ends (the end screen can save it at once), read
  // in the same task as the Esc that ends it.
  const bytes = await page.evaluate(() => {
    window.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', code: 'Escape', keyCode: 27 }));
    return Array.from(window.vellomarRecording() || []);
  });
  await page.waitForSelector('#end:not([hidden])');
  const file = path.join(scratch, 'page-game.rec');
  fs.writeFileSync(file, Buffer.from(bytes));
  const checked = checkNatively(file);
  assert.strictEqual(checked.status, 0, checked.stdout + checked.stderr);
  assert.match(checked.stdout, /: 644 ticks, orbs \d+, ottos \d+; every digest matched \(5\)\n$/);
  await page.close();
});

test('the shipped recordings replay in the page as natively, every digest matching', async () => {
  for (const name of ['shipped.rec', 'labyrinth-500.rec']) {
    const file = path.join(recordings, name);
    const page = await openPage('?test');
    await watch(page, file);
    const native = checkNatively(file).stdout.replace(/^[^:]*: /, '');
    await page.evaluate(() => window.vellomarGame._vellomarDrawFrame());
    // The replay ends the module when the recording ends.
    await page.evaluate(() => { try { window.vellomarGame._vellomarAdvance(1000000); } catch (e) { /* its end */ } });
    await page.waitForFunction(() => window.vellomarReplayEnded, { timeout: 120000 });
    const ended = await page.evaluate(() => window.vellomarReplayEnded);
    assert.strictEqual(ended.status, 0, ended.printed.join('\n'));
    assert.strictEqual(ended.printed[ended.printed.length - 1], `${name}: ${native.trim()}`);
    await page.close();
  }
});

test('Time it replays a recording as fast as the page draws and shows the figures', async () => {
  // The first 1000 ticks of the shipped recording, ended there: a whole recording of its own.
  const text = fs.readFileSync(shipped, 'latin1');
  const cut = text.indexOf('\ndigest 1000 ');
  const short = text.slice(0, text.indexOf('\n', cut + 1) + 1) + 'end 1000\n';
  const file = path.join(scratch, 'short.rec');
  fs.writeFileSync(file, short, 'latin1');

  const page = await openPage('');
  await watch(page, file);
  await page.click('#time-it');
  await page.waitForFunction(() => window.vellomarTiming, { timeout: 300000 });
  const lines = await page.evaluate(() => window.vellomarTiming);
  assert.match(lines[0], /^short\.rec: 1000 ticks, orbs \d+, ottos \d+; every digest matched \(6\)$/);
  assert.match(lines[1], /^frames 1000 in [\d.]+ s: \d+ frames a second$/);
  assert.match(lines[2], /^median frame [\d.]+ ms = [\d.]+ x the fill limit; 90th percentile [\d.]+ ms = [\d.]+ x$/);
  assert.match(lines[3], /^fill limit [\d.]+ ms: one window-filling lit, textured, fogged pass in this window$/);
  assert.strictEqual(await page.$eval('#timing', (e) => e.hidden), false);
  await page.close();
});
