// The browser page in Debian's Chromium (headless, WebGL on SwiftShader), driven by
// puppeteer-core, held to the native game: the same script of keys and ticks gives the same
// states tick by tick and the same pictures; a refused maze shows the game's line; a cue sounds;
// Esc ends the game with its counts, and the game can be played again; the page preloads every
// module it loads.
//
// Run by scripts/test: node --test tests/browser/ (NODE_PATH holding puppeteer-core), with the
// page built in build-web/page and the native programs in build/.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { execFileSync } = require('child_process');
const fs = require('fs');
const path = require('path');
const { root, runDir, useBrowser, stateLine, walks, sleep } = require('./browser_setup.js');
const { countersRect, readPpm, ssim, differingShare } = require('./frame_compare.js');

const scenario = path.join(root, 'tests/gl1/scenario.txt');
const leastSimilarity = 0.99;
const setup = useBrowser(test, { scratch: 'vellomar-browser-' });

// The native players' shots and states for the scenario: fixed-function GL (the native game's
// own pictures) and the GL layer (the same font as the page, for the counters).
function playNatively(build) {
  const out = path.join(setup.scratch, build);
  fs.mkdirSync(out);
  execFileSync(path.join(root, `build/tests/scenario_player_${build}`), [scenario, out], { cwd: runDir });
  return out;
}

// A screenshot of the canvas as RGB bytes, top row first, decoded by the browser itself.
async function canvasShot(page, savePath) {
  const png = await (await page.$('#canvas')).screenshot({ encoding: 'base64' });
  if (savePath) fs.writeFileSync(savePath, Buffer.from(png, 'base64'));
  const rgb = await page.evaluate(async (data) => {
    const image = new Image();
    image.src = 'data:image/png;base64,' + data;
    await image.decode();
    const canvas = new OffscreenCanvas(image.width, image.height);
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    const rgba = context.getImageData(0, 0, image.width, image.height).data;
    let out = '';
    for (let i = 0; i < rgba.length; i += 4) out += String.fromCharCode(rgba[i], rgba[i + 1], rgba[i + 2]);
    return { width: image.width, height: image.height, rgb: btoa(out) };
  }, png);
  return { width: rgb.width, height: rgb.height, rgb: Buffer.from(rgb.rgb, 'base64') };
}

// Plays the scenario in the page: keys as real key presses, ticks and frames through the module.
async function playInPage(page) {
  const shots = {};
  let states = '';
  await page.evaluate(() => vellomar.game._vellomarSeed(1));
  const words = fs.readFileSync(scenario, 'utf8').split(/\s+/).filter(Boolean);
  const ticks = (n) => page.evaluate((count) => {
    const game = vellomar.game;
    return game.UTF8ToString(game._vellomarRunTicks(count));
  }, n);
  for (const word of words) {
    let m;
    if (word.startsWith('seed=')) continue;
    if ((m = word.match(/^key=(.)$/))) {
      await page.keyboard.press(m[1]);
    } else if ((m = word.match(/^press=(.)\*(\d+)$/))) {
      for (let i = 0; i < Number(m[2]); ++i) {
        await page.keyboard.press(m[1]);
        states += await ticks(1);
      }
    } else if ((m = word.match(/^tick(?:\*(\d+))?$/))) {
      states += await ticks(Number(m[1] || 1));
    } else if (word === 'frame') {
      await page.evaluate(() => vellomar.game._vellomarDrawFrame());
    } else if ((m = word.match(/^shot=(.+)$/))) {
      shots[m[1]] = await canvasShot(page, path.join(setup.scratch, `browser-${m[1]}.png`));
    } else {
      throw new Error(`unknown word in the scenario: ${word}`);
    }
  }
  return { shots, states };
}

