// The page's maze editor (Make a maze) in headless Chromium, held to the native tools: its
// checker gives native mazecheck's findings and its generator native mazegen's bytes; a maze
// drawn with the mouse and keys has exactly the bytes drawn, through undo and redo, download
// and reload; Play plays it and Esc comes back; a link carries the same bytes, and a link or
// file that holds no maze gets one line. Run by scripts/test as page_test.js is.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { spawnSync } = require('child_process');
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const { root, screens, useBrowser, stateLine } = require('./browser_setup.js');

const mazecheck = path.join(root, 'build/tools/mazecheck');
const mazegen = path.join(root, 'build/tools/mazegen');
const shippedStart = 'eye 57.5 57.5 ';
// Each test in a browser context of its own, so that what one stores in the browser is not another's.
const setup = useBrowser(test, { scratch: 'vellomar-editor-', contextPerTest: true });

// ---- The native tools ----
function nativeCheck(bytes, reduced) {
  const folder = fs.mkdtempSync(path.join(setup.scratch, 'check-'));
  fs.writeFileSync(path.join(folder, 'maze.txt'), bytes);
  const run = spawnSync(mazecheck, [...(reduced ? ['--reduced'] : []), '--format=json', 'maze.txt'], { cwd: folder, encoding: 'utf8' });
  assert.ok([0, 1, 2].includes(run.status), run.stderr);
  return run.stdout;
}

function nativeGenerate(size, seed, kind) {
  const run = spawnSync(mazegen, [String(size), seed, kind], { maxBuffer: 1 << 22 });
  return run.status === 0 ? run.stdout : null;
}

// ---- The page ----
// The game has started, or the editor has taken the page (it was open when the page was left).
const openPage = (address = '') => setup.open(address, { screen: screens.wide,
  until: () => (vellomar.game && vellomar.game.started) || document.body.classList.contains('editing') });

// Opens the editor, unless the page opened it itself (it was open when the page was left).
async function openEditor(page) {
  if (!await page.evaluate(() => document.body.classList.contains('editing'))) await page.click('#make-maze');
  await settled(page);
}

// Waits until the editor has checked its latest edit.
async function settled(page) {
  await page.waitForFunction(() => window.vellomar && vellomar.editor.report() && !vellomar.editor.checkPending(),
                             { timeout: 30000 });
}

const editorBytes = async (page) => Buffer.from(await page.evaluate(() => Array.from(vellomar.editor.bytes())));
const gameMaze = async (page) => Buffer.from(await page.evaluate(() => Array.from(vellomar.game.FS.readFile('/maze.txt'))));

async function pointer(page, row, col) {
  const { x, y } = await page.evaluate((r, c) => vellomar.editor.pointAt(r, c), row, col);
  await page.mouse.move(x, y);
}

// A press of the left button at one cell, dragged to another.
async function drag(page, from, to) {
  await pointer(page, ...from);
  await page.mouse.down();
  await pointer(page, ...to);
  await page.mouse.up();
  await settled(page);
}

async function key(page, name, modifier) {
  if (modifier) await page.keyboard.down(modifier);
  await page.keyboard.press(name);
  if (modifier) await page.keyboard.up(modifier);
  await settled(page);
}

async function newMaze(page, rows, cols) {
  await page.$eval('#editor-new-rows', (e, v) => { e.value = v; }, rows);
  await page.$eval('#editor-new-cols', (e, v) => { e.value = v; }, cols);
  await page.click('#editor-new');
  await settled(page);
}

