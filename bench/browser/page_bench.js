// The page's pace in headless Chromium on SwiftShader: the shipped maze in first person and in
// map view with textures and fog, standing and turning. Prints the load time of the page (until
// it offers Play, and from Play to the game's start), frames per second against the browser's
// 60 animation frames, ticks per second of game time against the game's 200, and the processor
// time a frame of the page's process and of the GPU process (where SwiftShader draws). On a
// shared machine the processor time a frame moves less than frames a second do. A benchmark, not
// a test: it checks nothing.
//
//   NODE_PATH=build/browser-node/node_modules node bench/browser/page_bench.js [SECONDS] [PNG] [MAZE] [THROTTLE]
//
// With PNG (or "" for none) it also saves a picture of the page, textures on, as docs/browser.md
// shows it; with MAZE (or "" for the shipped one) it plays that maze file, chosen through the
// page's file picker; with THROTTLE, Chromium runs the page's processor that many times slower
// (Emulation.setCPUThrottlingRate: 4 stands in for a mid-range phone). VELLOMAR_PAGE names
// another build's page folder to measure (an older build's, for before and after in one run).
'use strict';
const fs = require('fs');
const path = require('path');
const { execFileSync } = require('child_process');
const puppeteer = require('puppeteer-core');
const { serve } = require('../../web/serve.js');
const { pressPlay } = require('../../tests/browser/browser_setup.js');

const seconds = Number(process.argv[2] || 5);
const screenshot = process.argv[3];
const mazeFile = process.argv[4];  // a maze to play instead of the shipped one, through the file picker
const throttle = Number(process.argv[5] || 1);
const pageDir = path.resolve(process.env.VELLOMAR_PAGE || path.join(__dirname, '../../build-web/page'));

// Processor time (ms) of the browser's page and GPU processes, by kind, from Linux's /proc; empty
// elsewhere.
const clockTicksPerMs = (() => {
  if (!fs.existsSync('/proc/self/stat')) return 0;
  try { return Number(execFileSync('getconf', ['CLK_TCK'], { encoding: 'utf8' })) / 1000; } catch { return 0; }
})();
function processorTimes(browserPid) {
  const times = {};
  if (!clockTicksPerMs) return times;
  // Every process's parent and processor time, then the page and GPU processes among the
  // browser's descendants (another browser on the machine has processes of the same kinds).
  const processes = new Map();
  for (const name of fs.readdirSync('/proc').filter((entry) => /^\d+$/.test(entry))) {
    try {
      // The fields after the command's name: state, parent, ..., user time (12th) and system time (13th).
      const fields = fs.readFileSync(`/proc/${name}/stat`, 'utf8').split(') ')[1].split(' ');
      processes.set(Number(name), { parent: Number(fields[1]), ticks: Number(fields[11]) + Number(fields[12]) });
    } catch { /* the process has gone */ }
  }
  const descends = (pid) => {
    for (let at = processes.get(pid); at; at = processes.get(at.parent)) if (at.parent === browserPid) return true;
    return false;
  };
  for (const [pid, { ticks }] of processes) {
    try {
      const kind = (fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8').match(/--type=(renderer|gpu-process)/) || [])[1];
      if (kind && descends(pid)) times[kind] = (times[kind] || 0) + ticks / clockTicksPerMs;
    } catch { /* the process has gone */ }
  }
  return times;
}

async function measure(page, label, keepTurning) {
  const browserPid = page.browser().process().pid;
  const counts = async () => ({
    ...await page.evaluate(() => ({
      frames: vellomar.game._vellomarFramesDrawn(), ticks: vellomar.game._vellomarTicksRun(),
      at: performance.now(),
      animationFrames: window.animationFrames,
    })),
    processor: processorTimes(browserPid),
  });
  const before = await counts();
  const end = Date.now() + seconds * 1000;
  while (Date.now() < end) {
    if (keepTurning) await page.keyboard.press('l');
    await new Promise((resolve) => setTimeout(resolve, keepTurning ? 20 : 200));
  }
  const after = await counts();
  const span = (after.at - before.at) / 1000;
  const frames = after.frames - before.frames;
  const fps = frames / span, ticks = (after.ticks - before.ticks) / span;
  const raf = (after.animationFrames - before.animationFrames) / span;
  console.log(`${label.padEnd(30)} ${fps.toFixed(1)} frames/s (${(100 * fps / 60).toFixed(0)} % of 60; ` +
              `the browser gave ${raf.toFixed(1)} animation frames/s), ${ticks.toFixed(0)} ticks/s ` +
              `(${(100 * ticks / 200).toFixed(0)} % of 200)`);
  const perFrame = (kind) => ((after.processor[kind] - before.processor[kind]) / frames).toFixed(1);
  if (frames > 0 && after.processor.renderer !== undefined && after.processor['gpu-process'] !== undefined) {
    console.log(`${''.padEnd(30)} processor time a frame: the page's process ${perFrame('renderer')} ms, ` +
                `the GPU process ${perFrame('gpu-process')} ms`);
  }
}

(async () => {
  const server = await serve(pageDir);
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true,
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-sandbox'],
  });
  try {
    const page = await browser.newPage();
    await page.setViewport({ width: 800, height: 1000, deviceScaleFactor: 1 });
    // Every animation frame the browser offers, counted beside the game's own.
    await page.evaluateOnNewDocument(() => {
      window.animationFrames = 0;
      const count = () => { ++window.animationFrames; requestAnimationFrame(count); };
      requestAnimationFrame(count);
    });
    await page.goto(`http://127.0.0.1:${server.address().port}/`);
    await page.waitForFunction(() => window.vellomar, { timeout: 60000 });
    const offered = await page.evaluate(() => performance.now());
    await pressPlay(page);
    await page.waitForFunction(() => vellomar.game && vellomar.game.started, { timeout: 60000 });
    const started = await page.evaluate(() => vellomar.game.startedAt);
    console.log(`Page load until Play is offered: ${(offered / 1000).toFixed(2)} s; pressed then, ` +
                `the game started ${(Math.max(0, started - offered) / 1000).toFixed(2)} s later`);
    if (mazeFile) {  // "" for the shipped maze
      await (await page.$('#maze-file')).uploadFile(path.resolve(mazeFile));
      // Off the shipped maze's start cell once the chosen maze plays.
      await page.waitForFunction(() => vellomar.game.started &&
        !vellomar.game.UTF8ToString(vellomar.game._vellomarState()).startsWith('eye 57.5 57.5 '),
      { timeout: 120000 });
      console.log(`Playing ${path.basename(mazeFile)}`);
    }
    await page.keyboard.press('t');
    if (screenshot) {
      for (let i = 0; i < 8; ++i) await page.keyboard.press('j');
      await new Promise((resolve) => setTimeout(resolve, 500));
      const box = await (await page.$('main')).boundingBox();
      await page.screenshot({ path: screenshot, clip: { x: box.x, y: box.y, width: box.width, height: Math.min(box.height, 880) } });
    }
    await page.keyboard.press('f');
    if (throttle !== 1) {
      await (await page.createCDPSession()).send('Emulation.setCPUThrottlingRate', { rate: throttle });
      console.log(`Processor throttled ${throttle} times`);
    }
    await new Promise((resolve) => setTimeout(resolve, 1000));
    await measure(page, 'First person, textures and fog', false);
    await measure(page, 'The same, turning', true);
    await page.keyboard.press('m');
    await new Promise((resolve) => setTimeout(resolve, 1000));
    await measure(page, 'Map view, textures and fog', false);
    await measure(page, 'The same, turning', true);
  } finally {
    await browser.close();
    server.close();
  }
})();
