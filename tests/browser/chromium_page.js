// What the page's browser tests share: the page's folder
// served on 127.0.0.1, Debian's Chromium started headless (WebGL on SwiftShader), the screens
// the page is opened on, and the game's state line read back.
'use strict';
const path = require('path');
const puppeteer = require('puppeteer-core');
const { serve } = require('../../web/serve.js');

const pageDir = path.resolve(__dirname, '../../build-web/page');

const screens = {
  desktop: { width: 800, height: 1000, deviceScaleFactor: 1 },
  phone: { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
  phoneLandscape: { width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: true },
  tablet: { width: 820, height: 1180, deviceScaleFactor: 2, isMobile: true, hasTouch: true },
  tabletLandscape: { width: 1180, height: 820, deviceScaleFactor: 2, isMobile: true, hasTouch: true, isLandscape: true },
};

function launchChromium() {
  return puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-sandbox', '--disable-gpu-vsync'],
  });
}

async function waitForGame(page) {
  await page.waitForFunction(() => window.vellomarGame && window.vellomarGame.started, { timeout: 30000 });
}

// A new tab of `browser` (or of a browser context) on `url`, as `screen`, once its game has started.
async function openOn(browser, url, screen = screens.desktop) {
  const page = await browser.newPage();
  page.on('pageerror', (error) => console.log(`page error: ${error.message}`));
  await page.setViewport(screen);
  await page.goto(url);
  await waitForGame(page);
  return page;
}

// The game's state: the eye (x, y) and the heading in degrees.
async function gameState(page) {
  const line = await page.evaluate(() => window.vellomarGame.UTF8ToString(window.vellomarGame._vellomarState()));
  const m = line.match(/^eye (\S+) (\S+) \S+ heading (\S+) /);
  return { x: Number(m[1]), y: Number(m[2]), heading: Number(m[3]), line };
}

module.exports = { pageDir, screens, serve, launchChromium, openOn, waitForGame, gameState };
