// Starting and ending games on the page. Each game is a fresh instance of the game's module on a
// fresh canvas, so playing again, or playing another maze, starts from the very beginning, as
// starting the program again would. A maze the player gives is written over the shipped
// maze.txt before the game starts; when the game refuses it, its one line shows on the page and
// the shipped maze is played instead.
//
// Every game is recorded as it is played (the module writes /game.rec), and the end screen
// saves it. A recording given to Watch is shown at its pace, with the keys as they are pressed;
// Time it (or the address ?time) replays one with a frame after every tick as fast as the page
// can draw, and shows the same figures as vellomar-demo time.
'use strict';

const page = {
  stage: document.getElementById('game'),
  end: document.getElementById('end'),
  loading: document.getElementById('loading'),
  message: document.getElementById('message'),
  timing: document.getElementById('timing'),
  keysShown: document.getElementById('keys-shown'),
};
const kMostRecordingBytes = 64 << 20;  // a longer recording is refused, not loaded
// With ?test the page paces nothing itself: a test seeds, ticks and draws through the module.
const manualPacing = new URLSearchParams(location.search).has('test');

let current = null;  // the running game's module
let lastMaze = null;  // the bytes of the player's maze, or null for the shipped one
let lastRecording = null;  // {name, bytes} of the recording last watched
let lastGame = null;  // the module of the last game played (not a replay), for its recording

function showMessage(text) {
  page.message.textContent = text;
  page.message.hidden = !text;
}

function freshCanvas() {
  const old = document.getElementById('canvas');
  const canvas = old.cloneNode(false);  // with the old one's names for screen readers
  canvas.id = 'canvas';
  canvas.width = canvas.height = 500;
  canvas.tabIndex = 0;
  old.replaceWith(canvas);
  return canvas;
}

function gameEnded(module, status, printed) {
  if (module !== current) return;
  current = null;
  try { module._vellomarStop(); } catch (e) { /* the runtime has gone already */ }
  if (module.replayMode) {
    // How the replay went, in the demo's own lines.
    page.keysShown.hidden = true;
    if (module.replayMode === 'time' && printed.length > 1) {
      page.timing.textContent = printed.join('\n');
      page.timing.hidden = false;
      window.vellomarTiming = printed.slice();
    } else {
      showMessage(printed.length ? printed[printed.length - 1] : 'The recording could not be replayed.');
    }
    window.vellomarReplayEnded = { status, printed: printed.slice() };
    return;
  }
  if (module.onEnd) {
    module.onEnd(status, printed);  // the maze editor's Play takes the page back
    return;
  }
  if (status === 1) {
    // The game's own line, as it prints it.
    const line = printed.length ? printed[printed.length - 1] : 'The game could not start.';
    if (lastMaze !== null) {
      showMessage(line + ' (playing the shipped maze instead)');
      lastMaze = null;
      startGame(null, false);
    } else {
      showMessage(line);
    }
    return;
  }
  lastGame = module;
  document.getElementById('end-orbs').textContent = module._vellomarOrbsTaken();
  document.getElementById('end-ottos').textContent = module._vellomarOttosTaken();
  page.end.hidden = false;
  document.getElementById('again').focus();
}

// The bytes of the last game's recording, or null.
function lastGameRecording() {
  try { return lastGame ? lastGame.FS.readFile('/game.rec') : null; } catch (e) { return null; }
}
window.vellomarRecording = lastGameRecording;

function saveLastGame() {
  const bytes = lastGameRecording();
  if (!bytes) return;
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([bytes], { type: 'text/plain' }));
  link.download = 'vellomar-game.rec';
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 1000);
}

const keyNames = { 27: 'Esc' };
function showKey(code) {
  page.keysShown.textContent = keyNames[code] || String.fromCharCode(code);
  page.keysShown.hidden = false;
  clearTimeout(showKey.timer);
  showKey.timer = setTimeout(() => { page.keysShown.hidden = true; }, 400);
}

function stopGame() {
  if (current) {
    try { current._vellomarStop(); } catch (e) { /* ended */ }
    current = null;
  }
}

