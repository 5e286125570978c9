// The page on phones and tablets (touch screens, high pixel ratios, both orientations): the
// game's square fits the screen with no scrolling, beside thumb-sized controls that never
// cover it; holding a control walks or turns like a key held on a keyboard, with the same key
// events; two held at once both act; the desktop page is left as it was.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { screens, useBrowser, gameState, sleep } = require('./browser_setup.js');

const setup = useBrowser(test, { scratch: 'vellomar-touch-' });

// Rectangles of the canvas, the stage and each on-screen control, and how the page scrolls.
function layout(page) {
  return page.evaluate(() => {
    const rect = (e) => { const r = e.getBoundingClientRect(); return { left: r.left, top: r.top, right: r.right, bottom: r.bottom }; };
    const canvas = document.getElementById('canvas');
    return {
      touch: document.body.classList.contains('touch'),
      canvas: rect(canvas),
      buffer: [canvas.width, canvas.height],
      rendering: getComputedStyle(canvas).imageRendering,
      stage: rect(document.getElementById('stage')),
      stageTouchAction: getComputedStyle(document.getElementById('stage')).touchAction,
      controls: [...document.querySelectorAll('#touch-controls button')].filter((b) => b.getClientRects().length > 0)
        .map((b) => ({ name: b.getAttribute('aria-label') || b.textContent, ...rect(b) })),
      scrollY: window.scrollY,
    };
  });
}

const overlaps = (a, b) => a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;

test('on phones and tablets the square fits the screen beside thumb-sized controls that never cover it', async () => {
  const page = await setup.open('', { screen: screens.phone });
  for (const name of ['phone', 'phoneLandscape', 'tablet', 'tabletLandscape']) {
    const screen = screens[name];
    await page.setViewport(screen);
    await page.waitForFunction(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(() => resolve(true)))));
    const got = await layout(page);
    const side = got.canvas.right - got.canvas.left;
    assert.ok(got.touch, `${name}: on-screen controls on a touch screen`);
    assert.deepStrictEqual(got.buffer, [500, 500], `${name}: the game still draws 500 by 500`);
    assert.strictEqual(got.scrollY, 0, name);
    assert.ok(Math.abs(side - (got.canvas.bottom - got.canvas.top)) < 0.01, `${name}: a square`);
    assert.ok(got.canvas.left >= 0 && got.canvas.top >= 0 && got.canvas.right <= screen.width &&
              got.canvas.bottom <= screen.height, `${name}: the square is on the screen ${JSON.stringify(got.canvas)}`);
    // As large as fits: nearly the whole of the screen's shorter side.
    assert.ok(side >= 0.9 * Math.min(screen.width, screen.height), `${name}: ${side} px`);
    assert.ok(Math.abs(side * screen.deviceScaleFactor - Math.round(side * screen.deviceScaleFactor)) < 1e-6,
              `${name}: a whole number of device pixels`);
    assert.strictEqual(got.rendering, 'pixelated', `${name}: scaled up sharp, not blurred`);
    // Every gesture lands on the stage, which neither scrolls nor zooms.
    assert.deepStrictEqual([got.stage.left, got.stage.top, got.stage.right, got.stage.bottom], [0, 0, screen.width, screen.height], name);
    assert.strictEqual(got.stageTouchAction, 'none', name);
    assert.strictEqual(got.controls.length, 8, name);
    for (const control of got.controls) {
      assert.ok(control.right - control.left >= 48 && control.bottom - control.top >= 48, `${name}: ${control.name} is thumb-sized`);
      assert.ok(!overlaps(control, got.canvas), `${name}: ${control.name} covers the game (and its counters)`);
      assert.ok(control.left >= 0 && control.top >= 0 && control.right <= screen.width && control.bottom <= screen.height,
                `${name}: ${control.name} is on the screen`);
    }
  }
  // The same page on a desktop screen is the desktop page again.
  await page.setViewport(screens.desktop);
  await page.evaluate(() => { localStorage.clear(); });
  await page.close();
  const desktop = await layout(await setup.open('', { screen: screens.desktop }));
  assert.ok(!desktop.touch, 'no on-screen controls without a touch screen');
  assert.strictEqual(desktop.canvas.right - desktop.canvas.left, 500);
  assert.strictEqual(desktop.rendering, 'auto');
  assert.strictEqual(desktop.controls.length, 0);
});

