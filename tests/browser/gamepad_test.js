// Gamepads in the page, through a stand-in navigator.getGamepads(): each button and stick
// direction raises its key's events on the canvas, forward and the turns repeat while held as a
// held key does, the page says which button does what while a pad is connected, and a game
// played with a pad replays natively with every digest matching.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { spawnSync } = require('child_process');
const fs = require('fs');
const path = require('path');
const { root, runDir, useBrowser, gameState, sleep } = require('./browser_setup.js');

const setup = useBrowser(test, { scratch: 'vellomar-gamepad-' });

// One stand-in pad in the standard layout, set from the test through window.testPad.
function standInPad() {
  window.testPad = { connected: false, pressed: [], axes: [0, 0, 0, 0] };
  navigator.getGamepads = () => {
    const pad = window.testPad;
    if (!pad.connected) return [null];
    const buttons = Array.from({ length: 17 }, (_, i) => ({ pressed: pad.pressed.includes(i), value: pad.pressed.includes(i) ? 1 : 0 }));
    return [{ id: 'stand-in', index: 0, connected: true, mapping: 'standard', buttons, axes: pad.axes, timestamp: performance.now() }];
  };
  // Every key event that reaches the game, with when it came.
  window.keysSeen = [];
  for (const type of ['keydown', 'keyup']) {
    window.addEventListener(type, (e) => window.keysSeen.push({ type, key: e.key, code: e.code, keyCode: e.keyCode, repeat: e.repeat, at: performance.now() }));
  }
}

async function openWithPad() {
  return setup.open('?test', { beforeLoad: (page) => page.evaluateOnNewDocument(standInPad) });
}
const setPad = (page, pad) => page.evaluate((p) => Object.assign(window.testPad, p), pad);
// A few animation frames, in each of which the page polls the pad.
const frames = (page, n = 3) => page.evaluate((count) => new Promise((resolve) => {
  const next = (left) => (left ? requestAnimationFrame(() => next(left - 1)) : resolve());
  next(count);
}), n);
const takeKeys = (page) => page.evaluate(() => window.keysSeen.splice(0));

test('each button and stick direction raises its key; the page names the buttons while a pad is connected', async () => {
  const page = await openWithPad();
  const notice = () => page.$eval('#gamepad-notice', (e) => (e.hidden ? '' : e.textContent));
  await frames(page);
  assert.strictEqual(await notice(), '');
  await setPad(page, { connected: true });
  await frames(page);
  assert.match(await notice(), /^Gamepad connected: .*A steps forward.*Y map view, X fog, B textures, Start ends the game\.$/);
  assert.strictEqual(await page.$eval('#gamepad-notice', (e) => e.getAttribute('role')), 'status');

  const cases = [
    { name: 'A', pad: { pressed: [0] }, key: 'i', code: 'KeyI', keyCode: 73 },
    { name: 'arrow up', pad: { pressed: [12] }, key: 'i', code: 'KeyI', keyCode: 73 },
    { name: 'stick up', pad: { axes: [0, -0.9, 0, 0] }, key: 'i', code: 'KeyI', keyCode: 73 },
    { name: 'stick left', pad: { axes: [-0.9, 0, 0, 0] }, key: 'j', code: 'KeyJ', keyCode: 74 },
    { name: 'left shoulder', pad: { pressed: [4] }, key: 'j', code: 'KeyJ', keyCode: 74 },
    { name: 'arrow right', pad: { pressed: [15] }, key: 'l', code: 'KeyL', keyCode: 76 },
    { name: 'Y', pad: { pressed: [3] }, key: 'm', code: 'KeyM', keyCode: 77 },
    { name: 'X', pad: { pressed: [2] }, key: 'f', code: 'KeyF', keyCode: 70 },
    { name: 'B', pad: { pressed: [1] }, key: 't', code: 'KeyT', keyCode: 84 },
    { name: 'a stick at rest, Back', pad: { axes: [0.3, 0.4, 0, 0], pressed: [8] }, key: null },
  ];
  await takeKeys(page);
  for (const c of cases) {
    await setPad(page, { pressed: [], axes: [0, 0, 0, 0], ...c.pad });
    await frames(page);
    await setPad(page, { pressed: [], axes: [0, 0, 0, 0] });
    await frames(page);
    const seen = (await takeKeys(page)).map(({ type, key, code, keyCode, repeat }) => ({ type, key, code, keyCode, repeat }));
    const expected = c.key ? [{ type: 'keydown', key: c.key, code: c.code, keyCode: c.keyCode, repeat: false },
                              { type: 'keyup', key: c.key, code: c.code, keyCode: c.keyCode, repeat: false }] : [];
    assert.deepStrictEqual(seen, expected, c.name);
  }

  // Held: forward repeats from half a second on, the map view's button does not.
  await setPad(page, { pressed: [0, 3] });
  await sleep(900);
  await setPad(page, { pressed: [] });
  await frames(page);
  const held = await takeKeys(page);
  const downs = (key) => held.filter((e) => e.type === 'keydown' && e.key === key);
  assert.strictEqual(downs('m').length, 1);
  const forward = downs('i');
  assert.strictEqual(forward[0].repeat, false);
  assert.ok(forward.length >= 3, `${forward.length} presses in 900 ms`);
  assert.ok(forward.slice(1).every((e) => e.repeat), 'the later ones are repeats');
  assert.ok(forward[1].at - forward[0].at >= 500 - 1, `first repeat after ${forward[1].at - forward[0].at} ms`);

  await setPad(page, { connected: false });
  await frames(page);
  assert.strictEqual(await notice(), '');
  await page.close();
});

