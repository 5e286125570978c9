// Challenges, natively and in headless Chromium on SwiftShader: a five-minute game on the
// shipped maze that takes every orb (bench/data/shipped-every-orb.words, then wandering), how
// long checking it by replay takes against real time (vellomar-demo-check, and the page's check
// before it offers the race), how long its challenge link is, and the page's frames and ticks
// a second while racing it against those of an ordinary game. A benchmark, not a test: it
// checks nothing.
//
//   NODE_PATH=build/browser-node/node_modules node bench/browser/challenge_bench.js [SECONDS]
'use strict';
const { spawnSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');
const { serve } = require('../../web/serve.js');
const { pressPlay } = require('../../tests/browser/browser_setup.js');

const root = path.resolve(__dirname, '../..');
const pageDir = path.join(root, 'build-web/page');
const runDir = path.join(root, 'build/run');
const seconds = Number(process.argv[2] || 5);
const kGameTicks = 5 * 60 * 200;

// The words of vellomar-demo-script for the run: the route to every orb, then a player's
// wandering (a key every 16 ticks, runs of steps and turns) until five minutes have passed.
function runWords() {
  const route = fs.readFileSync(path.join(root, 'bench/data/shipped-every-orb.words'), 'utf8')
    .split('\n').filter((line) => !line.startsWith('#')).join(' ').split(/\s+/).filter(Boolean);
  let ticks = 0, gap = 8;
  for (const word of route) {
    const count = Number(word.slice(1) || 1);
    if (word[0] === 'g') gap = count;
    else if (word[0] === 'w') ticks += count;
    else ticks += count * gap;
  }
  const words = [...route, 'g16'];
  let seed = 1;
  const random = (n) => {
    seed = (seed * 1103515245 + 12345) % 2147483648;
    return seed % n;
  };
  while (ticks < kGameTicks) {
    const presses = 1 + random(8);
    words.push(['i', 'i', 'j', 'l'][random(4)] + presses);
    ticks += 16 * presses;
  }
  return words;
}

function makeRun(file) {
  const made = spawnSync(path.join(root, 'build/demo/vellomar-demo-script'), [file, '12345', ...runWords()],
                         { cwd: runDir, encoding: 'utf8' });
  if (made.status !== 0) throw new Error(made.stdout + made.stderr);
}

function checkNatively(file) {
  const start = process.hrtime.bigint();
  const checked = spawnSync(path.join(root, 'build/demo/vellomar-demo-check'), [file], { cwd: runDir, encoding: 'utf8' });
  const took = Number(process.hrtime.bigint() - start) / 1e9;
  if (checked.status !== 0) throw new Error(checked.stdout + checked.stderr);
  return { took, lines: checked.stdout.trim().split('\n') };
}

// The page's frames and ticks a second over `seconds`, in the game running now.
function rates(page) {
  return page.evaluate(async (span) => {
    const count = () => ({ frames: vellomar.game._vellomarFramesDrawn(), ticks: vellomar.game._vellomarTicksRun(), at: performance.now() });
    const a = count();
    await new Promise((resolve) => setTimeout(resolve, span * 1000));
    const b = count();
    const s = (b.at - a.at) / 1000;
    return { frames: (b.frames - a.frames) / s, ticks: (b.ticks - a.ticks) / s };
  }, seconds);
}

(async () => {
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'vellomar-challenge-bench-'));
  const file = path.join(scratch, 'run.rec');
  makeRun(file);
  const bytes = fs.readFileSync(file);
  const native = checkNatively(file);
  const gameSeconds = Number(native.lines[0].match(/: (\d+) ticks/)[1]) / 200;
  console.log(`the run: ${(bytes.length / 1024).toFixed(1)} KiB, ${native.lines.join('; ')}`);
  console.log(`natively, vellomar-demo-check: ${gameSeconds.toFixed(0)} s of game in ${native.took.toFixed(3)} s, ` +
              `${(gameSeconds / native.took).toFixed(0)} x real time (the program's whole run)`);

  const server = await serve(pageDir);
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true,
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-sandbox'],
  });
  try {
    const base = `http://127.0.0.1:${server.address().port}/`;
    const page = await browser.newPage();
    await page.setViewport({ width: 800, height: 1000, deviceScaleFactor: 1 });
    await page.goto(base);
    await pressPlay(page);
    await page.waitForFunction(() => window.vellomar && vellomar.game && vellomar.game.started, { timeout: 60000 });
    const offered = await page.evaluate(async (data) =>
      (await import('./challenge-link.js')).challengeLinkFor(new Uint8Array(data)), Array.from(bytes));
    console.log(`its challenge link: ${offered.link ? offered.link.length : offered.tooLong} characters ` +
                `(the recording deflated as it is: ${require('zlib').deflateRawSync(bytes).length} bytes)`);

    const opening = Date.now();
    await page.goto(offered.link.replace(/^[^#]*/, base));
    await page.waitForFunction(() => vellomar.replayEnded, { timeout: 120000, polling: 'raf' });
    const opened = Date.now() - opening;
    const check = await page.evaluate(() => ({ took: performance.now() - vellomar.game.startedAt, printed: vellomar.replayEnded.printed }));
    console.log(`the page's check: ${gameSeconds.toFixed(0)} s of game in ${(check.took / 1000).toFixed(3)} s from the ` +
                `check's start, ${(gameSeconds / (check.took / 1000)).toFixed(0)} x real time; the link opened to the ` +
                `challenge in ${(opened / 1000).toFixed(2)} s; ${check.printed.join('; ')}`);

    await page.click('#race');
    await page.waitForFunction(() => vellomar.game.race && vellomar.game.started, { timeout: 60000 });
    const racing = await rates(page);
    await page.click('#shipped');
    await page.waitForFunction(() => !vellomar.game.race && vellomar.game.started, { timeout: 60000 });
    const playing = await rates(page);
    console.log(`frames and ticks a second over ${seconds} s, first person: racing ${racing.frames.toFixed(1)} and ` +
                `${racing.ticks.toFixed(0)}; an ordinary game ${playing.frames.toFixed(1)} and ${playing.ticks.toFixed(0)}`);
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(scratch, { recursive: true, force: true });
  }
})().catch((error) => {
  console.error(error);
  process.exit(1);
});