// Where the centre of each named control is.
async function controlCentres(page) {
  return page.evaluate(() => Object.fromEntries([...document.querySelectorAll('#touch-controls button')].map((b) => {
    const r = b.getBoundingClientRect();
    return [b.getAttribute('aria-label') || b.textContent, { x: r.left + r.width / 2, y: r.top + r.height / 2 }];
  })));
}

// Records every key event the window sees, with the fields the game reads.
function recordKeys(page) {
  return page.evaluate(() => {
    window.keysSeen = [];
    for (const type of ['keydown', 'keyup']) {
      window.addEventListener(type, (e) => window.keysSeen.push({ type, key: e.key, code: e.code, keyCode: e.keyCode, repeat: e.repeat, at: performance.now() }), true);
    }
  });
}

// Holds the fingers on the named controls for `ms`, then lifts them.
async function holdControls(page, names, ms) {
  const centres = await controlCentres(page);
  const touchPoints = names.map((name, id) => ({ ...centres[name], id }));
  const cdp = await page.createCDPSession();
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints });
  await sleep(ms);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await cdp.detach();
}

// Holds the key as a desktop keyboard with the same repeat figures would.
async function holdKey(page, key, ms, { repeatDelay, repeatInterval }) {
  const start = Date.now();
  await page.keyboard.down(key);
  for (let n = 0; ; ++n) {
    const due = start + repeatDelay + n * repeatInterval;
    if (due >= start + ms) break;
    await sleep(Math.max(0, due - Date.now()));
    await page.keyboard.down(key);  // a repeat of the held key
  }
  await sleep(Math.max(0, start + ms - Date.now()));
  await page.keyboard.up(key);
}

const settle = () => sleep(300);

// A phone's page once what its first moments start is done: the sound, which the first key
// press starts, and the keeping of the page's files for offline play.
async function quietPhonePage() {
  const page = await setup.open('', { screen: screens.phone });
  await page.keyboard.press('x');
  await page.waitForFunction(() => vellomar.audio.ready(), { timeout: 30000 });
  await page.evaluate(() => navigator.serviceWorker.ready);
  await settle();
  return page;
}

