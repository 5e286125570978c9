// Make a maze: the page's maze editor. The grid is a maze file's text (maze-text.js), painted
// with the cells of the game's own table and checked after every edit by mazecheck's own
// checker (maze-tools.js); Play starts the game on it and Esc comes back; Download, Open and
// Copy link keep and pass it on; the browser's storage keeps it across a reload
// (editor-storage.js).
import { mostMazeFileBytes, mazeCells as kMazeCells } from './game-constants.js';
import { putEditorMarkup } from './editor-markup.js';
import { EditHistory } from './edit-history.js';
import * as editorStorage from './editor-storage.js';
import { EditorView, kEditorColours } from './editor-view.js';
import { createEditorInput } from './editor-input.js';
import { linkFor } from './maze-link.js';
import { MazeText } from './maze-text.js';

// `games`: play.js's, whose games Play and Back to playing start and the editor stops;
// `loadMazeTools`: maze-tools.js's loader of the game's maze code.
export function createEditor(games, loadMazeTools) {
  const kFindingsListed = 300;
  const root = document.getElementById('editor');
  putEditorMarkup(root);
  const editorInput = createEditorInput();
  const $ = (id) => document.getElementById(id);

  let tools = null;  // maze-tools.js, once loaded
  let maze = MazeText.walledRoom(15, 21);
  const edits = new EditHistory();
  let view = null;
  let reduced = false;
  let paintByte = 46;
  let report = null;
  let checkQueued = false;
  let checkedAt = -Infinity;  // when the last check ended
  const kFrameMs = 16;
  let editedAt = null;  // when the edit not yet checked was made
  let storeTimer = null;
  let before = null;  // the maze before the edit under way
  const timings = { checkMs: 0, latencyMs: 0 };

  function say(text) {
    $('editor-message').textContent = text;
    $('editor-message').hidden = !text;
  }

  // ---- The palette: the game's cell table, for the build chosen ----
  function showPalette() {
    const list = $('editor-palette');
    list.textContent = '';
    for (const entry of tools.cells(reduced).palette) {
      const button = document.createElement('button');
      button.type = 'button';
      button.className = 'cell';
      button.dataset.byte = entry.char.charCodeAt(0);
      const swatch = document.createElement('span');
      swatch.className = 'swatch';
      swatch.style.background = `rgb(${kEditorColours[entry.kind].join(',')})`;
      swatch.textContent = entry.char === ' ' ? '\u2423' : entry.char;
      const name = entry.kind === 'nothing' ? `nothing (any other character; '${entry.char}' here)` : entry.kind;
      button.append(swatch, ` ${name}${entry.note ? ': ' + entry.note : ''}`);
      button.title = `key ${entry.char === ' ' ? 'Space' : entry.char}`;
      button.addEventListener('click', () => choose(entry.char.charCodeAt(0)));
      list.appendChild(button);
    }
    choose(paintByte);
  }

  function choose(byte) {
    paintByte = byte;
    for (const button of $('editor-palette').children) button.classList.toggle('chosen', Number(button.dataset.byte) === byte);
  }

  // The palette entry a key chooses: its character, letters in either case.
  function paletteByteFor(key) {
    if (!tools || key.length !== 1) return null;
    const entry = tools.cells(reduced).palette.find((e) => e.char === key || e.char === key.toUpperCase());
    return entry ? entry.char.charCodeAt(0) : null;
  }

  // ---- Edits ----
  function beginEdit() {
    before = maze.snapshot();
    maze.beginEdit();
  }

  function paint(cells, byte = paintByte) {
    const rows = new Set();
    for (const { row, col } of cells) if (maze.setCell(row, col, byte)) rows.add(row);
    if (!rows.size) return;
    view.cellsChanged(rows);
    edited();
  }

  function endEdit() {
    const changed = before &&
      (before.lines.length !== maze.lines.length || before.lines.some((line, i) => line !== maze.lines[i]));
    if (changed) edits.record(before);
    before = null;
  }

  // Replaces the whole maze (new, generated, opened, linked), as one edit that undo takes back.
  function replace(next) {
    edits.record(maze.snapshot());
    maze = next;
    view.show(maze, tools.cells(reduced).kinds);
    view.fit();
    edited();
  }

  function undoOrRedo(redo) {
    const snapshot = redo ? edits.redo(maze.snapshot()) : edits.undo(maze.snapshot());
    if (!snapshot) return;
    maze.restore(snapshot);
    view.repaintAll();
    edited();
  }

  // An edit is checked at once; while edits come faster than a frame (a brush dragged), the
  // check waits for the frame's end and takes them all.
  function edited() {
    if (editedAt === null) editedAt = performance.now();
    const sinceCheck = performance.now() - checkedAt;
    if (!checkQueued && sinceCheck >= kFrameMs) {
      check();
    } else if (!checkQueued) {
      checkQueued = true;
      setTimeout(check, kFrameMs - sinceCheck);
    }
    clearTimeout(storeTimer);
    storeTimer = setTimeout(store, 300);
  }

  // ---- The live check ----
  function check() {
    checkQueued = false;
    const started = performance.now();
    report = tools.check(maze.toBytes(), reduced);
    timings.checkMs = performance.now() - started;
    view.findings = report.findings;
    view.redraw();
    listFindings();
    checkedAt = performance.now();
    timings.latencyMs = checkedAt - (editedAt === null ? started : editedAt);
    editedAt = null;
  }

  function listFindings() {
    const list = $('editor-findings');
    list.textContent = '';
    for (const finding of report.findings.slice(0, kFindingsListed)) {
      const item = document.createElement('li');
      const where = finding.line > 0 ? `${finding.line}:${finding.column}: ` : '';
      item.textContent = `${where}${finding.severity}: ${finding.message}`;
      item.className = finding.severity;
      item.tabIndex = 0;
      const go = () => { if (finding.line > 0) view.goTo(finding.line - 1, finding.column - 1); };
      item.addEventListener('click', go);
      item.addEventListener('keydown', (event) => { if (event.key === 'Enter') go(); });
      list.appendChild(item);
    }
    const more = report.findings.length - kFindingsListed;
    const counted = (n, what) => `${n} ${what}${n === 1 ? '' : 's'}`;
    $('editor-verdict').textContent = `${counted(report.errors, 'error')}, ${counted(report.warnings, 'warning')}: ` +
      { refused: 'the game refuses this maze', 'plays with warnings': 'the game plays this maze, flaws and all',
        clean: 'the game plays this maze' }[report.verdict] + (more > 0 ? ` (the first ${kFindingsListed} listed)` : '');
    $('editor-verdict').className = report.verdict.replace(/ /g, '-');
  }

  // ---- Storage ----
  function store() {
    clearTimeout(storeTimer);
    if (!editorStorage.saveMaze(maze.toBytes())) {
      say('The browser would not keep the maze (its storage is full or switched off): download it to keep it.');
    }
  }

  function storedMaze() {
    const stored = editorStorage.loadMaze();
    if (stored && stored.error) say(`The maze kept in the browser could not be opened: ${stored.error}.`);
    return stored && stored.maze || null;
  }

  // ---- Where a maze comes from ----
  function openBytes(bytes, name) {
    const opened = MazeText.fromBytes(bytes);
    if (opened.error) {
      say(`${name}: ${opened.error}.`);
      return false;
    }
    say('');
    replace(opened.maze);
    return true;
  }

  function openFile(file) {
    if (!file) return;
    // No more than a maze file can be is read, whatever the file's size.
    file.slice(0, mostMazeFileBytes + 1).arrayBuffer().then((bytes) => openBytes(new Uint8Array(bytes), file.name));
  }

  // The maze the game last played: the shipped one, or the player's, as the game's module holds it.
  function playedMazeBytes() {
    try { return games.game().FS.readFile('/maze.txt'); } catch (error) { return null; }
  }

  function generate() {
    const size = Number($('editor-gen-size').value), seed = $('editor-gen-seed').value.trim();
    const bytes = tools.generate(size, seed, $('editor-gen-kind').value);
    if (!bytes) {
      say('A generated maze is 25 to 500 cells square, from a seed that is a whole number.');
      return;
    }
    say('');
    replace(MazeText.fromBytes(bytes).maze);
  }

  function newMaze() {
    const rows = Number($('editor-new-rows').value), cols = Number($('editor-new-cols').value);
    if (!(rows >= 3 && rows <= kMazeCells && cols >= 3 && cols <= kMazeCells) || rows % 1 || cols % 1) {
      say('A new maze is 3 to 500 lines of 3 to 500 cells.');
      return;
    }
    say('');
    replace(MazeText.walledRoom(rows, cols));
  }

  // ---- Keeping and passing on ----
  function download() {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([maze.toBytes()], { type: 'text/plain' }));
    link.download = 'maze.txt';
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 1000);
  }

  async function copyLink() {
    const link = await linkFor(maze.toBytes());
    window.history.replaceState(null, '', link);
    $('editor-link-text').value = link;
    $('editor-link-text').hidden = false;
    let copied = false;
    try {
      await navigator.clipboard.writeText(link);
      copied = true;
    } catch (error) { /* the link stays in the address and the box */ }
    say(`${copied ? 'Copied the link' : 'The link is in the address bar and the box below'}: ${link.length} characters.`);
  }

  // ---- Play ----
  function play() {
    store();
    const bytes = maze.toBytes();
    close(false);
    say('');
    games.forEditor(bytes, (status, printed) => {
      const line = status === 1 ? (printed.length ? printed[printed.length - 1] : 'The game could not start.') : '';
      open();
      say(line);
    });
  }

  // ---- Opening and closing the editor ----
  function open(bytes = null) {
    // The game being loaded still gives its maze (the shipped one, if it is): wait for it.
    const game = games.ready();
    games.stop();
    document.body.classList.add('editing');
    root.hidden = false;
    editorStorage.setOpen(true);
    return Promise.all([loadMazeTools(), game]).then(([loaded]) => {
      if (!tools) start(loaded);
      if (bytes) openBytes(bytes, 'The maze');
      $('editor-canvas').focus();
    }, () => say('The editor could not load (mazetools.wasm).'));
  }

  function close(restartGame = true) {
    store();
    document.body.classList.remove('editing');
    root.hidden = true;
    editorStorage.setOpen(false);
    if (restartGame) games.again();
  }

  // The first opening: the stored maze, else the maze being played.
  function start(loaded) {
    tools = loaded;
    view = new EditorView($('editor-canvas'));
    const played = playedMazeBytes();
    const first = storedMaze() || (played && MazeText.fromBytes(played).maze) || maze;
    maze = first;
    showPalette();
    view.show(maze, tools.cells(reduced).kinds);
    view.fit();
    editorInput.attach({ view, paint, beginEdit, endEdit, choose, paletteByteFor, undo: () => undoOrRedo(false),
                         redo: () => undoOrRedo(true), isOpen: () => !root.hidden, cursorMoved });
    edited();
  }

  function cursorMoved(cell) {
    if (!cell) {
      $('editor-cursor').textContent = '';
      return;
    }
    const byte = maze.cell(cell.row, cell.col);
    const what = byte < 0 ? 'beyond the end of its line (void)'
      : `'${byte >= 32 && byte < 127 ? String.fromCharCode(byte) : '\\x' + byte.toString(16).padStart(2, '0').toUpperCase()}' ${tools.cells(reduced).kinds[byte]}`;
    $('editor-cursor').textContent = `line ${cell.row + 1}, column ${cell.col + 1}: ${what}`;
  }

  function setBuild(isReduced) {
    reduced = isReduced;
    showPalette();
    view.show(maze, tools.cells(reduced).kinds);
    edited();
  }

  const actions = {
    'editor-new': newMaze, 'editor-generate': generate, 'editor-close': () => close(true), 'editor-play': play,
    'editor-download': download, 'editor-copy-link': copyLink, 'editor-undo': () => undoOrRedo(false),
    'editor-redo': () => undoOrRedo(true), 'editor-fit': () => view.fit(),
    'editor-zoom-in': () => view.zoomBy(1.5), 'editor-zoom-out': () => view.zoomBy(1 / 1.5),
    'editor-from-game': () => { const bytes = playedMazeBytes(); if (bytes) openBytes(bytes, 'The maze being played'); },
  };
  for (const [id, action] of Object.entries(actions)) $(id).addEventListener('click', action);
  for (const tool of ['brush', 'line', 'rect']) $(`editor-tool-${tool}`).addEventListener('click', () => editorInput.setTool(tool));
  $('editor-build').addEventListener('change', (event) => setBuild(event.target.value === 'reduced'));
  $('editor-open').addEventListener('change', (event) => { openFile(event.target.files[0]); event.target.value = ''; });
  $('make-maze').addEventListener('click', () => open());
  window.addEventListener('pagehide', () => { if (tools) store(); });

  return {
    open,
    // Whether the editor was open when the page was left (the page opens it again).
    wasOpen: editorStorage.wasOpen,
    bytes: () => maze.toBytes(),
    report: () => report,
    timings,
    checkPending: () => checkQueued,
    pointAt: (row, col) => view.pointAt(row, col),
    highlighted: () => view.highlight,
  };
}
