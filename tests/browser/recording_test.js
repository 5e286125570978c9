// Recorded games in the page, held to the native programs both ways: a game played in the page
// and saved replays natively with every digest matching, and native recordings (the shipped
// ones and a sample of the corpus) replay in the page the same way; a watched one is taken back
// and forth with its controls; Time it shows the demo's figures, ?time times shipped.rec as the page loads,
// and the page's multiples of its fill limit agree with vellomar-demo time's on the same machine.
// Run by scripts/test as page_test.js is.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { spawnSync } = require('child_process');
const fs = require('fs');
const path = require('path');
const { root, runDir, useBrowser, sleep } = require('./browser_setup.js');
const { countersRect } = require('./frame_compare.js');

const demo = path.join(root, 'build/demo/vellomar-demo');
const recordings = path.join(root, 'data/recordings');
const shipped = path.join(recordings, 'shipped.rec');
const corpusDir = path.join(root, 'tests/corpus');
// How far the page's multiples of the fill limit may be from the native ones, either way. The page
// draws through WebGL on SwiftShader, the native game through Mesa's llvmpipe; on the shared
// two-core machine the page came within 1.16 of the native run beside it in one run and within
// 2.5 to 2.7 in another, while two native runs alone, one of them beside a build, differed by 1.9
// (median 1.32 and 2.51 x). Twice that scatter: a page that measured nothing gave 0.00 x.
const kMultipleFactor = 4;
const setup = useBrowser(test, { scratch: 'vellomar-recording-' });

// Gives the page a recording through its Watch picker, and waits until the replay has started.
async function watch(page, file) {
  const before = await page.evaluateHandle(() => vellomar.game);  // a handle: the module itself, not a copy
  await (await page.$('#recording-file')).uploadFile(file);
  await page.waitForFunction((old) => vellomar.game !== old && vellomar.game.started, { timeout: 30000 }, before);
}

// The figures of a Time it, once it has ended: asked for every second from here, since a wait in
// the page would outlast the browser's answer to one call.
async function timingOf(page) {
  const deadline = Date.now() + 1800000;  // only a hang takes this long
  for (;;) {
    const lines = await page.evaluate(() => vellomar.timing);
    if (lines) return lines;
    assert.ok(Date.now() < deadline, 'Time it never ended');
    await sleep(1000);
  }
}

// The native demo's check of a recording, run where the shipped data is.
function checkNatively(file) {
  return spawnSync(demo, ['check', file], { cwd: runDir, encoding: 'utf8' });
}

// The figures of vellomar-demo time, or of Time it: {median, slow} multiples of the fill limit.
function multiples(lines) {
  const m = lines.join('\n').match(/median frame [\d.]+ ms = ([\d.]+) x the fill limit; 90th percentile [\d.]+ ms = ([\d.]+) x/);
  assert.ok(m, lines.join('\n'));
  return { median: Number(m[1]), slow: Number(m[2]) };
}

function assertTimingLines(lines, firstLine) {
  assert.match(lines[0], firstLine);
  assert.match(lines[1], /^frames \d+ in [\d.]+ s: \d+ frames a second$/);
  assert.match(lines[2], /^median frame [\d.]+ ms = [\d.]+ x the fill limit; 90th percentile [\d.]+ ms = [\d.]+ x$/);
  assert.match(lines[3], /^fill limit [\d.]+ ms: one window-filling lit, textured, fogged pass in this window$/);
  // A fill pass that measured the GPU's work, not only the calls that queue it.
  const fill = Number(lines[3].match(/^fill limit ([\d.]+) ms/)[1]);
  assert.ok(fill > 0.05, `the fill pass measured ${fill} ms`);
}

