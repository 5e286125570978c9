// The page for players who use a keyboard alone or a screen reader: axe-core (from npm) finds
// no serious or critical fault in any of the page's states; Tab reaches every control, each
// with a name and a visible focus, and the game's keys reach the game; a refused maze's line is
// announced.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const path = require('path');
const { screens, useBrowser, waitForGame, walks } = require('./browser_setup.js');

const axeSource = fs.readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');
const setup = useBrowser(test, { scratch: 'vellomar-a11y-' });

async function seriousViolations(page) {
  await page.evaluate(axeSource);
  const results = await page.evaluate(() => axe.run(document));
  return results.violations.filter((v) => v.impact === 'serious' || v.impact === 'critical')
    .map((v) => `${v.id} (${v.impact}): ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
}

// Each state of the page a player meets, how to reach it from a fresh page and, where the page
// would come back to it, how to leave it; a new part of the page joins this table.
const beforePlay = { until: () => window.vellomar, play: false };
const states = [
  { name: 'the page as it loads, offering Play', screen: screens.desktop, open: beforePlay, reach: async () => {} },
  { name: 'the page on a phone as it loads', screen: screens.phone, open: beforePlay, reach: async () => {} },
  { name: 'the page', screen: screens.desktop, reach: async () => {} },
  { name: 'the end screen', screen: screens.desktop, reach: async (page) => {
    await page.keyboard.press('Escape');
    await page.waitForSelector('#end:not([hidden])', { timeout: 10000 });
  } },
  { name: 'the page on a phone', screen: screens.phone, reach: async () => {} },
  { name: 'a recording watched, with its controls', screen: screens.desktop, reach: async (page) => {
    await (await page.$('#recording-file')).uploadFile(path.join(__dirname, '../../data/recordings/shipped.rec'));
    await page.waitForSelector('#watch-controls:not([hidden])', { timeout: 30000 });
    await page.waitForFunction(() => document.getElementById('watch-where').textContent !== '');
  } },
  { name: 'a challenge opened, checked and offered to race', screen: screens.desktop, reach: async (page) => {
    await (await page.$('#challenge-file')).uploadFile(path.join(__dirname, '../corpus/room.rec'));
    await page.waitForSelector('#challenge:not([hidden])', { timeout: 30000 });
  } },
  { name: 'the maze editor', screen: screens.desktop, reach: async (page) => {
    await page.click('#make-maze');
    await page.waitForFunction(() => vellomar.editor.report() && !vellomar.editor.checkPending(),
                               { timeout: 30000 });
  },
  // The editor reopens by itself in a page of the same browser until it is closed.
  leave: (page) => page.click('#editor-close') },
];

test('axe-core finds no serious or critical fault in any state of the page', async () => {
  for (const state of states) {
    const page = await setup.open('', { screen: state.screen, ...state.open });
    await state.reach(page);
    assert.deepStrictEqual(await seriousViolations(page), [], state.name);
    if (state.leave) await state.leave(page);
    await page.close();
  }
});

// What has the keyboard's focus: its id (or its label's), its name for a screen reader, and
// whether a focus ring shows on it or on the label around it.
function focused(page) {
  return page.evaluate(() => {
    const element = document.activeElement;
    const shown = element.closest('label') || element;
    const style = getComputedStyle(shown);
    return {
      id: element.id,
      name: element.getAttribute('aria-label') || (element.labels && element.labels[0] ? element.labels[0].textContent : element.textContent).trim(),
      ringed: style.outlineStyle !== 'none' && parseFloat(style.outlineWidth) >= 2,
    };
  });
}

test('Tab reaches every control, each named and with its focus shown, and the game keys reach the game', async () => {
  for (const screen of [screens.desktop, screens.phone]) {
    const page = await setup.open('', { screen });
    const controls = await page.evaluate(() => [...document.querySelectorAll('button, input, canvas')]
      .filter((e) => e.getClientRects().length > 0 || e.closest('label'))
      .filter((e) => !e.closest('[hidden]'))
      .map((e) => e.id || e.getAttribute('aria-label') || e.textContent));
    const reached = new Map();
    await page.evaluate(() => document.activeElement && document.activeElement.blur());
    for (let i = 0; i < 40; ++i) {
      await page.keyboard.press('Tab');
      if (await page.evaluate(() => document.activeElement === document.body)) continue;  // past the last
      const now = await focused(page);
      if (now.id === 'canvas' && reached.has('canvas')) break;
      const key = now.id || now.name;
      reached.set(key, now);
      assert.ok(now.name, `${key}: has a name`);
      assert.ok(now.ringed, `${key}: shows its focus`);
    }
    for (const control of controls) assert.ok(reached.has(control), `${screen.width} px: Tab reaches ${control}`);
    // Focus back on the game: its keys walk.
    while ((await focused(page)).id !== 'canvas') await page.keyboard.press('Tab');
    assert.ok(await walks(page), 'the game walks');
    await page.close();
  }
});

test('the line of a refused maze is announced', async () => {
  const page = await setup.open();
  const file = path.join(setup.scratch, 'no-start.txt');
  fs.writeFileSync(file, '#####\n#...#\n#####\n');
  await (await page.$('#maze-file')).uploadFile(file);
  await page.waitForFunction(() => !document.getElementById('message').hidden, { timeout: 30000 });
  await waitForGame(page);
  const tree = await page.accessibility.snapshot({ interestingOnly: false });
  const alerts = [];
  (function walk(node) {
    if (node.role === 'alert') alerts.push(node);
    for (const child of node.children || []) walk(child);
  })(tree);
  const text = (node) => [node.name || '', ...(node.children || []).map(text)].join(' ');
  assert.strictEqual(alerts.length, 1, 'one alert');
  assert.match(text(alerts[0]), /Couldn't read file maze\.txt/);
  await page.close();
});