// replay: {mode: 'play' or 'time', name, bytes} to show or time a recording instead of playing.
// onEnd(status, printed), when given, is called when the game ends instead of the end screen.
function startGame(mazeBytes, clearMessage = true, replay = null, onEnd = null) {
  stopGame();
  if (clearMessage) showMessage('');
  page.end.hidden = true;
  page.timing.hidden = true;
  window.vellomarReplayEnded = null;
  page.loading.hidden = false;
  const canvas = freshCanvas();
  const printed = [];
  const module = {
    canvas,
    manualPacing,
    print: (line) => { printed.push(line); console.log(line); },
    printErr: (line) => console.warn(line),
    arguments: replay ? [replay.mode, replay.name] : [],
    replayMode: replay ? replay.mode : null,
    onEnd,
    showKey,
    preRun: [(m) => {
      if (mazeBytes) m.FS.writeFile('/maze.txt', mazeBytes);
      if (replay) m.FS.writeFile(replay.name, replay.bytes);
    }],
    // Every end of the game passes here: Esc, or a file the game refuses.
    quit: (status, toThrow) => { gameEnded(module, status, printed); throw toThrow; },
    loadCues: (names) => vellomarAudio.loadCues(names),
    playCue: (name) => vellomarAudio.playCue(name),
    playChirp: (name) => vellomarAudio.playChirp(name),
  };
  current = module;
  // The game's calls work once it has started (module.started); tests wait for that.
  window.vellomarGame = module;
  window.vellomarReady = createVellomar(module).then(
    () => {
      // A game stopped while it was loading (another started, or the maze editor opened) stops now.
      if (module !== current) {
        try { module._vellomarStop(); } catch (e) { /* ended */ }
        return module;
      }
      page.loading.hidden = true; module.started = true; module.startedAt = performance.now(); canvas.focus({ focusVisible: false }); return module;
    },
    () => { page.loading.hidden = true; return module; });
  return window.vellomarReady;
}

// A maze file from the picker or a drop. The game reads at most 1 MiB of it, so no more than a
// little over that is loaded, whatever the file's size.
function playMazeFile(file) {
  if (!file) return;
  file.slice(0, (1 << 20) + 1).arrayBuffer().then((bytes) => playMaze(new Uint8Array(bytes)));
}

// Plays the player's maze; a maze the game refuses gives way to the shipped one.
function playMaze(bytes) {
  lastMaze = bytes;
  return startGame(lastMaze);
}

document.getElementById('maze-file').addEventListener('change', (event) => {
  playMazeFile(event.target.files[0]);
  event.target.value = '';
});
document.getElementById('shipped').addEventListener('click', () => { lastMaze = null; if (new URLSearchParams(location.search).has('time')) timeIt();
else startGame(null); });
document.getElementById('again').addEventListener('click', () => startGame(lastMaze));
document.getElementById('save-game').addEventListener('click', saveLastGame);

// A recording from the picker or a drop, shown at its pace; its name as the player knows it
// names it in what the replay says.
function watchRecordingFile(file, mode = 'play') {
  if (!file) return;
  if (file.size > kMostRecordingBytes) {
    showMessage(file.name + ': the recording is larger than 64 MiB');
    return;
  }
  file.arrayBuffer().then((bytes) => {
    lastRecording = { name: file.name.replace(/[^A-Za-z0-9._-]/g, '_') || 'recording.rec', bytes: new Uint8Array(bytes) };
    startGame(null, true, { mode, ...lastRecording });
  });
}

// Times the recording last watched, or the shipped one.
function timeIt() {
  if (lastRecording) {
    startGame(null, true, { mode: 'time', ...lastRecording });
    return;
  }
  fetch('recordings/shipped.rec').then((response) => response.arrayBuffer()).then((bytes) => {
    startGame(null, true, { mode: 'time', name: 'shipped.rec', bytes: new Uint8Array(bytes) });
  });
}

document.getElementById('recording-file').addEventListener('change', (event) => {
  watchRecordingFile(event.target.files[0]);
  event.target.value = '';
});
document.getElementById('time-it').addEventListener('click', timeIt);
window.addEventListener('dragover', (event) => { event.preventDefault(); document.body.classList.add('dragging'); });
window.addEventListener('dragleave', () => document.body.classList.remove('dragging'));
window.addEventListener('drop', (event) => {
  event.preventDefault();
  document.body.classList.remove('dragging');
  const file = event.dataTransfer.files[0];
  if (file && /\.rec$/i.test(file.name)) watchRecordingFile(file);
  else playMazeFile(file);
});

// exit() ends a game by throwing out of whatever the game was doing (a key handler, a frame):
// that is its way of stopping, not an error of the page.
window.addEventListener('error', (event) => {
  if (event.error && event.error.name === 'ExitStatus') event.preventDefault();
});

// A maze link in the address plays its own maze (linked-maze.js).
if (!mazeLink.inAddress()) startGame(null);