// ---- Tests ----
test('the editor checks with native mazecheck\'s findings and generates native mazegen\'s bytes', async () => {
  const page = await openPage();
  await page.evaluate(() => vellomar.mazeTools().then((tools) => { window.tools = tools; }));
  const check = async (bytes, reduced) => page.evaluate((b, r) => tools.checkJson(new Uint8Array(b), r), Array.from(bytes), reduced);

  const files = [path.join(root, 'data/maze.txt'), path.join(root, 'data/reduced/maze.txt'),
    path.join(root, 'docs/examples/flawed-maze.txt'),
    ...fs.readdirSync(path.join(root, 'fuzz/corpus/maze')).map((name) => path.join(root, 'fuzz/corpus/maze', name))];
  for (const file of files) {
    for (const reduced of [false, true]) {
      const bytes = fs.readFileSync(file);
      assert.strictEqual(await check(bytes, reduced), nativeCheck(bytes, reduced), `${file}${reduced ? ' --reduced' : ''}`);
    }
  }
  // Random edits of a generated maze, any byte anywhere (line ends and all), checked as they pile up.
  const bytes = Buffer.from(nativeGenerate(60, '4', 'labyrinth'));
  let seed = 12345;
  const random = (n) => { seed = (seed * 1103515245 + 12345) % 2147483648; return seed % n; };
  const cells = Buffer.from(' #.0123456789DFOPXZT\t\r\n\x00\xff');
  for (let round = 0; round < 12; ++round) {
    for (let i = 0; i < 15; ++i) bytes[random(bytes.length)] = random(4) ? cells[random(cells.length)] : random(256);
    for (const reduced of [false, true]) assert.strictEqual(await check(bytes, reduced), nativeCheck(bytes, reduced), `round ${round}`);
  }

  const generated = [[25, '1', 'labyrinth'], [500, '1', 'labyrinth'], [101, '7', 'walls'], [40, '2', 'hall'],
    [333, '12345678901234', 'orbs'], [40, '5', 'freezers'], [60, '3', 'teleporters'],
    [24, '1', 'labyrinth'], [501, '1', 'hall'], [2 ** 32 + 30, '1', 'hall'], [30, '-1', 'hall'], [30, '1x', 'hall'],
    [30, '1', 'caves']];
  for (const [size, seedText, kind] of generated) {
    const inPage = await page.evaluate((s, d, k) => {
      const maze = tools.generate(s, d, k);
      return maze && Array.from(maze);
    }, size, seedText, kind);
    const native = nativeGenerate(size, seedText, kind);
    assert.deepStrictEqual(inPage && Buffer.from(inPage), native, `mazegen ${size} ${seedText} ${kind}`);
  }
  await page.close();
});

test('a maze drawn with the mouse and keys: the bytes drawn, undo and redo, download, reload, Play', async () => {
  const page = await openPage();
  await openEditor(page);
  await newMaze(page, 7, 9);
  const grid = ['#########', '#.......#', '#.......#', '#...X...#', '#.......#', '#.......#', '#########'].map((l) => l.split(''));
  const text = () => grid.map((line) => line.join('') + '\n').join('');
  const steps = [text()];
  assert.strictEqual((await editorBytes(page)).toString('latin1'), steps[0]);

  // An orb clicked in; a wall line dragged; a rectangle of freezers; two teleporters that lead
  // nowhere; the brush dragged through floor (every cell it passes).
  await key(page, 'o');
  await drag(page, [1, 1], [1, 1]);
  grid[1][1] = 'O';
  steps.push(text());
  await key(page, '#');
  await key(page, 'l');
  await drag(page, [1, 3], [4, 3]);
  for (let row = 1; row <= 4; ++row) grid[row][3] = '#';
  steps.push(text());
  await key(page, 'z');
  await key(page, 'r');
  await drag(page, [4, 5], [5, 6]);
  for (const [r, c] of [[4, 5], [4, 6], [5, 5], [5, 6]]) grid[r][c] = 'Z';
  steps.push(text());
  await key(page, 'b');
  await key(page, '1');
  await drag(page, [5, 1], [5, 1]);
  await key(page, '3');
  await drag(page, [1, 7], [1, 7]);
  grid[5][1] = '1';
  grid[1][7] = '3';
  steps.push(text());
  await key(page, '.');
  await drag(page, [2, 3], [4, 3]);
  for (let row = 2; row <= 4; ++row) grid[row][3] = '.';
  steps.push(text());
  assert.strictEqual((await editorBytes(page)).toString('latin1'), steps[steps.length - 1]);

  // The findings on the page are native mazecheck's for these bytes; a click on one goes there.
  const listed = await page.$$eval('#editor-findings li', (items) => items.map((item) => item.textContent));
  const native = JSON.parse(nativeCheck(await editorBytes(page), false));
  assert.deepStrictEqual(listed, native.findings.map((f) => `${f.line}:${f.column}: ${f.severity}: ${f.message}`));
  assert.deepStrictEqual(listed, ["2:8: warning: teleporter '3' leads nowhere: there is no '4'",
                                  "6:2: warning: teleporter '1' leads nowhere: there is no '2'"]);
  await page.click('#editor-findings li:nth-child(2)');
  assert.deepStrictEqual(await page.evaluate(() => vellomar.editor.highlighted()), { row: 5, col: 1 });

  // Undo walks back through every step, redo forward again, byte for byte (the two teleporters
  // were two clicks, two edits).
  const expectedBack = [steps[4], null, steps[3], steps[2], steps[1], steps[0]];
  for (const expected of expectedBack) {
    await key(page, 'z', 'Control');
    if (expected !== null) assert.strictEqual((await editorBytes(page)).toString('latin1'), expected);
  }
  for (const expected of [steps[1], steps[2], steps[3], null, steps[4], steps[5]]) {
    await key(page, 'y', 'Control');
    if (expected !== null) assert.strictEqual((await editorBytes(page)).toString('latin1'), expected);
  }

  // Download saves exactly the bytes.
  const downloads = fs.mkdtempSync(path.join(setup.scratch, 'download-'));
  const session = await page.createCDPSession();
  await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads, browserContextId: setup.context.id });
  await page.click('#editor-download');
  const saved = path.join(downloads, 'maze.txt');
  for (let i = 0; i < 100 && !fs.existsSync(saved); ++i) await new Promise((r) => setTimeout(r, 100));
  assert.deepStrictEqual(fs.readFileSync(saved), Buffer.from(steps[5], 'latin1'));

  // A reload keeps the grid, and the editor open.
  await page.reload();
  await settled(page);
  assert.strictEqual((await editorBytes(page)).toString('latin1'), steps[5]);

  // Play plays it: the player stands on the 'X' cell (3, 4); Esc comes back to the same grid.
  await page.click('#editor-play');
  await page.waitForFunction(() => vellomar.game.started && !document.body.classList.contains('editing'), { timeout: 30000 });
  await page.evaluate(() => vellomar.game._vellomarDrawFrame());
  assert.match(await stateLine(page), /^eye 17\.5 22\.5 /);
  assert.deepStrictEqual(await gameMaze(page), Buffer.from(steps[5], 'latin1'));
  await page.focus('#canvas');
  await page.keyboard.press('Escape');
  await page.waitForFunction(() => document.body.classList.contains('editing'), { timeout: 10000 });
  assert.strictEqual((await editorBytes(page)).toString('latin1'), steps[5]);

  // Without its 'X' the game refuses the grid with its own line, and the editor stays.
  await key(page, '.');
  await drag(page, [3, 4], [3, 4]);
  await page.click('#editor-play');
  await page.waitForFunction(() => document.body.classList.contains('editing') && !document.getElementById('editor-message').hidden, { timeout: 30000 });
  const refusal = JSON.parse(nativeCheck(await editorBytes(page), false)).findings.find((f) => f.severity === 'error');
  assert.strictEqual(await page.$eval('#editor-message', (e) => e.textContent), `Couldn't read file maze.txt: ${refusal.message}`);
  await page.close();
});

