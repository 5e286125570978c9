// Play by ear in the page: the switch is reached with Tab, named, remembered; with it on the
// game's sound guide sounds after steps and turns and in pulses, its words reach the polite live
// region, and the game is recorded as any other; with it off the guide is silent.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { spawnSync } = require('child_process');
const fs = require('fs');
const path = require('path');
const { root, runDir, useBrowser } = require('./browser_setup.js');

const setup = useBrowser(test, { scratch: 'vellomar-ear-', contextPerTest: true });

// The guide's timbres as the game numbers them (media/sound.h's GuideTimbre).
const kAhead = 0;
const kOrb = 2;

async function playMaze(page, text) {
  const file = path.join(setup.scratch, 'maze.txt');
  fs.writeFileSync(file, text);
  const before = await page.evaluate(() => vellomar.game);
  await (await page.$('#maze-file')).uploadFile(file);
  await page.waitForFunction((old) => vellomar.game !== old && vellomar.game.started, { timeout: 60000 }, before);
}

test('the switch is reached with Tab, named for screen readers and remembered', async () => {
  const page = await setup.open('');
  const state = () => page.$eval('#by-ear', (e) => ({ name: e.textContent.trim(), pressed: e.getAttribute('aria-pressed') }));
  assert.deepStrictEqual(await state(), { name: 'Play by ear', pressed: 'false' });
  assert.strictEqual(await page.$eval('#guide-news', (e) => e.getAttribute('aria-live')), 'polite');
  await page.evaluate(() => document.activeElement && document.activeElement.blur());
  let reached = false;
  for (let i = 0; i < 40 && !reached; ++i) {
    await page.keyboard.press('Tab');
    reached = await page.evaluate(() => document.activeElement.id === 'by-ear');
  }
  assert.ok(reached, 'Tab reaches the switch');
  await page.keyboard.press('Enter');
  assert.strictEqual((await state()).pressed, 'true');
  assert.strictEqual(await page.$eval('#guide-news', (e) => e.textContent), 'Play by ear on.');
  await page.reload();
  await page.waitForFunction(() => window.vellomar, { timeout: 60000 });
  assert.strictEqual((await state()).pressed, 'true', 'remembered');
  await page.close();
});

test('with the guide on, steps and pulses sound, an orb taken is told, and the game replays natively', async () => {
  const page = await setup.open('?test');
  await page.click('#by-ear');
  await playMaze(page, '#####\n#.O.#\n#...#\n#.X.#\n#...#\n#####\n');
  const ticks = (n) => page.evaluate((count) => vellomar.game._vellomarAdvance(count), n);
  await page.evaluate(() => vellomar.game._vellomarDrawFrame());
  await page.evaluate(() => vellomar.ear.log.splice(0));
  for (let i = 0; i < 14; ++i) {
    await page.keyboard.press('i');
    await ticks(7);
  }
  await ticks(200);
  const log = await page.evaluate(() => vellomar.ear.log.slice());
  const ahead = log.filter((t) => t.timbre === kAhead);
  assert.ok(ahead.length >= 8, `${ahead.length} tones of what is ahead`);
  assert.ok(ahead[0].frequency > ahead[ahead.length - 1].frequency, 'higher with more room ahead');
  // The orb pulses once, from straight ahead, before it is taken; then there is none to sound.
  const orbs = log.filter((t) => t.timbre === kOrb);
  assert.strictEqual(orbs.length, 1);
  assert.ok(Math.abs(orbs[0].bearing) < 1, `the orb is heard from ${orbs[0].bearing} degrees`);
  const told = await page.evaluate(() => vellomar.ear.told.slice());
  assert.ok(told.includes('orb taken, 1 of 1'), told.join('; '));
  assert.match(await page.$eval('#guide-news', (e) => e.textContent), /^(orb taken, 1 of 1|otto caught, \d+)$/);
  const bytes = await page.evaluate(() => {
    window.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', code: 'Escape', keyCode: 27 }));
    return Array.from(vellomar.recording() || []);
  });
  await page.waitForSelector('#end:not([hidden])');
  const file = path.join(setup.scratch, 'by-ear.rec');
  fs.writeFileSync(file, Buffer.from(bytes));
  const checked = spawnSync(path.join(root, 'build/demo/vellomar-demo'), ['check', file], { cwd: runDir, encoding: 'utf8' });
  assert.strictEqual(checked.status, 0, checked.stdout + checked.stderr);
  assert.match(checked.stdout, /orbs 1, .*every digest matched/);
  await page.close();
});

test('with the guide off, the game makes no guide sound', async () => {
  const page = await setup.open('?test');
  await page.evaluate(() => vellomar.game._vellomarDrawFrame());
  for (let i = 0; i < 5; ++i) {
    await page.keyboard.press('i');
    await page.evaluate(() => vellomar.game._vellomarAdvance(7));
  }
  await page.evaluate(() => vellomar.game._vellomarAdvance(400));
  assert.deepStrictEqual(await page.evaluate(() => vellomar.ear.log), []);
  assert.strictEqual(await page.$eval('#guide-news', (e) => e.textContent), '');
  assert.deepStrictEqual(await page.evaluate(() => vellomar.ear.told), []);
  await page.close();
});