test('the scripted game passes through the native states and shows the native frames', async () => {
  const fixed = playNatively('fixed');
  const layer = playNatively('gl1');
  const page = await setup.open('?test');
  const { shots, states } = await playInPage(page);
  await page.close();

  const nativeStates = fs.readFileSync(path.join(fixed, 'states.txt'), 'utf8').split('\n');
  const browserStates = states.split('\n');
  assert.ok(nativeStates.length > 300, 'several hundred ticks');
  for (let i = 0; i < nativeStates.length; ++i) {
    assert.strictEqual(browserStates[i], nativeStates[i], `tick ${i + 1}`);
  }
  assert.match(nativeStates[nativeStates.length - 2], /orbs 1 /, 'the scenario takes an orb');

  for (const [name, shot] of Object.entries(shots)) {
    const similarity = ssim(readPpm(path.join(fixed, `${name}.ppm`)), shot, countersRect);
    // The counters in the layer's font: as the native build on the layer draws them.
    const counters = differingShare(readPpm(path.join(layer, `${name}.ppm`)), shot, countersRect, 8, true);
    console.log(`${name.padEnd(9)} SSIM ${similarity.toFixed(4)}; counters: ${(100 * counters).toFixed(2)} % of pixels differ`);
    if (process.env.VELLOMAR_KEEP_SHOTS) fs.copyFileSync(path.join(setup.scratch, `browser-${name}.png`), path.join(process.env.VELLOMAR_KEEP_SHOTS, `${name}.png`));
    if (similarity < leastSimilarity || counters > 0.02) process.exitCode = 1;
    assert.ok(similarity >= leastSimilarity, `${name}: SSIM ${similarity} (pictures in ${setup.scratch})`);
    assert.ok(counters <= 0.02, `${name}: the counters differ in ${counters} of their pixels`);
  }
});

// The one line the native game prints for a maze, or '' when it plays it (ended with Esc).
function nativeVerdict(mazeText) {
  const folder = fs.mkdtempSync(path.join(setup.scratch, 'native-'));
  for (const file of fs.readdirSync(runDir)) {
    const from = path.join(runDir, file);
    if (fs.statSync(from).isFile()) fs.copyFileSync(from, path.join(folder, file));
  }
  fs.writeFileSync(path.join(folder, 'maze.txt'), mazeText);
  try {
    return execFileSync(path.join(root, 'build/vellomar'), [], { cwd: folder, timeout: 20000 }).toString().trim();
  } catch (error) {
    return error.stdout.toString().trim();
  }
}

async function chooseMaze(page, name, text) {
  const file = path.join(setup.scratch, name);
  fs.writeFileSync(file, text);
  await (await page.$('#maze-file')).uploadFile(file);
}

test('the page starts no game until Play is pressed; Enter on it plays the shipped maze, with the keys on the game', async () => {
  const page = await setup.open('', { until: () => window.vellomar, play: false });
  await sleep(500);
  assert.strictEqual(await page.evaluate(() => vellomar.game), null, 'no game before Play');
  assert.strictEqual(await page.evaluate(() => document.activeElement.id), 'play');
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => vellomar.game && vellomar.game.started, { timeout: 60000 });
  assert.deepStrictEqual(await page.evaluate(() => [document.activeElement.id, document.getElementById('start').hidden]),
                         ['canvas', true]);
  assert.ok(await walks(page), 'the game walks');
  await page.close();
});

test('Play pressed while the page is still loading starts the game once the page\'s scripts have run', async () => {
  const page = await setup.newPage();
  const held = [];  // main.js, until Play has been pressed
  // main.js from the network, not from an earlier test's service worker or cache
  await page.setBypassServiceWorker(true);
  await page.setCacheEnabled(false);
  await page.setRequestInterception(true);
  page.on('request', (request) => (request.url().endsWith('/main.js') ? held.push(request) : request.continue()));
  const loaded = page.goto(setup.baseUrl);
  await page.waitForSelector('#play');
  await page.click('#play');
  assert.ok(held.length > 0 && await page.evaluate(() => !window.vellomar), 'pressed before the scripts ran');
  for (const request of held) await request.continue();
  await loaded;
  await page.waitForFunction(() => vellomar.game && vellomar.game.started, { timeout: 60000 });
  assert.ok(await page.$eval('#start', (start) => start.hidden));
  await page.close();
});