test('a link carries the maze\'s bytes; a link or file that holds no maze gets one line', async () => {
  const page = await openPage();
  await openEditor(page);
  await page.$eval('#editor-gen-size', (e) => { e.value = '500'; });
  await page.click('#editor-generate');
  await settled(page);
  const labyrinth = nativeGenerate(500, '1', 'labyrinth');
  assert.deepStrictEqual(await editorBytes(page), labyrinth);
  await page.click('#editor-copy-link');
  await page.waitForFunction(() => location.hash.startsWith('#maze='));
  const link = await page.evaluate(() => location.href);
  console.log(`a 500 by 500 labyrinth's link: ${link.length} characters`);
  assert.ok(link.length < 2000000, 'within the length Chromium takes');
  await page.close();

  const linked = await openPage(link.slice(setup.baseUrl.length));
  await linked.waitForFunction(() => !document.getElementById('edit-linked').hidden, { timeout: 30000 });
  assert.deepStrictEqual(await gameMaze(linked), labyrinth);
  await linked.click('#edit-linked');
  await settled(linked);
  assert.deepStrictEqual(await editorBytes(linked), labyrinth);
  await linked.close();

  // Links that hold no maze: cut in half, not base64, not deflate, and a bomb that inflates to
  // 256 MiB; each gets one line and the shipped maze, and the page stays quick.
  const data = link.slice(link.indexOf('#maze=') + 6);
  const base64 = (bytes) => Buffer.from(bytes).toString('base64url');
  const bomb = zlib.deflateRawSync(Buffer.alloc(256 << 20), { level: 9 });
  const cases = [
    [data.slice(0, data.length >> 1), /^The maze link is damaged or cut short: playing the shipped maze instead\.$/],
    ['@@not*base64', /^The maze link is damaged or cut short: /],
    [base64('not deflate at all'), /^The maze link is damaged or cut short: /],
    [base64(bomb), /^The maze link holds more than 1 MiB, more than a maze can be: playing the shipped maze instead\.$/],
  ];
  for (const [hash, line] of cases) {
    const started = Date.now();
    const bad = await setup.open(`#maze=${hash}`, { until: () => !document.getElementById('message').hidden && vellomar.game && vellomar.game.started });
    assert.match(await bad.$eval('#message', (e) => e.textContent), line);
    await bad.waitForFunction((start) => vellomar.game.UTF8ToString(vellomar.game._vellomarState()).startsWith(start),
      { timeout: 30000 }, shippedStart);
    const memory = await bad.metrics();
    assert.ok(memory.JSHeapUsedSize < 64 << 20, `heap ${memory.JSHeapUsedSize}`);
    console.log(`${hash.slice(0, 12)}...: answered in ${Date.now() - started} ms, heap ${(memory.JSHeapUsedSize / 1048576).toFixed(1)} MiB`);
    await bad.close();
  }

  // Files the grid cannot hold are refused with one line; binary bytes within it open as they are.
  const editor = await openPage();
  await openEditor(editor);
  const binary = Buffer.from(Array.from({ length: 3000 }, (_, i) => (i * 37 + 11) % 256));
  const files = [
    ['wide.txt', Buffer.from('#'.repeat(10000) + '\n'), /^wide\.txt: line 1 has 10000 cells: a maze line has at most 500, and so has the editor\.$/],
    ['long.txt', Buffer.from('#\n'.repeat(501) + '#\n'), /^long\.txt: line 501: a maze has at most 500 lines, and so has the editor\.$/],
    ['huge.txt', Buffer.alloc(3 << 20, 46), /^huge\.txt: the file is larger than 1 MiB, more than a maze can be\.$/],
    ['breaks.txt', Buffer.alloc(1 << 20, 10), /^breaks\.txt: line 501: a maze has at most 500 lines, and so has the editor\.$/],
  ];
  for (const [name, bytes, line] of files) {
    fs.writeFileSync(path.join(setup.scratch, name), bytes);
    await (await editor.$('#editor-open')).uploadFile(path.join(setup.scratch, name));
    await editor.waitForFunction((file) => document.getElementById('editor-message').textContent.startsWith(`${file}:`),
                                 { timeout: 10000 }, name);
    assert.match(await editor.$eval('#editor-message', (e) => e.textContent), line);
  }
  // Opened byte for byte: binary bytes, and the empty line the game takes after the 500th.
  fs.writeFileSync(path.join(setup.scratch, 'binary.txt'), binary);
  for (const file of [path.join(setup.scratch, 'binary.txt'), path.join(root, 'fuzz/corpus/maze/empty-line-after-500')]) {
    const bytes = fs.readFileSync(file);
    await (await editor.$('#editor-open')).uploadFile(file);
    await editor.waitForFunction((length) => vellomar.editor.bytes().length === length, { timeout: 10000 }, bytes.length);
    await settled(editor);
    assert.ok(await editor.$eval('#editor-message', (e) => e.hidden));
    assert.deepStrictEqual(await editorBytes(editor), bytes, file);
    assert.deepStrictEqual(await editor.evaluate(() => vellomar.editor.report()), JSON.parse(nativeCheck(bytes, false)));
  }

  // A grid kept in the browser's storage is read like a file: one that the grid cannot hold
  // gets its line, and the editor opens on the maze being played.
  await editor.close();
  const stored = await setup.open('', { until: null, beforeLoad: (page) => page.evaluateOnNewDocument(() => {
    localStorage.setItem('vellomar.editor.maze', '#'.repeat(10000));
    localStorage.setItem('vellomar.editor.open', '1');
  }) });
  await settled(stored);
  assert.strictEqual(await stored.$eval('#editor-message', (e) => e.textContent),
    'The maze kept in the browser could not be opened: line 1 has 10000 cells: a maze line has at most 500, and so has the editor.');
  assert.deepStrictEqual(await editorBytes(stored), fs.readFileSync(path.join(root, 'data/maze.txt')));
  await stored.close();
});

test('a 500 by 500 grid is re-checked soon after each edit', async () => {
  const page = await openPage();
  await openEditor(page);
  await page.$eval('#editor-gen-size', (e) => { e.value = '500'; });
  await page.click('#editor-generate');
  await settled(page);
  const latencies = [];
  for (let i = 0; i < 20; ++i) {
    await key(page, i % 2 ? '.' : '#');
    const cell = [240 + i, 250];
    await drag(page, cell, cell);
    latencies.push(await page.evaluate(() => vellomar.editor.timings.latencyMs));
  }
  latencies.sort((a, b) => a - b);
  console.log(`re-check of a 500 by 500 labyrinth after an edit: median ${latencies[10].toFixed(1)} ms, slowest ${latencies[19].toFixed(1)} ms`);
  // The goal of 50 ms is measured by scripts/bench-editor; here only a check that never comes
  // back (a hang) fails, whatever else the machine is doing.
  assert.ok(latencies[10] < 5000, `median ${latencies[10]} ms`);
  await page.close();
});