test('a game played and saved in the page replays natively with every digest matching', async () => {
  const page = await setup.open('?test');
  const ticks = (n) => page.evaluate((count) => vellomar.game._vellomarAdvance(count), n);
  await page.evaluate(() => vellomar.game._vellomarDrawFrame());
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
    return Array.from(vellomar.recording() || []);
  });
  await page.waitForSelector('#end:not([hidden])');
  const file = path.join(setup.scratch, 'page-game.rec');
  fs.writeFileSync(file, Buffer.from(bytes));
  const checked = checkNatively(file);
  assert.strictEqual(checked.status, 0, checked.stdout + checked.stderr);
  assert.match(checked.stdout, /: 644 ticks, orbs \d+, ottos \d+; every digest matched \(5\)\nno result: \d+ of the maze.s 10 orbs taken\n$/);
  await page.close();
});

test('the shipped recordings and a sample of the corpus replay in the page as natively, every digest matching', async () => {
  // From the corpus: the rounding tie that a C library's own sine walks onto, every teleporter
  // digit, an otto frozen and met in a field of freezers, the grid's edge and the void, and a
  // room whose every orb is taken (the run's result).
  const corpus = ['heading-tie.rec', 'digits.rec', 'field-freezers.rec', 'edge.rec', 'room.rec'].map((name) => path.join(corpusDir, name));
  for (const file of [path.join(recordings, 'shipped.rec'), path.join(recordings, 'labyrinth-500.rec'), ...corpus]) {
    const name = path.basename(file);
    const page = await setup.open('?test');
    await watch(page, file);
    // The checker's lines, its first naming the file as the page knows it.
    const native = checkNatively(file).stdout.trim().split('\n');
    native[0] = native[0].replace(/^[^:]*: /, `${name}: `);
    await page.evaluate(() => vellomar.game._vellomarDrawFrame());
    // The replay ends the module when the recording ends.
    await page.evaluate(() => { try { vellomar.game._vellomarAdvance(1000000); } catch (e) { /* its end */ } });
    await page.waitForFunction(() => vellomar.replayEnded, { timeout: 120000 });
    const ended = await page.evaluate(() => vellomar.replayEnded);
    assert.strictEqual(ended.status, 0, ended.printed.join('\n'));
    assert.deepStrictEqual(ended.printed.slice(-native.length), native);
    await page.close();
  }
});

test('a watched recording pauses, steps a tick either way, jumps and follows its position bar, showing the tick and game time', async () => {
  const page = await setup.open('?test');  // the test runs the ticks; nothing moves by itself
  await watch(page, shipped);
  const shown = () => page.evaluate(() => ({
    where: document.getElementById('watch-where').textContent,
    bar: Number(document.getElementById('watch-position').value),
    max: Number(document.getElementById('watch-position').max),
    pause: document.getElementById('watch-pause').textContent,
  }));
  const state = () => page.evaluate(() => vellomar.game.UTF8ToString(vellomar.game._vellomarState()));
  const ticks = (n) => page.evaluate((count) => vellomar.game._vellomarAdvance(count), n);
  const shownAt = (tick) => page.waitForFunction((t) => Number(document.getElementById('watch-position').value) === t, {}, tick);

  assert.strictEqual(await page.$eval('#watch-controls', (e) => e.hidden), false);
  await page.evaluate(() => vellomar.game._vellomarDrawFrame());
  await ticks(999);
  const at999 = await state();
  await ticks(1);
  const at1000 = await state();
  await ticks(500);
  await shownAt(1500);
  assert.deepStrictEqual(await shown(), {
    where: 'tick 1500 of 25275, 7.50 s of 126.37 s', bar: 1500, max: 25275, pause: 'Pause',
  });

  // Five seconds on and back twice, then a tick back: each as the straight replay left it.
  await page.click('#watch-forward-5');
  await shownAt(2500);
  await page.click('#watch-back-5');
  await page.click('#watch-back-5');
  await shownAt(500);
  await page.click('#watch-forward-1');
  await shownAt(501);
  assert.strictEqual((await shown()).pause, 'Play', 'a step pauses');
  await page.$eval('#watch-position', (bar) => {
    bar.value = '1000';
    bar.dispatchEvent(new Event('input'));
  });
  assert.strictEqual(await state(), at1000);
  await page.click('#watch-back-1');
  assert.strictEqual(await state(), at999);
  assert.deepStrictEqual(await shown(), {
    where: 'tick 999 of 25275, 4.99 s of 126.37 s', bar: 999, max: 25275, pause: 'Play',
  });
  // The same moves from the keyboard, on the game.
  await page.focus('#canvas');
  await page.keyboard.press('.');
  assert.strictEqual(await state(), at1000);
  await page.keyboard.press(' ');
  await page.waitForFunction(() => document.getElementById('watch-pause').textContent === 'Pause');
  await page.keyboard.press('Escape');
  await page.waitForFunction(() => vellomar.replayEnded);
  assert.strictEqual(await page.$eval('#watch-controls', (e) => e.hidden), true);
  await page.close();
});