test('holding forward walks as far as holding i, and walking and turning go together', async () => {
  const holdFor = 1200;  // milliseconds
  const page = await quietPhonePage();
  const figures = await page.evaluate(() => vellomar.touch);
  // The presses a key held from its first keydown to its keyup makes with these figures.
  const heldFor = (keys, key) => keys.find((k) => k.type === 'keyup' && k.key === key).at - keys.find((k) => k.key === key).at;
  const pressesFor = (keys, key) => 1 + Math.max(0, Math.ceil((heldFor(keys, key) - figures.repeatDelay) / figures.repeatInterval));

  // The forward control, held.
  await recordKeys(page);
  const start = await gameState(page);
  await holdControls(page, ['Step forward'], holdFor);
  await settle();
  const walked = start.x - (await gameState(page)).x;
  const keys = await page.evaluate(() => window.keysSeen);
  const downs = keys.filter((k) => k.type === 'keydown');
  const pressesExpected = pressesFor(keys, 'i');
  assert.ok(Math.abs(downs.length - pressesExpected) <= 1, `${downs.length} presses, ${pressesExpected} expected`);
  assert.deepStrictEqual(downs.map(({ key, code, keyCode }) => ({ key, code, keyCode }))[0], { key: 'i', code: 'KeyI', keyCode: 73 });
  assert.ok(downs.slice(1).every((k) => k.key === 'i' && k.repeat), 'the rest are repeats of i');
  assert.ok(Math.abs(downs[1].at - downs[0].at - figures.repeatDelay) < 60, `the first repeat comes after the delay: ${JSON.stringify(keys)}`);
  assert.strictEqual(keys[keys.length - 1].type, 'keyup', 'lifting the finger releases the key');
  // A press walks at most one unit: presses that a busy machine delivers between the same two
  // ticks make one step, which shortens a walk and never lengthens it.
  const stepsForPresses = (units, presses) => units <= presses && units >= presses / 2;
  assert.ok(stepsForPresses(walked, downs.length), `one step a press: ${walked} units for ${downs.length} presses`);
  // Nothing more once the finger is lifted.
  const stopped = await gameState(page);
  await settle();
  assert.strictEqual((await gameState(page)).x, stopped.x, 'the walk stops with the finger');
  await page.close();

  // The i key, held as long on a keyboard with the same repeat.
  const keyboardPage = await quietPhonePage();
  await recordKeys(keyboardPage);
  const keyboardStart = await gameState(keyboardPage);
  await holdKey(keyboardPage, 'i', heldFor(keys, 'i'), figures);
  await settle();
  const keyboardWalked = keyboardStart.x - (await gameState(keyboardPage)).x;
  const keyboardKeys = await keyboardPage.evaluate(() => window.keysSeen);
  const keyboardDowns = keyboardKeys.filter((k) => k.type === 'keydown').length;
  // Both runs are paced by timers, which a busy machine delays by different amounts, so they are
  // compared press for press: each makes the presses a key held as long makes with the figures,
  // and each walks a step a press as above.
  assert.ok(Math.abs(keyboardDowns - pressesFor(keyboardKeys, 'i')) <= 1,
            `${keyboardDowns} presses of i, ${pressesFor(keyboardKeys, 'i')} expected`);
  assert.ok(stepsForPresses(keyboardWalked, keyboardDowns),
            `the control walked ${walked} units for ${downs.length} presses, the key ${keyboardWalked} for ${keyboardDowns}`);
  await keyboardPage.close();

  // Forward and turn left held together by two fingers.
  const both = await quietPhonePage();
  await recordKeys(both);
  const before = await gameState(both);
  await holdControls(both, ['Step forward', 'Turn left'], holdFor);
  await settle();
  const after = await gameState(both);
  const bothKeys = await both.evaluate(() => window.keysSeen);
  const seen = bothKeys.filter((k) => k.type === 'keydown');
  const turns = seen.filter((k) => k.key === 'j').length;
  const steps = seen.filter((k) => k.key === 'i').length;
  assert.ok(Math.abs(turns - pressesFor(bothKeys, 'j')) <= 1 && Math.abs(steps - pressesFor(bothKeys, 'i')) <= 1,
            `${steps} steps and ${turns} turns`);
  // Turns, like steps, are one a press at most: presses between the same two ticks make one.
  const turnedPresses = Math.round(Math.abs(after.heading - before.heading) / 2.5);
  assert.ok(stepsForPresses(turnedPresses, turns), `turned ${after.heading - before.heading} degrees for ${turns} presses`);
  assert.ok(Math.hypot(after.x - before.x, after.y - before.y) >= steps / 2, 'walked while turning');
  await both.close();
});

test('each of the other controls raises its key once, by touch or by Enter; full screen comes and goes; End ends the game', async () => {
  const page = await quietPhonePage();
  await recordKeys(page);
  const cases = [['Map view', 'm'], ['Fog', 'f'], ['Textures', 't']];
  for (const [name, key] of cases) {
    await holdControls(page, [name], 50);
    // The same control from the keyboard: focused, then Enter.
    await page.evaluate((label) => document.querySelector(`#touch-controls button[aria-label="${label}"]`).focus(), name);
    await page.keyboard.press('Enter');
    const downs = await page.evaluate((k) => window.keysSeen.filter((e) => e.type === 'keydown' && e.key === k).length, key);
    assert.strictEqual(downs, 2, `${name}: one ${key} for the touch and one for Enter`);
  }
  // Full screen shows the stage alone, and the same control leaves it.
  await holdControls(page, ['Full screen'], 50);
  // fullscreenElement changes a frame before the page hears of it, relabels the control and
  // lays the stage out again: wait for the label.
  await page.waitForFunction(() => document.fullscreenElement === document.getElementById('stage') &&
    [...document.querySelectorAll('#touch-controls button')].some((b) => b.textContent === 'Leave full screen'),
  { timeout: 10000 });
  await holdControls(page, ['Leave full screen'], 50);
  await page.waitForFunction(() => document.fullscreenElement === null, { timeout: 10000 });
  await holdControls(page, ['End the game'], 50);
  await page.waitForSelector('#end:not([hidden])', { timeout: 10000 });
  await page.close();
});