test('a game played with a gamepad in the page replays natively with every digest matching', async () => {
  const page = await openWithPad();
  const ticks = (n) => page.evaluate((count) => vellomar.game._vellomarAdvance(count), n);
  const press = async (pad, tickCount) => {
    await setPad(page, { pressed: [], axes: [0, 0, 0, 0], ...pad });
    await frames(page);
    await setPad(page, { pressed: [], axes: [0, 0, 0, 0] });
    await frames(page);
    await ticks(tickCount);
  };
  await page.evaluate(() => vellomar.game._vellomarDrawFrame());
  await setPad(page, { connected: true });
  const before = await gameState(page);
  await press({ pressed: [1] }, 1);  // textures
  for (let i = 0; i < 10; ++i) await press({ pressed: [0] }, 7);
  for (let i = 0; i < 12; ++i) await press({ axes: [0.9, 0, 0, 0] }, 1);
  await press({ pressed: [2] }, 1);  // fog
  for (let i = 0; i < 6; ++i) await press({ axes: [0, -1, 0, 0] }, 20);
  await ticks(200);
  const after = await gameState(page);
  assert.notStrictEqual(after.heading, before.heading, 'the pad turned the player');
  assert.ok(after.x !== before.x || after.y !== before.y, 'the pad walked the player');
  // Start ends the game; its recording is whole once the end screen shows.
  await setPad(page, { pressed: [9] });
  await page.waitForSelector('#end:not([hidden])');
  const bytes = await page.evaluate(() => Array.from(vellomar.recording() || []));
  const file = path.join(setup.scratch, 'gamepad-game.rec');
  fs.writeFileSync(file, Buffer.from(bytes));
  const checked = spawnSync(path.join(root, 'build/demo/vellomar-demo'), ['check', file], { cwd: runDir, encoding: 'utf8' });
  assert.strictEqual(checked.status, 0, checked.stdout + checked.stderr);
  assert.match(checked.stdout, /: \d+ ticks, orbs \d+, ottos \d+; every digest matched \(\d+\)\nno result: \d+ of the maze.s 10 orbs taken\n$/);
  await page.close();
});