test('Time it replays the recording last watched as fast as the page draws and shows the figures', async () => {
  // The first 1000 ticks of the shipped recording, ended there: a whole recording of its own.
  const text = fs.readFileSync(shipped, 'latin1');
  const cut = text.indexOf('\ndigest 1000 ');
  const file = path.join(setup.scratch, 'short.rec');
  fs.writeFileSync(file, text.slice(0, text.indexOf('\n', cut + 1) + 1) + 'end 1000\n', 'latin1');

  const page = await setup.open('');
  await watch(page, file);
  await page.click('#time-it');
  assertTimingLines(await timingOf(page),
                    /^short\.rec: 1000 ticks, orbs \d+, ottos \d+; every digest matched \(6\)$/);
  assert.strictEqual(await page.$eval('#timing', (e) => e.hidden), false);
  await page.close();
});

test('?time times shipped.rec as the page loads, in multiples of the fill limit near the native ones, and leaves the game\'s picture', async () => {
  // Native first, then the page: the two runs must not share the machine.
  const native = spawnSync(demo, ['time', 'recordings/shipped.rec'], { cwd: runDir, encoding: 'utf8' });
  assert.strictEqual(native.status, 0, native.stdout + native.stderr);
  const nativeLines = native.stdout.trim().split('\n');

  const page = await setup.open('?time');
  assert.ok(await page.evaluate(() => vellomar.game.replayMode === 'time'), 'a timed replay, not a game');
  const lines = await timingOf(page);
  assertTimingLines(lines, /^shipped\.rec: 25275 ticks, orbs 3, ottos 2; every digest matched \(128\)$/);
  assert.strictEqual(await page.$eval('#timing', (e) => e.textContent), lines.join('\n'));
  const inPage = multiples(lines), natively = multiples(nativeLines);
  console.log(`vellomar-demo time:\n  ${nativeLines.slice(1).join('\n  ')}\nthe page:\n  ${lines.slice(1).join('\n  ')}`);
  for (const which of ['median', 'slow']) {
    const ratio = inPage[which] / natively[which];
    assert.ok(ratio <= kMultipleFactor && ratio >= 1 / kMultipleFactor,
              `${which}: ${inPage[which]} x the fill limit in the page, ${natively[which]} x natively`);
  }

  // The canvas shows the game's last picture, not the fill pass's square of texture: the game's
  // counters, pure green, stand in its top right corner.
  const counterPixels = await page.evaluate(({ left, top, right, bottom }) => {
    const canvas = document.getElementById('canvas');
    const copy = new OffscreenCanvas(canvas.width, canvas.height).getContext('2d');
    copy.drawImage(canvas, 0, 0);
    const { data } = copy.getImageData(left, top, right - left, bottom - top);
    let green = 0;
    for (let i = 0; i < data.length; i += 4) if (data[i] < 60 && data[i + 1] > 200 && data[i + 2] < 60) ++green;
    return green;
  }, countersRect);
  assert.ok(counterPixels > 100, `${counterPixels} pixels of the counters' green`);
  await page.close();
});