test('a maze from the file picker is played, and a refused one shows the game\'s line', async () => {
  const page = await setup.open();
  const refused = '#####\n#...#\n#####\n';
  const line = nativeVerdict(refused);
  assert.match(line, /^Couldn't read file maze.txt: /);
  await chooseMaze(page, 'no-start.txt', refused);
  await page.waitForFunction(() => !document.getElementById('message').hidden, { timeout: 30000 });
  assert.strictEqual(await page.$eval('#message', (e) => e.textContent), `${line} (playing the shipped maze instead)`);
  // The shipped maze plays on: the player stands on its start cell, (11, 11).
  await page.waitForFunction(() => vellomar.game.started &&
    vellomar.game.UTF8ToString(vellomar.game._vellomarState()).startsWith('eye 57.5 57.5 '),
  { timeout: 30000 });

  await chooseMaze(page, 'small.txt', '#####\n#...#\n#.X.#\n#...#\n#####\n');
  await page.waitForFunction(() => vellomar.game.started &&
    vellomar.game.UTF8ToString(vellomar.game._vellomarState()).startsWith('eye 12.5 12.5 '),
  { timeout: 30000 });
  assert.ok(await page.$eval('#message', (e) => e.hidden), 'no message for a maze the game plays');
  await page.close();
});

test('a cue sounds; Esc ends the game with its counts, and it can be played again', async () => {
  const page = await setup.open('?test');
  // Audio starts at the first key press, as browsers ask; the cues load then.
  await page.keyboard.press('x');
  await page.waitForFunction(() => vellomar.audio.ready(), { timeout: 30000 });
  await page.evaluate(() => {
    const game = vellomar.game;
    game._vellomarSeed(1);
    game._vellomarDrawFrame();
  });
  // Straight ahead from the start until the wall at row 0 rings.
  for (let i = 0; i < 60; ++i) {
    await page.keyboard.press('i');
    await page.evaluate(() => vellomar.game._vellomarRunTicks(1));
  }
  const audio = await page.evaluate(async () => {
    const before = vellomar.audio.context().currentTime;
    await new Promise((resolve) => setTimeout(resolve, 300));
    return { log: vellomar.audio.log, state: vellomar.audio.context().state,
             advanced: vellomar.audio.context().currentTime > before };
  });
  const ding = audio.log.find((cue) => cue.name === 'ding.au');
  assert.ok(ding, `the wall's cue was asked for: ${JSON.stringify(audio.log)}`);
  assert.ok(ding.started && ding.contextState === 'running', JSON.stringify(ding));
  assert.ok(audio.state === 'running' && audio.advanced, 'the audio clock runs');

  const counts = await page.evaluate(() => [vellomar.game._vellomarOrbsTaken(), vellomar.game._vellomarOttosTaken()]);
  await page.keyboard.press('Escape');
  await page.waitForSelector('#end:not([hidden])', { timeout: 10000 });
  assert.deepStrictEqual([await page.$eval('#end-orbs', (e) => Number(e.textContent)),
                          await page.$eval('#end-ottos', (e) => Number(e.textContent))], counts);
  await page.evaluate(() => { window.endedGame = vellomar.game; });
  await page.click('#again');
  await page.waitForSelector('#end[hidden]', { timeout: 10000 });
  await page.waitForFunction(() => vellomar.game.started, { timeout: 30000 });
  await page.evaluate(() => { vellomar.game._vellomarDrawFrame(); vellomar.game._vellomarRunTicks(1); });
  assert.match(await stateLine(page), /^eye 57\.5 57\.5 5 heading 0 orbs 0 ottos 0 /);
  assert.ok(await page.evaluate(() => vellomar.game !== window.endedGame), 'a new game');
  await page.close();
});

test('the page names every module it loads in its head, so that the browser fetches them all at once', async () => {
  const requested = [];
  const page = await setup.open('', { beforeLoad: (tab) => tab.on('request', (request) => {
    if (request.resourceType() === 'script') requested.push(new URL(request.url()).pathname.slice(1));
  }) });
  const preloaded = await page.$$eval('link[rel=modulepreload]', (links) => links.map((link) => link.getAttribute('href')));
  assert.ok(requested.includes('play.js'), requested.join(' '));
  // The game's glue follows once the page has painted, and a worker's script as its worker starts.
  const modules = requested.filter((name) => name !== 'vellomar.js' && !name.endsWith('-worker.js'));
  assert.deepStrictEqual(modules.filter((name) => !preloaded.includes(name)), [], 'loaded, not preloaded');
  await page.close();
});
