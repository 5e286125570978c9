// A watched recording in the page, in headless Chromium on SwiftShader: how fast the page's
// watcher replays (going from the first tick to the last, against real time), and how long one
// tick back at the end takes until its frame is on the canvas (the watcher puts back the nearest
// kept state and replays from it, then the next animation frame draws). A benchmark, not a
// test: it checks nothing.
//
//   NODE_PATH=build/browser-node/node_modules node bench/browser/watch_bench.js [RECORDING...]
'use strict';
const path = require('path');
const puppeteer = require('puppeteer-core');
const { serve } = require('../../web/serve.js');
const { pressPlay } = require('../../tests/browser/browser_setup.js');

const root = path.resolve(__dirname, '../..');
const pageDir = path.join(root, 'build-web/page');
const files = process.argv.length > 2 ? process.argv.slice(2) :
  ['shipped.rec', 'labyrinth-500.rec'].map((name) => path.join(root, 'data/recordings', name));
const kStepsBack = 20;

// In the page: to the end, then kStepsBack ticks back, each until its frame has been drawn and
// read back (which waits for the GPU's work).
function measureInPage(stepsBack) {
  const game = vellomar.game;
  // The page's loop draws in the first animation frame callback of each frame, so one asked for
  // after a move runs once the move's frame has been drawn.
  const nextFrame = () => new Promise((resolve) => requestAnimationFrame(resolve));
  const finished = () => {
    const copy = new OffscreenCanvas(1, 1).getContext('2d');
    copy.drawImage(document.getElementById('canvas'), 0, 0);
    copy.getImageData(0, 0, 1, 1);
  };
  return (async () => {
    const lastTick = game._vellomarWatchLastTick();
    game._vellomarWatchKey(' '.charCodeAt(0));  // paused, so that only the watcher moves it
    const start = performance.now();
    game._vellomarWatchSeek(lastTick);
    const toEnd = performance.now() - start;
    await nextFrame();
    // A few frames at the end first, so that the first step back does not pay for the first
    // frames at a new place.
    for (let i = 0; i < 5; ++i) await nextFrame();
    const moves = [], shown = [];
    for (let i = 0; i < stepsBack; ++i) {
      const at = performance.now();
      game._vellomarWatchKey(','.charCodeAt(0));
      moves.push(performance.now() - at);
      await nextFrame();
      finished();
      shown.push(performance.now() - at);
    }
    const median = (values) => values.sort((a, b) => a - b)[values.length >> 1];
    return { lastTick, toEnd, move: median(moves), shown: median(shown), slowest: shown[shown.length - 1] };
  })();
}

(async () => {
  const server = await serve(pageDir);
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true,
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-sandbox'],
  });
  try {
    for (const file of files) {
      const page = await browser.newPage();
      await page.setViewport({ width: 800, height: 1000, deviceScaleFactor: 1 });
      await page.goto(`http://127.0.0.1:${server.address().port}/`);
      await pressPlay(page);
      await page.waitForFunction(() => window.vellomar && vellomar.game && vellomar.game.started, { timeout: 60000 });
      const before = await page.evaluateHandle(() => vellomar.game);  // a handle: the module itself, not a copy
      await (await page.$('#recording-file')).uploadFile(file);
      await page.waitForFunction((old) => vellomar.game !== old && vellomar.game.started, { timeout: 60000 }, before);
      const m = await page.evaluate(measureInPage, kStepsBack);
      const gameSeconds = m.lastTick / 200;
      console.log(`${path.basename(file).padEnd(20)} ${gameSeconds.toFixed(1)} s of game replayed in ` +
                  `${(m.toEnd / 1000).toFixed(2)} s: ${(gameSeconds / (m.toEnd / 1000)).toFixed(0)} x real time; ` +
                  `a tick back at the end: the watcher's move ${m.move.toFixed(2)} ms, with its frame on the canvas ` +
                  `${m.shown.toFixed(1)} ms (medians of ${kStepsBack}; slowest ${m.slowest.toFixed(1)} ms)`);
      await page.close();
    }
  } finally {
    await browser.close();
    server.close();
  }
})().catch((error) => {
  console.error(error);
  process.exit(1);
});
