// Challenges in the page, held to the native checker both ways: a run recorded natively is
// checked in the page to the same tick and raced with its ghost where its player was; a faster
// race offers its own run as a link, which the native checker and the page both give the same
// result; links that are damaged, altered or hold no run to beat are each refused with one line
// and nothing else starts. Run by scripts/test as the other browser tests are.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { spawnSync } = require('child_process');
const fs = require('fs');
const path = require('path');
const { root, runDir, useBrowser } = require('./browser_setup.js');

const checker = path.join(root, 'build/demo/vellomar-demo-check');
const corpusDir = path.join(root, 'tests/corpus');
// The room of the corpus: its player waits, then takes both orbs, the last at tick 6609.
const room = path.join(corpusDir, 'room.rec');
const setup = useBrowser(test, { scratch: 'vellomar-challenge-' });

// The native checker's result line for a recording's bytes.
function nativeResult(bytes, name) {
  const file = path.join(setup.scratch, name);
  fs.writeFileSync(file, Buffer.from(bytes));
  const checked = spawnSync(checker, [file], { cwd: runDir, encoding: 'utf8' });
  assert.strictEqual(checked.status, 0, checked.stdout + checked.stderr);
  return checked.stdout.trim().split('\n').pop();
}

// The page's challenge link for a recording's bytes (through the page's own module).
async function linkFor(page, bytes) {
  const offered = await page.evaluate(async (data) =>
    (await import('./challenge-link.js')).challengeLinkFor(new Uint8Array(data)), Array.from(bytes));
  assert.ok(offered.link, `no link: ${JSON.stringify(offered)}`);
  return offered.link;
}

