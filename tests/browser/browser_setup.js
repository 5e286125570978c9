// The set-up every browser test file shares: a scratch folder, the page's folder served on
// 127.0.0.1, Debian's Chromium started headless (WebGL on SwiftShader), pages opened on the
// screens below, and every page error and console error of those pages collected: a test that
// leaves one fails. The page's one test object is window.vellomar (web/page/main.js).
//
//   const setup = useBrowser(test, { scratch: 'vellomar-editor-' });
//   test('...', async () => { const page = await setup.open('?test'); ... });
'use strict';
const assert = require('node:assert');
const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');
const { serve } = require('../../web/serve.js');

const root = path.resolve(__dirname, '../..');
const pageDir = path.join(root, 'build-web/page');
const runDir = path.join(root, 'build/run');  // the native game's data, as the native tests use it

const screens = {
  desktop: { width: 800, height: 1000, deviceScaleFactor: 1 },
  wide: { width: 1280, height: 1100, deviceScaleFactor: 1 },
  phone: { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
  phoneLandscape: { width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: true },
  tablet: { width: 820, height: 1180, deviceScaleFactor: 2, isMobile: true, hasTouch: true },
  tabletLandscape: { width: 1180, height: 820, deviceScaleFactor: 2, isMobile: true, hasTouch: true, isLandscape: true },
};

// The plain page offers its first game with a Play button: pressed here, once the page's
// script has run, when the page offers it.
async function pressPlay(page) {
  await page.waitForFunction(() => window.vellomar, { timeout: 60000 });
  if (await page.$eval('#start', (start) => !start.hidden)) await page.click('#play');
}

// The page's game has started.
const gameStarted = () => window.vellomar && window.vellomar.game && window.vellomar.game.started;

// Registers the hooks of one test file on node:test's `test` and returns what its tests use:
//   browser, baseUrl, scratch, context (each test's own browser context with contextPerTest)
//   open(address, options)  a new tab on baseUrl + address (or a whole http address), once
//                           options.until (a function run in the page) holds, by default once
//                           its game has started (null: at once), with Play pressed where
//                           the page offers it unless options.play is false (as it is when
//                           until is null); options.screen, and options.beforeLoad(page) to
//                           run before it loads
//   newPage()               a new tab whose errors are collected, not yet on any address
// Options: scratch (the scratch folder's prefix), serve (false: the test serves the page
// itself), contextPerTest (a browser context of its own for each test, so that what one test
// stores in the browser is not another's).
function useBrowser(test, { scratch = 'vellomar-browser-', serve: serving = true, contextPerTest = false } = {}) {
  const setup = { browser: null, baseUrl: null, scratch: null, context: null, server: null };
  let errors = [];

  setup.newPage = async () => {
    const page = await (setup.context || setup.browser).newPage();
    page.on('pageerror', (error) => errors.push(`page error: ${error.message}`));
    page.on('console', (message) => {
      if (message.type() === 'error') errors.push(`console error: ${message.text()} (${message.location().url || ''})`);
    });
    return page;
  };

  setup.open = async (address = '', { screen = screens.desktop, until = gameStarted, beforeLoad = null, play = Boolean(until) } = {}) => {
    const page = await setup.newPage();
    await page.setViewport(screen);
    if (beforeLoad) await beforeLoad(page);
    await page.goto(/^https?:/.test(address) ? address : setup.baseUrl + address);
    if (play) await pressPlay(page);
    if (until) await page.waitForFunction(until, { timeout: 60000 });
    return page;
  };

  test.before(async () => {
    setup.scratch = fs.mkdtempSync(path.join(os.tmpdir(), scratch));
    if (serving) {
      setup.server = await serve(pageDir);
      setup.baseUrl = `http://127.0.0.1:${setup.server.address().port}/`;
    }
    setup.browser = await puppeteer.launch({
      executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
      headless: true,
      args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-sandbox', '--disable-gpu-vsync',
             '--autoplay-policy=no-user-gesture-required'],
    });
  });

  if (contextPerTest) {
    test.beforeEach(async () => { setup.context = await setup.browser.createBrowserContext(); });
  }

  test.afterEach(async () => {
    if (setup.context) await setup.context.close();
    setup.context = null;
    const seen = errors;
    errors = [];
    if (seen.length) process.exitCode = 1;
    assert.deepStrictEqual(seen, [], 'no page error and no error in the console');
  });

  test.after(async () => {
    if (setup.browser) await setup.browser.close();
    if (setup.server) setup.server.close();
    // Kept when a test failed, for a look at what it left.
    if (!process.exitCode) fs.rmSync(setup.scratch, { recursive: true, force: true });
  });

  return setup;
}

// The game's state line, and from it the eye (x, y) and the heading in degrees.
async function stateLine(page) {
  return page.evaluate(() => vellomar.game.UTF8ToString(vellomar.game._vellomarState()));
}
async function gameState(page) {
  const line = await stateLine(page);
  const m = line.match(/^eye (\S+) (\S+) \S+ heading (\S+) /);
  return { x: Number(m[1]), y: Number(m[2]), heading: Number(m[3]), line };
}

// Whether five presses of i, on what has the keyboard's focus, walk the player off along x (as
// from the shipped maze's start, facing -x).
async function walks(page) {
  const before = await gameState(page);
  for (let i = 0; i < 5; ++i) {
    await page.keyboard.press('i');
    await sleep(50);
  }
  return (await gameState(page)).x < before.x;
}

// Presses Play where the page offers it, then waits for the game.
const waitForGame = async (page) => {
  await pressPlay(page);
  await page.waitForFunction(gameStarted, { timeout: 60000 });
};
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

module.exports = { root, pageDir, runDir, screens, useBrowser, pressPlay, gameStarted, waitForGame, stateLine, gameState, walks, sleep };