// Opens the page at `link` (under ?test, so the test runs the check's one tick), and once the
// run has been checked returns what the page shows.
async function openChallenge(link) {
  const page = await setup.open(link.replace(/^[^#]*/, '?test'), { until: null });
  const checking = () => (vellomar.game && vellomar.game.started) || !document.getElementById('message').hidden;
  await page.waitForFunction(checking, { timeout: 60000 });
  await page.evaluate(() => {
    try {
      vellomar.game._vellomarDrawFrame();
      vellomar.game._vellomarAdvance(1);
    } catch (e) { /* the check ends its module */ }
  });
  await page.waitForFunction(() => !document.getElementById('challenge').hidden || !document.getElementById('message').hidden,
                             { timeout: 60000 });
  const shown = await page.evaluate(() => ({
    message: document.getElementById('message').hidden ? '' : document.getElementById('message').textContent,
    panel: !document.getElementById('challenge').hidden,
    challenge: vellomar.challenge,
    printed: vellomar.replayEnded ? vellomar.replayEnded.printed : [],
    mode: vellomar.game ? vellomar.game.replayMode : null,
  }));
  return { page, ...shown };
}

// The recording's keys: [{tick, code}].
function keysOf(bytes) {
  return [...Buffer.from(bytes).toString('latin1').matchAll(/^key (\d+) (\d+)$/gm)].map((m) => ({ tick: Number(m[1]), code: Number(m[2]) }));
}

// Starts the race of the challenge shown with `button` and plays `keys` at their ticks (map view on from the
// start); at each tick of `probes`, counts the ghost's colour near the player's pointer, at the
// middle of the map view. Returns {near: [...], summary: the line shown when the last orb was taken}.
async function race(page, keys, probes, lastTick, button = '#race') {
  const before = await page.evaluateHandle(() => vellomar.game);
  await page.click(button);
  await page.waitForFunction((old) => vellomar.game !== old && vellomar.game.started, { timeout: 60000 }, before);
  await page.evaluate(() => vellomar.game._vellomarDrawFrame());
  await page.keyboard.press('m');
  let tick = 0;
  const near = [];
  const runTo = async (to) => {
    if (to > tick) await page.evaluate((n) => vellomar.game._vellomarAdvance(n), to - tick);
    tick = Math.max(tick, to);
  };
  const events = [...keys.map((k) => ({ ...k, kind: 'key' })), ...probes.map((t) => ({ tick: t, kind: 'probe' }))]
    .sort((a, b) => a.tick - b.tick || (a.kind === 'probe') - (b.kind === 'probe'));
  for (const event of events) {
    await runTo(event.tick);
    if (event.kind === 'key') {
      await page.keyboard.press(String.fromCharCode(event.code));
      continue;
    }
    near.push(await page.evaluate(() => {
      vellomar.game._vellomarDrawFrame();
      const canvas = document.getElementById('canvas');
      const copy = new OffscreenCanvas(canvas.width, canvas.height).getContext('2d');
      copy.drawImage(canvas, 0, 0);
      const { data } = copy.getImageData(220, 220, 60, 60);
      let ghost = 0;
      for (let i = 0; i < data.length; i += 4) if (data[i] < 90 && data[i + 1] > 170 && data[i + 2] > 220) ++ghost;
      return ghost;
    }));
  }
  await runTo(lastTick);
  const summary = await page.evaluate(() => document.getElementById('message').textContent);
  return { near, summary };
}

// Ends the game with Esc; returns the new game's recording and what the end screen shows.
async function endGame(page) {
  const bytes = await page.evaluate(() => {
    window.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', code: 'Escape', keyCode: 27 }));
    return Array.from(vellomar.recording() || []);
  });
  await page.waitForSelector('#end:not([hidden])');
  const end = await page.evaluate(() => ({
    goal: document.getElementById('end-goal').textContent,
    offered: !document.getElementById('challenge-someone').hidden,
  }));
  return { bytes, ...end };
}

test('a run recorded natively is checked in the page to the same tick and raced with its ghost where its player was', async () => {
  const runBytes = fs.readFileSync(room);
  const expected = nativeResult(runBytes, 'room.rec');
  assert.strictEqual(expected, 'every orb taken (2) at tick 6609: 33.04 s');
  const first = await setup.open('?test');
  const opened = await openChallenge(await linkFor(first, runBytes));
  assert.ok(opened.panel, opened.message);
  assert.strictEqual(opened.printed[opened.printed.length - 1], expected);
  assert.deepStrictEqual(opened.challenge, { name: 'challenge.rec', goalTick: 6609, orbs: 2, time: '33.04 s' });

  // The run's own keys, tick for tick: the ghost stays on the player's pointer as both move, and
  // the race ends in a tie. Standing still instead, the ghost has left the pointer once the
  // run's player walked off (its first step is at tick 2544).
  const probes = [1, 2600, 5700, 6609];
  const followed = await race(opened.page, keysOf(runBytes), probes, 8688);
  for (const [i, count] of followed.near.entries()) assert.ok(count > 40, `tick ${probes[i]}: ${count} ghost pixels on the pointer`);
  assert.strictEqual(followed.summary, 'the run to beat: 33.04 s; yours: 33.04 s: a tie');
  const tie = await endGame(opened.page);
  assert.strictEqual(tie.goal, followed.summary);
  assert.ok(!tie.offered, 'a tie is offered as no challenge');
  assert.strictEqual(nativeResult(tie.bytes, 'tie.rec'), expected);

  const still = await race(opened.page, [], [1, 2600], 2600, '#race-again');
  assert.ok(still.near[0] > 40 && still.near[1] === 0, `ghost pixels on the pointer: ${still.near}`);
  await opened.page.close();
  await first.close();
});

test('a faster race offers its run as a link, which the native checker and the page give the same result', async () => {
  const runBytes = fs.readFileSync(room);
  const first = await setup.open('?test');
  const opened = await openChallenge(await linkFor(first, runBytes));
  // The run's keys without its second wait of 3000 ticks: the same path, taken sooner.
  const keys = keysOf(runBytes).map((k) => (k.tick >= 5600 ? { ...k, tick: k.tick - 3000 } : k));
  const faster = await race(opened.page, keys, [], 5688);
  assert.strictEqual(faster.summary, 'the run to beat: 33.04 s; yours: 18.04 s: you were faster');
  const end = await endGame(opened.page);
  assert.ok(end.offered, 'a faster run is offered as a challenge');
  await opened.page.click('#challenge-someone');
  await opened.page.waitForSelector('#challenge-share:not([hidden])');
  const link = await opened.page.$eval('#challenge-link', (input) => input.value);
  assert.match(link, /^http:\/\/127\.0\.0\.1:\d+\/\?test#challenge=[A-Za-z0-9_-]+$/);

  const native = nativeResult(end.bytes, 'faster.rec');
  assert.strictEqual(native, 'every orb taken (2) at tick 3609: 18.04 s');
  const again = await openChallenge(link);
  assert.ok(again.panel, again.message);
  assert.strictEqual(again.printed[again.printed.length - 1], native);
  await again.page.close();
  await opened.page.close();
  await first.close();
});

test('links that are damaged, altered or hold no run to beat are each refused with one line, and nothing starts', async () => {
  const page = await setup.open('?test');
  // Links the page cannot read, and a run too long for a link.
  const unread = await page.evaluate(async (labyrinth) => {
    const { challengeLinkFor, runFrom } = await import('./challenge-link.js');
    const good = (await challengeLinkFor(new Uint8Array(await (await fetch('recordings/shipped.rec')).arrayBuffer()))).link;
    const data = good.slice(good.indexOf('#'));
    const bomb = new Blob([new Uint8Array(17 << 20)]).stream().pipeThrough(new CompressionStream('deflate-raw'));
    const bombBytes = new Uint8Array(await new Response(bomb).arrayBuffer());
    let bombText = '';
    for (const byte of bombBytes) bombText += String.fromCharCode(byte);
    const bombLink = '#challenge=' + btoa(bombText).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
    const cases = {
      garbage: '#challenge=not a run!',
      'cut short': data.slice(0, data.length >> 1),
      enormous: '#challenge=' + 'A'.repeat((2 << 20) + 4),
      'inflates without end': bombLink,
      'deflate, but of no run': '#challenge=' + btoa('hello').replace(/=+$/, ''),
    };
    const out = {};
    for (const [name, hash] of Object.entries(cases)) out[name] = (await runFrom(hash)).error;
    // A long game on a large maze is offered as a file instead.
    const offered = await challengeLinkFor(new Uint8Array(labyrinth));
    out.labyrinth = offered.link ? 'a link' : `a file (its link: ${offered.tooLong > 16000 ? 'over' : 'under'} 16000 characters)`;
    return out;
  }, Array.from(fs.readFileSync(path.join(root, 'data/recordings/labyrinth-500.rec'))));
  assert.deepStrictEqual(unread, {
    garbage: 'The challenge link is damaged or cut short',
    'cut short': 'The challenge link is damaged or cut short',
    enormous: 'The challenge link is too long to hold a run',
    'inflates without end': 'The challenge link holds more than a run can be',
    'deflate, but of no run': 'The challenge link is damaged or cut short',
    labyrinth: 'a file (its link: over 16000 characters)',
  });

  // Runs the page reads but refuses once it has replayed them (or tried to).
  const text = fs.readFileSync(room, 'latin1');
  const mazeAt = text.indexOf('maze 156\n') + 'maze 156\n'.length;
  const runs = {
    'a key a tick early': [text.replace('digest 2400 9ea10eb07d276cb8\nkey 2400 106\n', 'key 2399 106\ndigest 2400 9ea10eb07d276cb8\n'),
                           /^challenge\.rec: the game went another way at tick 2400\b/],
    'a digest changed': [text.replace('digest 200 853c55582cececc7', 'digest 200 853c55582cececc8'),
                         /^challenge\.rec: the game went another way at tick 200\b/],
    'the maze changed': [text.slice(0, mazeAt + 20) + '#' + text.slice(mazeAt + 21), /^challenge\.rec: the game went another way at tick \d+/],
    'a maze the game refuses': [text.replace('#.....X....#', '#..........#'), /^challenge\.rec: the game refuses the recorded maze: there is no start cell 'X'$/],
    'the reduced build': [fs.readFileSync(path.join(corpusDir, 'reduced.rec'), 'latin1'), /^challenge\.rec: a recording of the reduced build/],
    'no orb taken': [fs.readFileSync(path.join(corpusDir, 'walls.rec'), 'latin1'),
                     /^challenge\.rec: it sets no time to beat: 0 of the maze's 2 orbs taken$/],
  };
  for (const [name, [run, line]] of Object.entries(runs)) {
    const opened = await openChallenge(await linkFor(page, Buffer.from(run, 'latin1')));
    assert.match(opened.message, line, name);
    assert.ok(!opened.message.includes('\n'), `${name}: one line`);
    assert.ok(!opened.panel && opened.challenge === null, `${name}: no challenge offered`);
    assert.ok(opened.mode === 'check' || opened.mode === null, `${name}: no game started (${opened.mode})`);
    await opened.page.close();
  }
  await page.close();
});
